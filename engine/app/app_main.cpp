#include "engine/app/app_main.h"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

#include "engine/app/app_hash.h"
#include "engine/app/message_box.h"
#include "engine/app/message_loop.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/platform/sys_folders.h"
#include "engine/platform/sys_instance.h"
#include "engine/platform/sys_terminate.h"
#include "engine/platform/sys_window.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

constexpr const char* kInstanceName = "KQEngine_FindGameInstance";
constexpr uint32_t kInstanceSeed = 0x4B51E7A3;

}  // namespace

uint32_t appInstanceHash(std::string_view instanceId) { return strMurmurHash2(instanceId, kInstanceSeed); }

// The instance name, the identifier's hash, the user and the user's data folder, so that copies of
// other games and other users' copies never meet. Copies that keep their profiles and settings in
// different data folders ($XDG_DATA_HOME) share nothing a second copy could spoil, so they do not
// meet either: a test run with folders of its own never mistakes a game the developer has open
// for itself.
std::string appInstanceChannel(std::string_view instanceId) {
  const std::string data = sysGetUserFolder(SysUserFolder::Roaming);
  char tail[64];
  std::snprintf(tail, sizeof tail, "_%08X_%u_%08X", appInstanceHash(instanceId), static_cast<unsigned>(::getuid()),
                strMurmurHash2(data, kInstanceSeed));
  return std::string(kInstanceName) + tail;
}

bool appCheckSingleInstance(const char* instanceId) {
  AppState& s = appState();
  s.instanceId = instanceId ? instanceId : "";
  if (s.instanceId.empty()) return false;
  s.instanceMessage = sysRegisterWindowMessage(kInstanceName);
  if (s.instanceMessage == 0) return false;
  const std::string channel = appInstanceChannel(s.instanceId);
  const uint32_t expected = appInstanceHash(s.instanceId);
  // Ask; when nobody answers, take the channel. Should another copy take it between the two, ask
  // again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    uint32_t reply = 0;
    switch (sysInstanceAsk(channel, s.instanceId, &reply)) {
      case SysInstanceAsk::Answered:
        if (reply == expected) {
          kqLog("app", "the game runs already; its window was brought to the front");
          return true;
        }
        kqLog("app", "a copy of another game answered on this game's channel; starting anyway");
        return false;
      case SysInstanceAsk::Failed:
        // It holds the channel, so it runs, stuck or not: starting too would share its folders.
        kqLog("app", "the game is already running (it does not answer); this copy ends");
        return true;
      case SysInstanceAsk::Foreign: return false;
      case SysInstanceAsk::NoCopy: break;
    }
    if (sysInstanceListen(channel, s.instanceId, expected, s.instanceMessage)) return false;
  }
  return false;
}

namespace {

// Runs a piece of the game (game_interface.h); a failure it reports is logged and shown, and
// gives false.
template <class F>
bool RunGame(const char* routine, F&& run) {
  std::string why;
  try {
    run();
    return true;
  } catch (const GameError& e) {
    why = e.what();
  } catch (const std::bad_alloc&) {
    why = "out of memory";
  }
  appReportFatal(std::string("the game cannot go on (") + routine + "): " + why);
  return false;
}

// The program's run: the single-instance check, the window, the game's start-up, frames and
// shut-down, the engine's shut-down.
int RunApp(const GameRoutines& game, const char* instanceId) {
  if (appCheckSingleInstance(instanceId)) return 0;
  AppCreateResult created = AppCreateResult::Ok;
  bool loaded = false;
  // appCreateWindow runs the game's load beside the window's making and ends by calling the game's
  // activation routine.
  bool ok =
      RunGame("start-up", [&] { created = appCreateWindow(game.onMessage, game.onActivate, game.load, &loaded); });
  switch (created) {
    case AppCreateResult::Ok: break;
    case AppCreateResult::WindowExists: return 0;
    case AppCreateResult::NoWindow:
      // What the game's load made goes with the game's shut-down.
      if (loaded && game.done) RunGame("shut-down", game.done);
      appShutdown();
      return 1;
    case AppCreateResult::NoGame:
      appShutdown();
      return 1;
  }
  ok = ok && RunGame("start-up", [&] {
         if (game.init) game.init();
       });
  ok = ok && RunGame("frame", [&] { appMessageLoop(game.frame); });
  // The game's shut-down runs after a failure too: it frees what the game had made.
  const bool done = RunGame("shut-down", [&] {
    if (game.done) game.done();
  });
  appShutdown();
  return ok && done ? 0 : 1;
}

}  // namespace

bool appTerminationRequested() { return sysTerminationRequested() != 0; }

int appMain(const GameRoutines& game, const char* instanceId) {
  sysWatchTerminationRequests();
  const int status = RunApp(game, instanceId);
  sysStopWatchingTerminationRequests();
  return status;
}
