#include "engine/app/app_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_services.h"
#include "engine/app/input_testing.h"
#include "engine/app/log.h"
#include "engine/app/settings_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state_testing.h"
#include "engine/files/localisation.h"
#include "engine/platform/sys_instance.h"
#include "engine/platform/sys_window.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/platform/stuck_instance.h"
#include "tests/support/game_process.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::ReadFile;

// ---- the whole program, twice ----

// The game program in the environment's folders, its log in a file there.
class GameProcess : public testing_support::GameProcess {
 public:
  GameProcess(const EngineEnv& env, const std::string& logName)
      : testing_support::GameProcess({env.program(), env.roaming(), env.local(), env.root()},
                                     env.root() + "/" + logName) {}
};

// What the game program logs once it has started (on the sample data).
constexpr const char* kStarted = "the game's data was loaded";

// game/main.cpp's identifier: the copies of the game program meet on its channel.
constexpr const char* kGameId = "3f0c6a52-9d1e-4b7a-a8c5-6e21d4f09b73";

// The copies of the game program all meet on one channel, so every case that runs them is here,
// one after the other.
TEST(SingleInstance, ASecondCopyNeverRunsBesideTheFirst) {
  EngineEnv env;
  env.WriteProgramFile("game.ini", "[main]\r\nname=KQ Instance Test\r\nxs=320\r\nys=240\r\n");
  std::filesystem::create_directory_symlink(testing_support::SampleDir() / "data", env.program() + "/data");
  GameProcess first(env, "first.log");
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(first.WaitForLog(kStarted)) << first.Log();

  GameProcess second(env, "second.log");
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.WaitForExit(), 0) << second.Log();
  EXPECT_NE(second.Log().find("the game runs already"), std::string::npos) << second.Log();
  EXPECT_EQ(second.Log().find(kStarted), std::string::npos) << "the second copy made no window";
  EXPECT_TRUE(first.WaitForLog("this window comes to the front")) << first.Log();

  // A game with another identifier is not that copy: it runs.
  appResetState();
  EXPECT_FALSE(appCheckSingleInstance("00000000-0000-0000-0000-000000000000"));
  EXPECT_TRUE(sysInstanceListening());
  sysInstanceClose();
  appResetState();

  first.Terminate();  // as the desktop asks a program to end: the window closes normally
  EXPECT_EQ(first.WaitForExit(), 0) << first.Log();
  EXPECT_NE(ReadFile(env.roaming() + "/KQ_Instance_Test/profgame.ini").find("xs=320\r\nys=240\r\n"), std::string::npos);

  // The rule holds while the first copy is busy (a long data load, a modal box): it answers from
  // the channel's own thread. This test process plays that first copy and never pumps messages.
  const std::string marker = env.Write("xdg-state/KQ_Instance_Test/org.kqengine.runtime.temp/in use", "the first copy's");
  {
    appResetState();
    ASSERT_FALSE(appCheckSingleInstance(kGameId));
    GameProcess second(env, "busy.log");
    EXPECT_EQ(second.WaitForExit(), 0) << second.Log();
    EXPECT_NE(second.Log().find("the game runs already"), std::string::npos) << second.Log();
    EXPECT_EQ(second.Log().find(kStarted), std::string::npos) << "the second copy did not run";
    EXPECT_EQ(ReadFile(marker), "the first copy's") << "nor did it empty the first copy's temporary folder";
    sysInstanceClose();
    appResetState();
  }

  // A copy that holds the channel but does not answer at all (stuck): the new copy does not start.
  {
    testing_support::StuckInstance stuck(appInstanceChannel(kGameId));
    ASSERT_TRUE(stuck.ok());
    GameProcess third(env, "stuck.log");
    EXPECT_EQ(third.WaitForExit(), 0) << third.Log();
    EXPECT_NE(third.Log().find("already running"), std::string::npos) << third.Log();
    EXPECT_EQ(third.Log().find(kStarted), std::string::npos);
    EXPECT_EQ(ReadFile(marker), "the first copy's");
  }
}

