#pragma once
// The game's display mode: 1024 x 768, or, in full screen on a desktop wider than 3:2, a mode as
// wide as the desktop's aspect with the 1024-pixel view centred:
//
//   | desktop            | full screen | width | view offset |
//   | 16:9 (1920 x 1080) | yes         | 1366  | 171         |
//   | 16:10              | yes         | 1228  | 102         |
//   | 21:9               | yes         | 1366 (at most) | 171 |
//   | 3:2, 4:3, 5:4      | yes         | 1024  | 0           |
//   | any                | no          | 1024  | 0           |
//
// The width is twice 384 x the aspect rounded to the nearest pixel, an exact half rounding down.
// The height is always 768 and the colour depth 32. Starting the graphics in that mode leaves the
// wide-mode flag and offset the render layer (quad_batcher.h) and the game's input read; a graphics
// start that fails throws GameError, which ends the game's start-up (or frame) with a failure status.
//
// SetFullScreen records the wanted mode; the first call (at start-up) applies it at once, every
// later one (the options, Alt+Enter, maximising) at the start of the next frame, after which the
// display-mode listener (the game: its objects re-read their places, the profile keeps the mode)
// is told.

#include "presentation/quad_batcher.h"

namespace Game {

inline constexpr int kScreenWidth = 1024;  // the game's logical screen
inline constexpr int kScreenHeight = 768;
inline constexpr int kWideScreenWidth = QuadBatcher::kWideWidth;  // the widest display mode, 1366

// The width of the display mode for a desktop of that size (the table above); a desktop without
// height gives 1024.
int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight);

// Chooses the mode for the present desktop, starts the graphics with grInit and sets g_wideMode
// and g_wideOffset.
void ApplyVideoMode(bool fullScreen);

// Records the wanted mode and forgets which keys are held; applies the mode now the first time,
// else at the next frame.
void SetFullScreen(bool fullScreen);

// The frame's first step: a pending mode change is applied, the runtime atlas reset and the
// listener told. Nothing without a pending change.
void ApplyPendingDisplayMode();

}  // namespace Game
