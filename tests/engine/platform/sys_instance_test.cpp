#include "engine/platform/sys_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/platform/sys_window.h"

namespace {

std::string g_asked;

// A channel of this test's own (tests run in parallel processes).
std::string Channel() {
  return std::string("KQEngine_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

// The running copy's side: answers 77 to "same game", 0 to anything else.
int64_t Answer(uint32_t message, uint64_t wParam, int64_t lParam) {
  if (message == sysRegisterWindowMessage("instance test")) {
    const char* request = sysInstanceRequest();
    g_asked = request ? request : "(none)";
    return g_asked == "same game" ? 77 : 0;
  }
  return sysDefWindowProc(message, wParam, lParam);
}

class Instance : public ::testing::Test {
 protected:
  void SetUp() override {
    SysWindowDesc desc;
    desc.title = "instance test";
    desc.clientWidth = 64;
    desc.clientHeight = 64;
    desc.proc = Answer;
    ASSERT_TRUE(sysCreateWindow(desc));
  }
  void TearDown() override {
    sysInstanceClose();
    sysDestroyWindow();
    sysVideoDone();
  }

  // Asks from another thread while this one runs the message pump, as the running copy does.
  static SysInstanceAsk AskWhilePumping(const std::string& request, uint32_t* reply) {
    std::atomic<bool> done{false};
    SysInstanceAsk result = SysInstanceAsk::Failed;
    std::thread asker([&] {
      result = sysInstanceAsk(Channel(), request, reply, 5000);
      done = true;
    });
    SysMessage m;
    while (!done) {
      while (sysPeekMessage(&m)) sysDispatchMessage(m);
      std::this_thread::yield();
    }
    asker.join();
    return result;
  }
};

TEST_F(Instance, TheListeningCopyAnswersThroughItsWindowProcedure) {
  uint32_t reply = 1;
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply), SysInstanceAsk::NoCopy);
  EXPECT_EQ(reply, 0u);

  ASSERT_TRUE(sysInstanceListen(Channel(), sysRegisterWindowMessage("instance test")));
  EXPECT_TRUE(sysInstanceListening());
  EXPECT_EQ(AskWhilePumping("same game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(reply, 77u);
  EXPECT_EQ(g_asked, "same game");
  EXPECT_EQ(sysInstanceRequest(), nullptr) << "only while the request is handled";

  EXPECT_EQ(AskWhilePumping("another game", &reply), SysInstanceAsk::Answered);
  EXPECT_EQ(reply, 0u);
  EXPECT_EQ(g_asked, "another game");
}

TEST_F(Instance, AnAskerGivesUpOnACopyThatDoesNotAnswer) {
  ASSERT_TRUE(sysInstanceListen(Channel(), sysRegisterWindowMessage("instance test")));
  // Nobody pumps messages here: the asker gives up after its time.
  uint32_t reply = 5;
  EXPECT_EQ(sysInstanceAsk(Channel(), "same game", &reply, 100), SysInstanceAsk::Failed);
  EXPECT_EQ(reply, 0u);
}

}  // namespace
