#pragma once
// The game's display mode: 1024 x 768 windowed, or full screen a mode as wide as the desktop's
// aspect allows (up to 1366 x 768) with the 1024-pixel view centred. Starting the graphics in that
// mode leaves the wide-mode flag and offset the render layer reads (quad_batcher.h).
//
// The game starts it at start-up and again on a full-screen change; a graphics start that fails
// throws GameError, which ends the game's start-up (or frame) with a failure status.

#include "presentation/quad_batcher.h"

namespace Game {

inline constexpr int kScreenWidth = 1024;  // the game's logical screen
inline constexpr int kScreenHeight = 768;
inline constexpr int kWideScreenWidth = QuadBatcher::kWideWidth;  // the widest display mode, 1366

// The width of the display mode for a desktop of that size: wider than 1024 only in full screen
// on a desktop wider than 3:2, 768 x its aspect, at most 1366.
int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight);

// Chooses the mode, starts the graphics with grInit and sets g_wideMode and g_wideOffset.
void ApplyVideoMode(bool fullScreen);

}  // namespace Game
