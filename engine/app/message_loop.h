#pragma once
// The message loop: dispatches the window's messages and calls the game's frame routine once per
// pass while the window is active (always, with game.ini [main] AlwaysActive). Returns when the
// window is gone.

#include "engine/app/game_interface.h"

void appMessageLoop(AppFrameRoutine frame);
