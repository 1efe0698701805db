#pragma once
// Reading a comic page by page: what the comic screen (commix.h) and the story characters'
// dialogue window share. A comic is a keyframe animation (".anm2") whose play tracks are its
// pages; its reader runs the comic's clock, starts its sound keys as the clock passes them, turns
// to the next page on "next_animation" (Anm2Animation::SkipToNextTrack: the next track's start, or
// from the last page the end), ends it on "skip", and draws it centred on the 1024 x 768 view.
//
//   AdvanceComic(*comic, dt);                            // each step the comic runs
//   if (ComicRead(*comic, skipRequested)) ...            // the end, a skip, or a comic never read
//   DrawComic(batcher, *comic);
//   next = MakeComicButton(*this, "next_animation", &MyReader::OnNextClicked, {590, 450});
//
// A comic that could not be read has no pages and an end time of 0: it counts as read at once, so
// that whoever waits for its end goes on.

#include "game/gui/button.h"
#include "presentation/anm2_animation.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

class QuadBatcher;

namespace Game {

// The comic's clock moves on by dt; the sound keys between the previous time and the new one start.
void AdvanceComic(Anm2Animation& comic, float dt);
// Whether the comic is over: never read, its clock at or past its end, or a skip asked for.
bool ComicRead(const Anm2Animation& comic, bool skipRequested);
// The comic at its clock and opacity, centred on the middle of the 1024 x 768 view at scale 1. The
// batch is flushed first: the comic draws through the engine directly, over what the batch holds.
void DrawComic(QuadBatcher& batcher, Anm2Animation& comic);

// A page button of a comic reader: a dialog button captioned with the key's text ("next_animation",
// "skip") at `at` in its parent's frame, whose click calls `handler` on `reader`. GameError when the
// button's pictures are missing.
Handle<Button> MakeComicButton(MethodCallback onClick, const char* captionKey, Point at);
template <class C>
Handle<Button> MakeComicButton(const C& reader, const char* captionKey, void (C::*handler)(Handle<Button>), Point at) {
  return MakeComicButton(MethodCallback::Bind(reader.selfIndex, handler), captionKey, at);
}

}  // namespace Game
