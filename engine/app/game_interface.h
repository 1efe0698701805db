#pragma once
// The routines the game hands the engine: the engine calls the game only through these (and the
// few services it offers the engine elsewhere).
//
// Order of calls (appMain): the single-instance check, appCreateWindow with `onMessage` (which
// calls `onActivate` with code 5 at its end), `init`, the message loop calling `frame` once per
// pass, `done`, and the engine's shut-down.

#include <cstdint>

// The game's input routine: every application event (app_events.h) as (message, argument, value).
using AppInputRoutine = void (*)(int32_t message, int32_t argument, int32_t value);
// One frame of the game; a non-zero result asks the engine to close the window and end the loop.
using AppFrameRoutine = int (*)();
// The game's activation routine (code, two further arguments that are passed as 0).
using AppActivateRoutine = int (*)(int32_t code, int32_t, int32_t);

struct GameRoutines {
  void (*init)() = nullptr;               // GameInit: once the window exists, before the loop
  AppFrameRoutine frame = nullptr;        // GameFrame
  void (*done)() = nullptr;               // GameDone: after the loop has ended
  AppInputRoutine onMessage = nullptr;    // OnWindowMessage
  AppActivateRoutine onActivate = nullptr;  // OnWindowActivate
};
