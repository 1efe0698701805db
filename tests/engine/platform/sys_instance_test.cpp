/*
 * Tests the single-instance channel, with both the listening copy and the asking copy played by
 * this process. The fixture makes a small window whose procedure counts the registered message;
 * sysInstanceAsk calls are answered off the main thread, and the count may rise only when Pump
 * runs the queue. StuckInstance takes the channel's place for the cases where the holder never
 * answers.
 */
#include "engine/platform/sys_instance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/platform/sys_window.h"
#include "tests/engine/platform/stuck_instance.h"

namespace {

// Counts the channel's messages that reach the window procedure; SetUp sets it back to 0 for each
// test.
int g_windowCalls = 0;

// A channel of this test's own (tests run in parallel processes).
std::string Channel() {
  return std::string("KQEngine_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// Proc compares against this value, so registering the same text has to give the same number each
// time.
uint32_t Message() { return sysRegisterWindowMessage("instance test"); }

int64_t Proc(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message == Message()) ++g_windowCalls;
  return sysDefWindowProc(message, wParam, lParam);
}

// Runs the message pump until nothing waits.
void Pump() {
  SysMessage m;
  while (sysPeekMessage(&m)) sysDispatchMessage(m);
}

class Instance : public ::testing::Test {
 protected:
  void SetUp() override {
    g_windowCalls = 0;
    SysWindowDesc desc;
    desc.title = "instance test";
    desc.clientWidth = 64;
    desc.clientHeight = 64;
    desc.proc = Proc;
    ASSERT_TRUE(sysCreateWindow(desc));
  }
  void TearDown() override {
    // The channel is closed first, while the window it sends its requests to still exists.
    sysInstanceClose();
    sysDestroyWindow();
    sysVideoDone();
  }
};

TEST_F(Instance, TheListeningCopyAnswersFromItsOwnThreadWhileItsWindowIsBusy) {
  // Starts at 1 so that the 0 expected after a failed ask shows that the reply was really written.
  uint32_t reply = 1;
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::NoCopy);
  EXPECT_EQ(reply, 0u);

  ASSERT_TRUE(sysInstanceListen(Channel(), "same game", 77, Message()));
  EXPECT_TRUE(sysInstanceListening());
  // Nobody runs the message pump here, as during a long data load or a modal box.
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(reply, 77u);
  // A different game is answered too, but with 0 instead of the listener's 77, so the asker can
  // tell that this is not its own game.
  EXPECT_EQ(sysInstanceAsk(Channel(), "another game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(reply, 0u);
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(g_windowCalls, 0) << "the window is not touched from the channel's thread";

  Pump();
  EXPECT_EQ(g_windowCalls, 1) << "the next pump brings the window to the front, once for both copies";
  Pump();
  EXPECT_EQ(g_windowCalls, 1);
}

TEST_F(Instance, ClosingStopsTheAnswersAndGivesTheChannelUp) {
  ASSERT_TRUE(sysInstanceListen(Channel(), "same game", 77, Message()));
  ASSERT_TRUE(sysInstanceListen(Channel(), "same game", 78, Message())) << "listening again replaces the first";
  uint32_t reply = 0;
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(reply, 78u);
  sysInstanceClose();
  EXPECT_FALSE(sysInstanceListening());
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::NoCopy);
  // The answered ask above left a request waiting, and closing came before the pump, so it must
  // not reach the window.
  Pump();
  EXPECT_EQ(g_windowCalls, 0) << "requests of a closed channel are forgotten";
}

TEST_F(Instance, ACopyThatHoldsTheChannelButDoesNotAnswerIsReported) {
  testing_support::StuckInstance stuck(Channel());
  ASSERT_TRUE(stuck.ok());
  uint32_t reply = 5;
  // The stuck socket lets the connection in but sends nothing, so the ask ends by its 100 ms
  // limit.
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply, 100), SysInstanceAsk::Failed);
  EXPECT_EQ(reply, 0u);
  EXPECT_FALSE(sysInstanceListen(Channel(), "same game", 77, Message())) << "the channel is taken";
}

TEST_F(Instance, ACopyWhoseCallersQueueIsFullIsReportedAtOnce) {
  testing_support::StuckInstance stuck(Channel(), 0);
  ASSERT_TRUE(stuck.ok());
  // The short limit of 1 ms keeps the four filler calls from slowing the test.
  uint32_t reply = 0;
  // Fill the queue with callers that wait for ever, then ask: no wait for the full time.
  for (int i = 0; i < 4; ++i) sysInstanceAsk(Channel(), "filler", &reply, 1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply, 5000), SysInstanceAsk::Failed);
  // An ask that waited out its 5000 ms would exceed these 4 seconds, so passing means that the
  // full queue was noticed early.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

}  // namespace
