#pragma once
// The graphics window's test hook. Only tests and benchmarks include this header.

#include "engine/platform/gfx_window.h"

// Stands a window in for the main window; null goes back to the shell's window.
void gfxSetMainWindow(gfx::Window* window);

// Waits for the helper that makes a window's OpenGL context ahead; true when a context it made
// waits for a device to take it.
bool gfxDeviceAheadWaiting();

// How many shader programs the OpenGL devices have linked, when a draw first needed them.
int gfxProgramsLinkedByDevices();
