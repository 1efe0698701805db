#include "engine/app/window.h"

#include <string>

#include "engine/app/window_state_testing.h"
#include "engine/platform/sys_time.h"
#include "engine/platform/sys_window.h"

AppState& appState() {
  static AppState state;
  return state;
}

void appResetState() {
  AppState& s = appState();
  if (s.cursor) sysDestroyCursor(s.cursor);
  sysDestroyIcon(s.bigIcon);
  sysDestroyIcon(s.smallIcon);
  s = AppState{};
}

// ---- clock ----

// The system clock is already a millisecond clock; there is no timer resolution to request.
uint32_t appGetTickCount() { return sysGetTickCount(); }
void appSleep(uint32_t ms) { sysSleep(ms); }

double appGetTimeMs() { return sysGetTimeMs(); }

void appStartClock() { appState().clockStart = sysGetTickCount(); }

void appStopClock() {}

float appGetTime() {
  // An unsigned difference stays right when the 32-bit tick wraps during the run.
  return static_cast<float>(static_cast<uint32_t>(sysGetTickCount() - appState().clockStart));
}

// ---- cursor and icons ----

void appSetCursor(SysCursor* cursor) {
  AppState& s = appState();
  s.cursorFile.clear();
  if (s.cursor && s.cursor != cursor) sysDestroyCursor(s.cursor);
  s.cursor = cursor ? cursor : sysArrowCursor();
  sysSetCursor(s.cursor);
}

void appSetCursorFromFile(const char* file) {
  std::string name = file ? file : "";  // a copy: `file` may be the remembered name itself
  if (name.size() > kAppCursorFileMax) name.resize(kAppCursorFileMax);
  AppState& s = appState();
  s.cursorFile = name;
  appSetCursor(sysLoadCursorFromFile(name));  // a file that does not load gives the arrow
  s.cursorFile = name;
}

void appShowCursor(bool show) {
  AppState& s = appState();
  if (show == s.cursorShown) return;
  sysShowCursor(show);
  s.cursorShown = show;
}

void appSetIcon(SysIcon* icon, int kind) {
  AppState& s = appState();
  if (!icon) return;
  SysIcon*& slot = kind == 1 ? s.bigIcon : s.smallIcon;
  if (slot != icon) sysDestroyIcon(slot);
  slot = icon;
  // The window shows one icon: the big one when there is one.
  sysSetWindowIcon(s.bigIcon ? s.bigIcon : s.smallIcon);
}

void appSetIconFromPixels(int width, int height, const uint8_t* rgba, int kind) {
  appSetIcon(sysCreateIcon(width, height, rgba), kind);
}

// ---- flags ----

bool appIsActive() { return appState().active; }

bool appShowFps() { return appState().showFps; }

bool appIsFullScreen() { return appState().fullScreen; }

void appSetFullScreen(bool fullScreen) { appState().fullScreen = fullScreen; }
