/*
 * Builds zeroed SDL_Event records, fills in the fields for one kind of input and queues them with
 * SDL_PushEvent. Events carry the main window's ID, looked up afresh at each call, so the window
 * has to exist before a helper is used. Nothing is handled here: events wait in push order until
 * the queue is polled, and SDL's own keyboard and mouse state is not changed by them.
 */
#pragma once
// Test helpers that push SDL events into SDL's queue, as a user at the keyboard and mouse would
// make them, for the main window.

#include <SDL.h>

#include <cstring>

#include "engine/platform/sys_window_sdl.h"

namespace sdl_inject {

// SDL never gives a window the ID 0, so 0 here stands for "no window".
inline Uint32 WindowId() { return sysWindowSdlHandle() ? SDL_GetWindowID(sysWindowSdlHandle()) : 0; }

inline void Key(bool down, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

inline void Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  // The event was zeroed and the last byte is left out of the copy, so the text stays terminated;
  // longer text is cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  SDL_PushEvent(&e);
}

// A key that types a character: its press, the text, its release.
inline void Type(SDL_Scancode scancode, char c) {
  // SDL names a letter key by its lower-case character, so 'A' is sent as keycode 'a' while the
  // text event keeps 'A'. No shift modifier is set.
  Key(true, scancode, static_cast<SDL_Keycode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  const char text[2] = {c, 0};
  Text(text);
  Key(false, scancode, static_cast<SDL_Keycode>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
}

inline void Motion(int x, int y, Uint32 state = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = state;
  SDL_PushEvent(&e);
}

inline void Button(bool down, Uint8 button, int x, int y, Uint8 clicks = 1) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  e.button.button = button;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = clicks;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

inline void Wheel(float steps, int x, int y, bool flipped = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = WindowId();
  // The whole-step field drops the fraction: 0.5 steps gives y = 0 and preciseY = 0.5.
  e.wheel.y = static_cast<Sint32>(steps);
  e.wheel.preciseY = steps;
  e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  SDL_PushEvent(&e);
}

inline void Window(SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = static_cast<Uint8>(event);
  SDL_PushEvent(&e);
}

}  // namespace sdl_inject
