#pragma once
// Inside the platform layer only: the SDL window behind the engine's main window, for the graphics
// device that makes its OpenGL context on it. Code outside engine/platform/ uses sys_window.h.
//
// The window is made with SDL_WINDOW_OPENGL after these context attributes are set: OpenGL 3.3
// core profile, double buffering, 8-bit red, green and blue, no depth buffer.

struct SDL_Window;

// The main window, or nullptr while there is none.
SDL_Window* sysWindowSdlHandle();
