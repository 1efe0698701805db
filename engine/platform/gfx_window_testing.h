#pragma once
// The graphics window's test hook. Only tests and benchmarks include this header.

#include "engine/platform/gfx_window.h"

// Stands a window in for the main window; null goes back to the shell's window.
void gfxSetMainWindow(gfx::Window* window);

// Waits for the helper that makes a window's OpenGL device ahead; true when the device it made
// waits to be asked for.
bool gfxDeviceAheadWaiting();

// How many shader programs the OpenGL devices have linked, when a draw first needed them.
int gfxProgramsLinkedByDevices();
