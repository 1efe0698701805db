#pragma once
// The game's tween curves: the 36 global keyframe curves (TweenCurve, runtime/curves.h) that shape
// short animations (the shop's zoom, dialogs and pop-ups opening, icons popping, trees swaying).
// The game's start-up fills them once, before the data load; afterwards they are only read.
//
// Filling starts by emptying every curve, so a second fill gives the same curves. Until the
// animations that read them exist, no curve gets keys (and reading one throws GameError).

void InitTweenCurves();
