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

// A draw of the probed frame: its key (what it draws with) and vertices, and the box of its
// vertices after the world matrix, in the clip's coordinates (x1, y1, x2, y2), or null when that
// box is not known (the world matrix is no flat 2D one).
void grProbeDraw(const void* key, size_t keyBytes, const void* vertices, size_t vertexBytes, const float* box);

// One entry of a frame's draw list.
struct GrDrawEntry {
  uint64_t fingerprint;  // what it draws and how
  gfx::Rect place;       // the back-buffer pixels it can change (empty: none)
  bool onScreen;         // on the back buffer; false for a render-target pass or a choice of target
};
// What a frame with the draw list `now` must draw again over a back buffer that shows the list
// `before`: where the lists differ only in some entries on the screen (same count, the others
// equal), the union of those entries' places before and now (empty when none differ); otherwise
// the whole back buffer (width x height).
gfx::Rect grDamage(const std::vector<GrDrawEntry>& before, const std::vector<GrDrawEntry>& now, int width,
                   int height);
// Whether frames after a probe may draw and present only their damage (on until switched off).
void grSetPartRedraw(bool on);

// The batch's share of a probe (render_batch.cpp): its world matrix and stack kept and put back.
void grBatchBeginProbe();
void grBatchEndProbe();
