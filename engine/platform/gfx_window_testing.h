#pragma once
// The graphics window's test hook. Only tests and benchmarks include this header.

#include "engine/platform/gfx_window.h"

// Stands a window in for the main window; null goes back to the shell's window.
void gfxSetMainWindow(gfx::Window* window);
