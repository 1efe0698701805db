/*
 * Runs the game until the quit message: a pass empties the message queue, then polls the joystick,
 * updates the sound and runs one frame.
 */
#include "engine/app/message_loop.h"

#include "engine/app/app_services.h"
#include "engine/app/input.h"
#include "engine/app/window_state.h"
#include "engine/platform/sys_time.h"
#include "engine/platform/sys_window.h"

namespace {
constexpr uint32_t kInactivePauseMs = 100;  // a pass while inactive with AlwaysActive
}

void appMessageLoop(AppFrameRoutine frame) {
  AppState& s = appState();
  s.loopRunning = true;
  if (s.windowName.empty() || !sysWindowExists()) return;
  for (;;) {
    SysMessage message;
    while (sysPeekMessage(&message)) {
      sysDispatchMessage(message);
      if (message.message == wm::kQuit) return;
    }
    if (!s.active) {
      if (!s.alwaysActive) {
        // Blocks until a message arrives, then goes back to drain the queue without running a
        // frame.
        sysWaitMessage();
        continue;
      }
      sysSleep(kInactivePauseMs);
    }
    if (appJoystickPresent()) appPollJoystick();
    appServices().sndUpdate();
    // This only asks the window to close; the loop ends once kQuit is dispatched.
    if (frame && frame() != 0) sysSendMessage(wm::kClose, 0, 0);
  }
}
