/*
 * Steps, tests and draws a comic for its readers; clock, end time and opacity stay in the
 * Anm2Animation passed in, so nothing is kept here between calls.
 */
#include "game/gui/comic_pages.h"

#include "game/gui/dialog.h"
#include "presentation/anm2_node.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr float kComicCentreX = 512.0f;  // the comic's origin: the middle of the 1024 x 768 view
constexpr float kComicCentreY = 384.0f;

}  // namespace

void AdvanceComic(Anm2Animation& comic, float dt) {
  comic.currentTime += dt;
  comic.root->PlaySounds(comic.previousTime, comic.currentTime);
  // Set only after PlaySounds has used the old value, so the intervals join up: 1.00 to 1.02, then
  // on from 1.02, without replaying the first stretch.
  comic.previousTime = comic.currentTime;
}

bool ComicRead(const Anm2Animation& comic, bool skipRequested) {
  return !comic.loaded || comic.currentTime >= comic.endTime || skipRequested;
}

void DrawComic(QuadBatcher& batcher, Anm2Animation& comic) {
  batcher.Flush();
  comic.root->Draw(comic.currentTime, kComicCentreX, kComicCentreY, comic.opacity, 1.0f, 0.0f);
}

Handle<Button> MakeComicButton(MethodCallback onClick, const char* captionKey, Point at) {
  const Handle<Button> button = CreateDialogButton();
  button->OnClick = onClick;
  button->Caption = DialogText(captionKey);
  button->SetPosition(at);
  return button;
}

}  // namespace Game
