/*
 * Runs the real message loop on a small window under a fake clock, so that waiting takes no real
 * time and the ticks can be compared exactly. Frame records each frame and at the third posts a
 * deactivation and starts a timer; Proc turns that timer into a reactivation and passes messages
 * on to the engine. Everything observed is gathered in one global record, which SetUp clears.
 */
#include "engine/app/message_loop.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/app/app_services_testing.h"
#include "engine/app/input_testing.h"
#include "engine/app/window_state_testing.h"
#include "engine/platform/sys_time_testing.h"
#include "engine/platform/sys_window.h"

namespace {

using Event = std::tuple<int32_t, int32_t, int32_t>;

struct LoopRun {
  std::vector<Event> events;
  std::vector<uint32_t> frameTicks;  // the engine clock at each frame
  std::vector<bool> frameActive;
  int soundUpdates = 0;
  int quitAtFrame = 6;
};
// Global because the loop, the window and the services call plain functions, which can carry no
// state of their own.
LoopRun g_run;

constexpr uint32_t kWakeTimer = 77;

// The window procedure, plus what the user does meanwhile: the test timer reactivates the window.
int64_t Proc(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message == wm::kTimer && wParam == kWakeTimer) {
    // The timer would repeat otherwise; one reactivation is wanted.
    sysKillTimer(kWakeTimer);
    sysPostMessage(wm::kActivateApp, 1, 0);
  }
  return appWindowProc(message, wParam, lParam);
}

// Deactivates the window at frame 3 and ends the game at the last frame.
int Frame() {
  g_run.frameTicks.push_back(sysGetTickCount());
  g_run.frameActive.push_back(appState().active);
  const size_t n = g_run.frameTicks.size();
  if (n == 3) {
    // The message is posted, not handled here, so frame 3 still finishes as an active frame and
    // the loop meets the change afterwards.
    sysPostMessage(wm::kActivateApp, 0, 0);
    sysSetTimer(kWakeTimer, 1000);
  }
  // Any value but 0 asks the loop to end.
  return static_cast<int>(n) >= g_run.quitAtFrame ? 1 : 0;
}

class MessageLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    g_run = LoopRun{};
    appResetState();
    appResetInput();
    // A changed copy is set back, so only the sound update is replaced and the other services stay
    // as they were.
    AppServices services = appServices();
    services.sndUpdate = [] { ++g_run.soundUpdates; };
    appSetServices(services);
    AppState& s = appState();
    s.windowName = "loop test";
    // Keeps the three numbers of each game event in the order they arrive.
    s.input = [](int32_t m, int32_t a, int32_t v) { g_run.events.emplace_back(m, a, v); };
    SysWindowDesc desc;
    desc.title = s.windowName;
    desc.clientWidth = 320;
    desc.clientHeight = 200;
    desc.proc = Proc;
    ASSERT_TRUE(sysCreateWindow(desc));
    // The clock starts at 10000; the tests use only differences between ticks.
    sysFakeClockEnable(10000);
  }
  void TearDown() override {
    // The loop may have closed the window already, as the first test expects, and this call is
    // made all the same.
    sysDestroyWindow();
    sysVideoDone();
    sysFakeClockDisable();
    appResetState();
    appResetServices();
  }
};

TEST_F(MessageLoop, SkipsFramesWhileInactiveAndEndsWhenTheFrameAsks) {
  appMessageLoop(Frame);
  ASSERT_EQ(g_run.frameTicks.size(), 6u);
  for (bool active : g_run.frameActive) EXPECT_TRUE(active) << "no frame runs while inactive";
  // The loop waited (the engine clock moved on) until the window was active again.
  EXPECT_EQ(g_run.frameTicks[3] - g_run.frameTicks[2], 1000u);
  // One update for each frame, and none for the time spent waiting.
  EXPECT_EQ(g_run.soundUpdates, 6);
  // The last number is the new state: 0 when the window is deactivated, 1 when it is active again.
  EXPECT_EQ(g_run.events, (std::vector<Event>{{0, 4, 0}, {0, 4, 1}}));
  EXPECT_FALSE(sysWindowExists()) << "the frame's request closed the window";
}

TEST_F(MessageLoop, WithAlwaysActiveFramesGoOnWhileInactiveEvery100Ms) {
  appState().alwaysActive = true;
  // The last two frames come 100 and 200 ms after the third, well before the 1000 ms timer, so the
  // window is still inactive when the loop ends.
  g_run.quitAtFrame = 5;
  appMessageLoop(Frame);
  ASSERT_EQ(g_run.frameTicks.size(), 5u);
  EXPECT_EQ(g_run.frameActive, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(g_run.frameTicks[3] - g_run.frameTicks[2], 100u);
  EXPECT_EQ(g_run.frameTicks[4] - g_run.frameTicks[3], 100u);
}

TEST_F(MessageLoop, WithoutAWindowNameTheLoopReturnsAtOnce) {
  appState().windowName.clear();
  appMessageLoop(Frame);
  EXPECT_TRUE(g_run.frameTicks.empty());
  EXPECT_TRUE(appState().loopRunning) << "events reach the game from now on";
}

}  // namespace
