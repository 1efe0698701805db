// Start-up and window creation (appCreateWindow) and the shut-down (appShutdown).

#include <string>
#include <vector>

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

// A client size the window can have: at least 1 and at most the screen (when its size is known).
// A size below 1 takes `fallback` (game.ini's), and without a usable one the screen's.
int FittedSize(int size, int fallback, int screen) {
  if (size < 1) size = fallback;
  if (size < 1) size = screen > 0 ? screen : 1;
  return screen > 0 && size > screen ? screen : size;
}

// game.ini names the game, and so its window, its folders and its settings: without it nothing
// can start. Nothing has been made or deleted yet when this fails.
bool GameIniNamesTheGame() {
  if (!iniGetSectionNames(kGameIni).empty() && !iniGetString(kGameIni, "main", "name", "").empty()) return true;
  if (!iniGetSectionNames(kGameIni).empty()) {
    appReportFatal("The game cannot start: \"" + appGetProgramFolder() + kGameIni + "\" names no game ([main] name).");
    return false;
  }
  // Every folder the data was looked for in: the installed game's own, then the working folder.
  const std::vector<std::string> folders = appDataFoldersLookedAt();
  std::string where;
  for (size_t i = 0; i < folders.size(); ++i) {
    if (i > 0) where += i + 1 == folders.size() ? " and " : ", ";
    where += "\"" + folders[i] + kGameIni + "\"";
  }
  appReportFatal("The game cannot start: " + where + (folders.size() > 1 ? " are" : " is") +
                 " missing, empty or cannot be read.");
  return false;
}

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

  // A size from the player's settings that no window can have (0, negative, larger than the
  // screen) is fitted, so that one bad value cannot stop every later start; should the window
  // still not be made, game.ini's own size is tried.
  const int gameWidth = cfgLookupInt("main", "xs", 0), gameHeight = cfgLookupInt("main", "ys", 0);
  const int width = FittedSize(s.xs, gameWidth, screenWidth), height = FittedSize(s.ys, gameHeight, screenHeight);
  if (width != s.xs || height != s.ys) {
    kqLog("app", "the window size %d x %d cannot be used; %d x %d instead", s.xs, s.ys, width, height);
  }
  struct Size {
    int width, height;
  };
  const Size tries[] = {{width, height},
                        {FittedSize(gameWidth, 0, screenWidth), FittedSize(gameHeight, 0, screenHeight)}};
  for (const Size& size : tries) {
    SysWindowDesc desc;
    desc.title = s.windowName;
    desc.x = Placed(s.x, screenWidth, size.width);
    desc.y = Placed(s.y, screenHeight, size.height);
    desc.clientWidth = size.width;
    desc.clientHeight = size.height;
    desc.fullScreenStyle = s.fullScreen;
    desc.proc = appWindowProc;
    if (!sysCreateWindow(desc)) {
      kqLog("app", "a window of %d x %d cannot be made", size.width, size.height);
      continue;
    }
    s.x = desc.x;
    s.y = desc.y;
    s.xs = size.width;
    s.ys = size.height;
    sysSetTimer(kAppKeepAwakeTimer, kAppKeepAwakePeriodMs);
    return true;
  }
  return false;
}

}  // namespace

AppCreateResult appCreateWindow(AppInputRoutine input, AppActivateRoutine activate) {
  AppState& s = appState();
  const AppServices& sv = appServices();
  s.input = input;
  s.activate = activate;
  if (!GameIniNamesTheGame()) return AppCreateResult::NoGame;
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