// Copies with different data folders keep their profiles apart, so they never meet: a game the
// developer has open does not stop a test's copy, nor one test run another's.
TEST(SingleInstance, TheChannelBelongsToOneDataFolder) {
  std::string first, second;
  {
    EngineEnv env;
    first = appInstanceChannel(kGameId);
    EXPECT_EQ(appInstanceChannel(kGameId), first);
    EXPECT_NE(appInstanceChannel("00000000-0000-0000-0000-000000000000"), first);
  }
  {
    EngineEnv env;
    second = appInstanceChannel(kGameId);
  }
  EXPECT_NE(first, second);
}

TEST(SingleInstance, AMissingIdentifierChecksNothing) {
  appResetState();
  EXPECT_FALSE(appCheckSingleInstance(nullptr));
  EXPECT_FALSE(appCheckSingleInstance(""));
  EXPECT_FALSE(sysInstanceListening());
}

// ---- appMain in this process ----

std::vector<std::string> g_calls;

GameRoutines Recording() {
  GameRoutines game;
  game.init = [] { g_calls.push_back("init"); };
  game.frame = [] {
    g_calls.push_back("frame");
    return 1;
  };
  game.done = [] { g_calls.push_back("done"); };
  game.onActivate = [](int32_t code, int32_t, int32_t) {
    g_calls.push_back("activate " + std::to_string(code));
    return 0;
  };
  return game;
}

class AppMain : public ::testing::Test {
 protected:
  // An identifier of this test's own: tests run side by side and would find each other.
  static std::string Id() {
    return std::string("app-main-test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  void SetUp() override {
    g_calls.clear();
    appResetState();
    appResetInput();
    logInstallSink();
  }
  void TearDown() override {
    appResetState();
    logRemoveSink();
  }
  EngineEnv env_;
};

TEST_F(AppMain, RunsTheGameRoutinesAroundTheLoop) {
  env_.WriteProgramFile("game.ini", "[main]\r\nname=KQ Main Test\r\nxs=200\r\nys=100\r\n");
  EXPECT_EQ(appMain(Recording(), Id().c_str()), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"activate 5", "init", "frame", "done"}));
  EXPECT_FALSE(sysWindowExists());
  EXPECT_FALSE(sysInstanceListening());
}

// The game's load runs on a helper thread while the window is made, and has ended before the game's
// next routine; the language is chosen by then.
std::thread::id g_mainThread;
std::string g_loadLanguage;

TEST_F(AppMain, TheGamesLoadRunsBesideTheWindowsMakingBeforeTheOtherRoutines) {
  env_.WriteProgramFile("game.ini", "[main]\r\nname=KQ Main Test\r\nxs=200\r\nys=100\r\nLanguageTest=de\r\n");
  g_mainThread = std::this_thread::get_id();
  GameRoutines game = Recording();
  game.load = [] {
    g_calls.push_back(std::this_thread::get_id() == g_mainThread ? "load on the main thread" : "load");
    g_loadLanguage = locGetCurrentLanguage();
  };
  EXPECT_EQ(appMain(game, Id().c_str()), 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"load", "activate 5", "init", "frame", "done"}));
  EXPECT_EQ(g_loadLanguage, "de");
  appResetSettings();  // the language too
}

