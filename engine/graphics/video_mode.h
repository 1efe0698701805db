#pragma once
// The game's choice of display mode: 1024 x 768 windowed, or full screen a mode as wide as the
// desktop's aspect allows (up to 1366 x 768) with the 1024-pixel view centred. The render layer
// reads the wide-mode flag and offset that the choice leaves.

extern int g_wideMode;    // 1 when a mode wider than 1024 pixels was chosen
extern int g_wideOffset;  // (display width - 1024) / 2, 0 when not wide

// The width of the display mode for a desktop of that size.
int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight);

// Chooses the mode, starts the graphics with grInit and sets the two globals. When the graphics
// cannot start the program ends with status 1.
void ApplyVideoMode(bool fullScreen);
