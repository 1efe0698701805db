#pragma once
// Probing a frame: the game's draw run once without the device, to learn whether the picture it
// would make differs from the one last presented. Between grBeginProbe and grEndProbe the frame
// calls (grBeginFrame, the draws, grClear, grSetRenderTarget, grSetClipRect, the world matrix)
// reach no device: what they would send is folded into a fingerprint, together with the device's
// count of changes no draw tells (gfx_content.h) and the window's size and scale. grEndProbe puts
// the engine's drawing state back as grBeginProbe found it.
//
//   grBeginProbe();
//   DrawTheGame();
//   if (grPresentedLooksLike(grEndProbe())) WaitForTheNextStep();
//   else { grBeginFrame(); DrawTheGame(); grEndFrame(...); }
//
// The probe also keeps the frame's draw list: an entry a draw, clear or choice of target, each with
// a fingerprint of its own and the back-buffer pixels it can reach. When a frame differs from the
// one presented in some draws only, and the device keeps its back buffer between presents, the
// frame that follows the probe draws only the damage (the old and new places of those draws): the
// back buffer is scissored to it, cleared and drawn in there, and only that part is presented.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/platform/gfx.h"

void grBeginProbe();
uint64_t grEndProbe();
bool grProbing();
// Folds bytes into the fingerprint of the frame being probed.
void grProbeMix(const void* data, size_t bytes);
// True when the frame presented last had this fingerprint and nothing shown has changed since:
// drawing it again would present the same picture. Nothing presented yet, or the frame rate shown
// on the picture, is never the same. When not the same, the next present is taken to show it.
bool grPresentedLooksLike(uint64_t fingerprint);

// A draw of the probed frame: its key (what it draws with) and its n vertices, looked at in
// pieces of `piece` vertices (a quad of a list) for what changed.
struct sVertexXYZDST2;
void grProbeDraw(const void* key, size_t keyBytes, const sVertexXYZDST2* vertices, int n, int piece);

// A frame's draw list: an entry a draw, clear or choice of target, and the pieces of the draws.
struct GrDrawPiece {
  uint64_t fingerprint;  // its vertices
  gfx::Rect place;       // the back-buffer pixels it can change (empty: none)
};
struct GrDrawEntry {
  uint64_t fingerprint;  // what it draws and how, all its pieces included
  uint64_t setting;      // what it draws with and where: key, world matrix, clip and target
  gfx::Rect place;       // the back-buffer pixels it can change (empty: none)
  bool onScreen;         // on the back buffer; false for a render-target pass or a choice of target
  uint32_t firstPiece = 0, pieceCount = 0;  // its pieces in the list's
};
struct GrDrawList {
  std::vector<GrDrawEntry> entries;
  std::vector<GrDrawPiece> pieces;
  void Clear() {
    entries.clear();
    pieces.clear();
  }
};
// At most this many rectangles make a frame's damage.
constexpr int kGrMostDamageRects = 8;
// What a frame with the draw list `now` must draw again over a back buffer that shows `before`, as
// up to kGrMostDamageRects rectangles apart (none when nothing differs). Where the lists differ only
// in some entries on the screen (same count, the others equal), it is the old and new places of
// those entries, or of their pieces that differ where an entry kept its setting and its count of
// pieces. Where entries were added or left out, it is the places of the entries between the lists'
// common beginning and end, in both lists, when all of those are on the screen. Rectangles that
// overlap, or that cost less drawn as one, are joined. Otherwise it is the whole back buffer
// (width x height).
std::vector<gfx::Rect> grDamage(const GrDrawList& before, const GrDrawList& now, int width, int height);
// Whether frames after a probe may draw and present only their damage (on until switched off).
void grSetPartRedraw(bool on);
// While a frame draws only its damage on the back buffer: its rectangles (the count), each of
// which a draw is drawn in; 0 otherwise.
int grPartRects(const gfx::Rect** rects);

// The batch's share of a probe (render_batch.cpp): its world matrix and stack kept and put back.
void grBatchBeginProbe();
void grBatchEndProbe();
