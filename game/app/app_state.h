#pragma once
// The state of the game's side of the engine contract (game_loop.h): the display mode wanted, the
// fixed-step clock, the pointer, the typed code words and the quit request (the mode in force, its
// wide flag and view offset, is the render layer's g_wideMode and g_wideOffset). One
// instance for the program, gAppState (its strings are let go by an exit step); the start-up data
// load puts it back to its start values (ResetAppState) before anything else reads it.

#include <cstdint>

#include "runtime/array.h"
#include "runtime/geometry.h"
#include "runtime/globals.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

// The previous pointer-button press, which a double click is measured against. The clock is a
// double: float milliseconds would lose the 500 ms window after some hours.
struct PressRecord {
  double time = 0.0;  // the engine clock in milliseconds
  int32_t button = 100;
  int32_t x = -100;
  int32_t y = -100;
};

// Told after a deferred display-mode change: an object (by its slot, not counted) and a function
// that receives it and the full-screen flag. The call is skipped when the slot no longer holds an
// object.
struct DisplayModeListener {
  int32_t target = 0;
  void (*notify)(BaseClass& target, bool fullScreen) = nullptr;
};

struct AppState {
  bool fullScreen = false;         // the wanted display mode
  bool modeApplied = false;        // the first mode has been applied (never reset)
  bool modeChangePending = false;  // a change of fullScreen waits for the next frame
  uint32_t lastStepTime = 0;       // tick up to which the fixed steps have run
  bool hasStepped = false;         // a fixed step has run: from now on every frame draws
  bool quitRequested = false;      // the game wants to end
  bool inactive = false;           // the window lost the focus (the engine's activity event)
  bool leftHeld = false;
  bool rightHeld = false;
  PressRecord lastPress{};
  Point pointerPosition{-10000.0f, -10000.0f};  // the last position seen while no button was held
  DisplayModeListener displayModeListener{};
  Array<String> typedCodes{};  // registered code words, lower case
  String typedBuffer{};        // the recent typed characters, lower case
  // One entry per key code: 1 from the key's press to its release, set before the press reaches
  // any object (also during a screen change); cleared whole by a change of display mode.
  uint8_t keysDown[256]{};
};

extern Global<AppState> gAppState;

// Whether the key (0..255; Shift is 16, Ctrl 17) is held; false for any other code.
inline bool IsKeyDown(int32_t key) { return key >= 0 && key < 256 && gAppState->keysDown[key] != 0; }

// The start values, the step clock at the present tick and the typed codes and buffer emptied;
// modeApplied and the listener stay.
void ResetAppState();

// Makes `target`'s notify the display-mode listener (target by its slot).
void SetDisplayModeListener(int32_t target, void (*notify)(BaseClass& target, bool fullScreen));

}  // namespace Game
