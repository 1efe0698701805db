#pragma once
// The routines the game hands the engine: the engine calls the game only through these (and the
// few services it offers the engine elsewhere).
//
// Order of calls (appMain): the single-instance check, appCreateWindow with `onMessage` (which
// runs `load` beside the making of the window and calls `onActivate` with code 5 at its end),
// `init`, the message loop calling `frame` once per pass, `done`, and the engine's shut-down.
//
// `load` is the part of the start-up that needs neither the window, the graphics nor the sound,
// nor any setting or file the engine's own start-up has not yet reached by then: it runs on a
// helper thread while the main thread makes the window (or on the main thread, in its place, when
// no thread can be had), once the settings, the resource pack and the language are known, and has
// ended before `onActivate`. Nothing else of the game runs meanwhile, and the main thread reads no
// setting and no data file, so `load` may use every part of the engine that is kept to one thread
// at a time. It runs in the "C" locale whatever the main thread's is meanwhile. A window that
// cannot be made after `load` ran still has `done` called, which frees what `load` made.
//
// Failure. A routine that cannot go on throws GameError (runtime/error.h) with a message that says
// what failed ("cannot read data\settings\metadata.bin"); a full handle table throws it too, and
// std::bad_alloc counts the same. appMain then
//  - logs one line ("app: the game cannot go on (<routine>): <message>") and, outside headless
//    mode, shows the message in an error box;
//  - ends the message loop (a failure in `init` means the loop never starts: the game never runs
//    on half-loaded data);
//  - calls `done` all the same, so that the game frees what it had made and stops the graphics
//    and the sound: `done` must therefore cope with a start-up that stopped half-way, and a
//    failure inside `done` is logged and the shut-down goes on;
//  - runs the engine's shut-down and returns 1, the process's exit status.
// Any other exception is a fault of the program and ends it through the crash handler.

#include <cstdint>

// The game's input routine: every application event (app_events.h) as (message, argument, value).
using AppInputRoutine = void (*)(int32_t message, int32_t argument, int32_t value);
// One frame of the game; a non-zero result asks the engine to close the window and end the loop.
using AppFrameRoutine = int (*)();
// The game's activation routine (code, two further arguments that are passed as 0).
using AppActivateRoutine = int (*)(int32_t code, int32_t, int32_t);

struct GameRoutines {
  void (*load)() = nullptr;               // GameLoad: beside the making of the window (above)
  void (*init)() = nullptr;               // GameInit: once the window exists, before the loop
  AppFrameRoutine frame = nullptr;        // GameFrame
  void (*done)() = nullptr;               // GameDone: after the loop has ended, or after a failure
  AppInputRoutine onMessage = nullptr;    // OnWindowMessage
  AppActivateRoutine onActivate = nullptr;  // OnWindowActivate
};
