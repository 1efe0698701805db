// The game's entry point.
//
// The game's own routines are not built yet: until they are, a stand-in shows the engine's window
// and runs until the window is closed.

#include "engine/app/app_main.h"
#include "engine/app/window.h"
#include "engine/platform/sys_time.h"
#include "engine/platform/sys_window.h"
#include "runtime/log.h"

namespace {

// The game's identifier: one copy of this game runs per user.
constexpr const char* kGameInstanceId = "3f0c6a52-9d1e-4b7a-a8c5-6e21d4f09b73";

constexpr uint32_t kStandInFrameMs = 16;

void StandInInit() {
  kqLog("game", "the game's routines are not built yet; the window stays empty until it is closed");
  appSetCursorFromFile("data\\images\\cursor.cur");
  sysShowWindow(true);  // the graphics would show it when they start
}

int StandInFrame() {
  sysSleep(kStandInFrameMs);  // nothing is drawn: no need to spin
  return 0;
}

void StandInDone() {}

void StandInMessage(int32_t, int32_t, int32_t) {}

int StandInActivate(int32_t, int32_t, int32_t) { return 0; }

}  // namespace

int main() {
  GameRoutines game;
  game.init = StandInInit;
  game.frame = StandInFrame;
  game.done = StandInDone;
  game.onMessage = StandInMessage;
  game.onActivate = StandInActivate;
  return appMain(game, kGameInstanceId);
}
