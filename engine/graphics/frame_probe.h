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

#include <cstddef>
#include <cstdint>

void grBeginProbe();
uint64_t grEndProbe();
bool grProbing();
// Folds bytes into the fingerprint of the frame being probed.
void grProbeMix(const void* data, size_t bytes);
// True when the frame presented last had this fingerprint and nothing shown has changed since:
// drawing it again would present the same picture. Nothing presented yet, or the frame rate shown
// on the picture, is never the same. When not the same, the next present is taken to show it.
bool grPresentedLooksLike(uint64_t fingerprint);

// The batch's share of a probe (render_batch.cpp): its world matrix and stack kept and put back.
void grBatchBeginProbe();
void grBatchEndProbe();