TEST_F(AppMain, AGameIniWithoutANameEndsWithAFailureBeforeTheGameStarts) {
  env_.WriteProgramFile("game.ini", "[main]\r\nlog=0\r\n");
  testing_support::LogCapture log;
  EXPECT_EQ(appMain(Recording(), Id().c_str()), 1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(log.Contains("names no game ([main] name)"));
  EXPECT_FALSE(sysInstanceListening());
}

// Where the game fails, and with what: the routines that ran, and the one log line.
std::vector<int32_t> g_slots;  // handle-table slots a failing start-up took (freed by its done)

TEST_F(AppMain, AFailureOfTheGameEndsTheProgramWithAFailureAfterItsShutDown) {
  env_.WriteProgramFile("game.ini", "[main]\r\nname=KQ Main Test\r\nxs=200\r\nys=100\r\n");
  const struct {
    const char* what;
    void (*change)(GameRoutines&);
    std::vector<std::string> calls;
    const char* line;
  } cases[] = {
      {"init throws",
       [](GameRoutines& g) {
         g.init = [] {
           g_calls.push_back("init");
           ThrowGameError("cannot read %s", "data\\settings\\metadata.bin");
         };
       },
       {"activate 5", "init", "done"},
       "app: error: the game cannot go on (start-up): cannot read data\\settings\\metadata.bin"},
      {"init runs out of memory",
       [](GameRoutines& g) {
         g.init = [] {
           g_calls.push_back("init");
           throw std::bad_alloc();
         };
       },
       {"activate 5", "init", "done"},
       "app: error: the game cannot go on (start-up): out of memory"},
      {"init fills the handle table",
       [](GameRoutines& g) {
         g.init = [] {
           g_calls.push_back("init");
           for (;;) g_slots.push_back(HandleTable::Allocate(8));
         };
         g.done = [] {
           g_calls.push_back("done");
           for (int32_t slot : g_slots) HandleTable::ReleaseRaw(slot);
           g_slots.clear();
         };
       },
       {"activate 5", "init", "done"},
       "app: error: the game cannot go on (start-up): handle table: all"},
      {"a frame throws",
       [](GameRoutines& g) {
         g.frame = [] {
           g_calls.push_back("frame");
           ThrowGameError("a level file is broken");
           return 0;
         };
       },
       {"activate 5", "init", "frame", "done"},
       "app: error: the game cannot go on (frame): a level file is broken"},
      {"done throws",
       [](GameRoutines& g) {
         g.done = [] {
           g_calls.push_back("done");
           ThrowGameError("the profiles cannot be saved");
         };
       },
       {"activate 5", "init", "frame", "done"},
       "app: error: the game cannot go on (shut-down): the profiles cannot be saved"},
      {"the load throws",
       [](GameRoutines& g) {
         g.load = [] {
           g_calls.push_back("load");
           ThrowGameError("cannot read %s", "data\\animations.xml");
         };
       },
       {"load", "done"},
       "app: error: the game cannot go on (start-up): cannot read data\\animations.xml"},
      {"the activation throws",
       [](GameRoutines& g) {
         g.onActivate = [](int32_t code, int32_t, int32_t) -> int {
           g_calls.push_back("activate " + std::to_string(code));
           ThrowGameError("no");
         };
       },
       {"activate 5", "done"},
       "app: error: the game cannot go on (start-up): no"},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    appResetState();
    appResetSettings();
    GameRoutines game = Recording();
    c.change(game);
    testing_support::LogCapture log;
    EXPECT_EQ(appMain(game, Id().c_str()), 1) << c.what;
    EXPECT_EQ(g_calls, c.calls) << c.what;
    EXPECT_TRUE(log.Contains(c.line)) << c.what;
    EXPECT_FALSE(sysWindowExists()) << c.what << ": the engine was shut down";
    EXPECT_FALSE(sysInstanceListening()) << c.what;
  }
}

TEST_F(AppMain, EndsWithAFailureWhenTheWindowCannotBeMade) {
  testing_support::ScopedEnv noDisplay("SDL_VIDEODRIVER", "no-such-driver");
  env_.WriteProgramFile("game.ini", "[main]\r\nname=KQ Main Test\r\n");
  EXPECT_EQ(appMain(Recording(), Id().c_str()), 1);
  EXPECT_TRUE(g_calls.empty());
  // What a load made beside it is freed by the game's done.
  GameRoutines game = Recording();
  game.load = [] { g_calls.push_back("load"); };
  appResetState();
  EXPECT_EQ(appMain(game, Id().c_str()), 1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"load", "done"}));
}

}  // namespace
