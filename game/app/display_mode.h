#pragma once
// The game's display mode: 1024 x 768, or, in full screen on a desktop wider than 3:2, a mode as
// wide as the desktop's aspect with the 1024-pixel view centred:
//
//   | desktop            | full screen | width | view offset |
//   | 16:9 (1920 x 1080) | yes         | 1366  | 171         |
//   | 16:10              | yes         | 1228  | 102         |
//   | 21:9               | yes         | 1366  | 171 (at most 1366 wide) |
//   | 3:2, 4:3, 5:4      | yes         | 1024  | 0           |
//   | any                | no          | 1024  | 0           |
//
// The width is twice 384 x the aspect rounded to the nearest pixel, an exact half rounding down.
// The height is always 768 and the colour depth 32.
//
// SetFullScreen records the wanted mode; the first call (at start-up) applies it at once, every
// later one (the options, Alt+Enter, maximising) at the start of the next frame, after which the
// display-mode listener (the game: its objects re-read their places, the profile keeps the mode)
// is told.

#include <cstdint>

namespace Game {

struct DisplayMode {
  int32_t width = 1024;
  int32_t viewOffsetX = 0;
  bool wide = false;
};

// The mode for a desktop of that size (see the table); a desktop without height gives 1024.
DisplayMode ChooseDisplayMode(bool fullScreen, int32_t desktopWidth, int32_t desktopHeight);

// Chooses the mode for the present desktop and starts the graphics in it; the wide flag and the
// view offset go to the game's state and to the render layer. Graphics that do not start throw
// GameError.
void ApplyVideoMode(bool fullScreen);

// Records the wanted mode; applies it now the first time, else at the next frame.
void SetFullScreen(bool fullScreen);

// The frame's first step: a pending mode change is applied, the runtime atlas reset and the
// listener told. Nothing without a pending change.
void ApplyPendingDisplayMode();

}  // namespace Game
