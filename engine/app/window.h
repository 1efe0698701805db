#pragma once
// The application shell: the main window's life, the engine clock, cursor, icons and flags.
//
// appCreateWindow reads the engine's and the window's settings, makes the window (hidden: the
// graphics show it) and prepares everything the game's start-up needs; appShutdown checks that
// the graphics and the sound were ended, stores the window placement in the user's settings and
// closes the window. appMain (app_main.h) runs both around the game's routines.

#include <cstdint>

#include "engine/app/game_interface.h"

struct SysCursor;
struct SysIcon;

enum class AppCreateResult {
  Ok = 0,
  WindowExists = 1,  // a window of the same name exists already (it was brought to the front)
  NoWindow = 2,      // the window cannot be made
  NoGame = 3,        // game.ini is missing, empty or unreadable, or has no [main] name
};

// Start-up and window creation. `input` receives every application event once the message loop
// runs; `activate` is called with code 5 at the end. game.ini is read first: without it, or
// without its [main] name, nothing else is done (no folder made, nothing deleted) and the failure
// is reported (appReportFatal). `load` (may be null) runs beside the making of the window, as
// game_interface.h says, and has ended when this returns; what it throws is thrown again from here
// once the window is made. `*loaded` (when given) tells whether `load` ran.
AppCreateResult appCreateWindow(AppInputRoutine input, AppActivateRoutine activate, void (*load)() = nullptr,
                                bool* loaded = nullptr);
// The checks and clean-up at the end.
void appShutdown();

// The engine clock: milliseconds since appStartClock, as a float.
void appStartClock();
void appStopClock();
float appGetTime();
// The monotonic clock under it: a 32-bit millisecond tick that wraps after 2^32 ms (take unsigned
// differences), and the same clock in fractional milliseconds. A test's fake clock moves both.
uint32_t appGetTickCount();
double appGetTimeMs();
// Waits that many milliseconds (a test's fake clock is moved instead).
void appSleep(uint32_t ms);

// The cursor: the given one (the shell owns it from now on) or, for nullptr, the standard arrow.
void appSetCursor(SysCursor* cursor);
// Loads a cursor file (".cur" or ".ico", found case-insensitively) and makes it current; the name
// is remembered so the cursor can be loaded again when the system changed it.
void appSetCursorFromFile(const char* file);
void appShowCursor(bool show);
// Window icons: kind 1 is the big icon, kind 0 the small one (the shell owns them from now on).
void appSetIcon(SysIcon* icon, int kind);
// The same from width x height RGBA pixels, rows top down; nothing when no icon can be made of them.
void appSetIconFromPixels(int width, int height, const uint8_t* rgba, int kind);

bool appIsActive();
// [engine] "ShowFPS" as read at start-up: the graphics draw the frame-rate counter.
bool appShowFps();
bool appIsFullScreen();
// The graphics switch the full-screen flag when they change the display mode.
void appSetFullScreen(bool fullScreen);
