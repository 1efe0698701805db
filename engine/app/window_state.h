#pragma once
// The application shell's process-wide state, shared by the shell (window.cpp, message_loop.cpp,
// app_main.cpp) and the window procedure (input.cpp). Engine-internal: the rest of the engine and
// the game use the app* functions.

#include <cstdint>
#include <string>

#include "engine/app/game_interface.h"

struct SysCursor;
struct SysIcon;

struct AppState {
  // The window: its name (title; empty: the game runs without a window) and placement.
  std::string windowName;
  int x = 0, y = 0;    // the client area's top-left corner on the desktop
  int xs = 0, ys = 0;  // client width and height
  bool fullScreen = false;
  bool windowFailed = false;  // a name was set but the window could not be made

  bool active = true;
  bool loopRunning = false;  // events reach the game only while it is set

  // Switches read at start-up.
  bool logSwitch = false;
  bool alwaysActive = false;
  int touchMode = 0;  // [engine] SimulateMultitouch
  bool showFps = false;
  std::string language;

  AppInputRoutine input = nullptr;
  AppActivateRoutine activate = nullptr;

  // Cursor and icons.
  SysCursor* cursor = nullptr;  // the engine's cursor (nullptr: none chosen yet)
  std::string cursorFile;       // the remembered cursor file, reloaded when the system took the cursor
  bool cursorShown = true;
  SysIcon* bigIcon = nullptr;
  SysIcon* smallIcon = nullptr;

  // Single instance.
  std::string instanceId;
  uint32_t instanceMessage = 0;

  uint32_t clockStart = 0;
};

AppState& appState();

// The window timer that keeps the display awake while the game runs full screen and active.
inline constexpr uint32_t kAppKeepAwakeTimer = 1001;
inline constexpr uint32_t kAppKeepAwakePeriodMs = 50000;

// Cursor file names are kept to this many characters, as the shell always has.
inline constexpr size_t kAppCursorFileMax = 1023;
