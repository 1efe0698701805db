// Start-up and window creation (appCreateWindow) and the shut-down (appShutdown).

#include <string>

#include "engine/app/app_services.h"
#include "engine/app/crash.h"
#include "engine/app/input.h"
#include "engine/app/ini.h"
#include "engine/app/language.h"
#include "engine/app/log.h"
#include "engine/app/message_box.h"
#include "engine/app/settings.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/platform/sys_instance.h"
#include "engine/platform/sys_window.h"
#include "runtime/log.h"

namespace {

// game.ini read as the relative name, not through the layered settings.
constexpr const char* kGameIni = "game.ini";
constexpr size_t kWindowNameMax = 255;  // bytes of UTF-8
constexpr size_t kLanguageMax = 63;

// At most `max` bytes, cut before a character that would not fit whole.
std::string CutUtf8(std::string text, size_t max) {
  if (text.size() <= max) return text;
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// A left edge outside the screen centres the window instead (the same for the top edge).
int Placed(int position, int screen, int size) { return position < 0 || position >= screen ? (screen - size) / 2 : position; }

std::string ChooseLanguage() {
  std::string code = CutUtf8(cfgGetString("main", "language", ""), kLanguageMax);
  if (code.empty()) code = appGetSystemLanguage();
  code = CutUtf8(cfgLookupString("SupportedLanguages", code, "en"), kLanguageMax);
  return CutUtf8(iniGetString(kGameIni, "main", "LanguageTest", code), kLanguageMax);
}

bool MakeWindow(AppState& s) {
  s.x = cfgGetInt("main", "x", 0);
  s.y = cfgGetInt("main", "y", 0);
  s.xs = cfgGetInt("main", "xs", 0);
  s.ys = cfgGetInt("main", "ys", 0);
  s.fullScreen = cfgGetInt("main", "FullScreen", 0) != 0;
  s.logSwitch = iniGetInt(kGameIni, "main", "log", 0) != 0;
  s.alwaysActive = iniGetInt(kGameIni, "main", "AlwaysActive", 0) != 0;
  logSetSwitch(s.logSwitch);
  if (!sysVideoInit()) return false;
  int screenWidth = 0, screenHeight = 0;
  sysGetScreenSize(&screenWidth, &screenHeight);
  s.x = Placed(s.x, screenWidth, s.xs);
  s.y = Placed(s.y, screenHeight, s.ys);

  SysWindowDesc desc;
  desc.title = s.windowName;
  desc.x = s.x;
  desc.y = s.y;
  desc.clientWidth = s.xs;
  desc.clientHeight = s.ys;
  desc.fullScreenStyle = s.fullScreen;
  desc.proc = appWindowProc;
  if (!sysCreateWindow(desc)) return false;
  sysSetTimer(kAppKeepAwakeTimer, kAppKeepAwakePeriodMs);
  return true;
}

}  // namespace

AppCreateResult appCreateWindow(AppInputRoutine input, AppActivateRoutine activate) {
  AppState& s = appState();
  const AppServices& sv = appServices();
  s.input = input;
  s.activate = activate;
  dbgReadVerbosity();
  logInstallSink();
  dirDeleteFiles(appGetTempFolder());
  appStartClock();
  sv.grBuildTables();
  appSetupUserFolder();
  sv.fileSetupResourcePack();
  dbgInstallCrashHandler("dump", "", "0.0");

  s.windowName = CutUtf8(iniGetString(kGameIni, "main", "name", ""), kWindowNameMax);
  if (!s.windowName.empty()) {
    if (sysWindowExists() && sysGetWindowTitle() == s.windowName) {
      sysRestoreWindow();
      sysRaiseWindow();
      return AppCreateResult::WindowExists;
    }
    if (!MakeWindow(s)) {
      // The game cannot run without its window: the program ends with a failure status.
      s.windowFailed = true;
      appMessageBox("Window not created", "Error", kMbOk);
      return AppCreateResult::NoWindow;
    }
    s.cursor = sysArrowCursor();
    sysSetCursor(s.cursor);
    appDetectJoystick();
  }

  s.touchMode = cfgGetInt("engine", "SimulateMultitouch", 0);
  s.showFps = cfgGetBool("engine", "ShowFPS", false);
  s.language = ChooseLanguage();
  sv.locSetLanguage(s.language.c_str());
  if (s.activate) s.activate(5, 0, 0);
  return AppCreateResult::Ok;
}

void appShutdown() {
  AppState& s = appState();
  const AppServices& sv = appServices();
  if (sv.sndIsInited()) appMessageBox("Program inited sound with sndInit()", "Program must deinited sound with sndDone()", kMbOk);
  if (sv.grIsInited()) {
    appMessageBox("Program inited graphics with grInit()", "Program must deinited graphics with grDone()", kMbOk);
  }
  if (!s.windowName.empty() && !s.windowFailed) {
    appForgetJoystick();
    cfgSetInt("main", "FullScreen", s.fullScreen ? 1 : 0, true);
    cfgSetInt("main", "x", s.x, true);
    cfgSetInt("main", "y", s.y, true);
    cfgSetInt("main", "xs", s.xs, true);
    cfgSetInt("main", "ys", s.ys, true);
    sysDestroyWindow();
    if (s.cursor) sysDestroyCursor(s.cursor);
    s.cursor = nullptr;
    sysDestroyIcon(s.bigIcon);
    sysDestroyIcon(s.smallIcon);
    s.bigIcon = s.smallIcon = nullptr;
  }
  sysInstanceClose();
  sysVideoDone();
  appStopClock();
  iniCloseAll();
}
