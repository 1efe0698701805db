/*
 * Runs the engine's start-up and shutdown on a headless display and checks what they leave behind.
 * A test writes game.ini, and sometimes a stored profile, then starts the window and looks at the
 * window, the application state, the log and the profile that shutdown saves. The fake services
 * and callbacks report through variables at file level, which the fixture clears before each test.
 * Application state and settings outlive a single start, so a test that starts again must first
 * shut down, reset both and remove whatever profile or folder would colour the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_services_testing.h"
#include "engine/app/input_testing.h"
#include "engine/app/log.h"
#include "engine/app/message_loop.h"
#include "engine/app/settings_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state_testing.h"
#include "engine/platform/sys_window.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::ReadFile;

// The fakes and callbacks capture nothing, so what they see is recorded here and the tests read it
// back.
std::vector<std::string> g_languages;
std::vector<int> g_activations;
bool g_graphicsStarted = false;
bool g_soundStarted = false;

// Holds the fake services and the start-up helper. Tests that call appShutdown themselves have it
// called again by TearDown, so shutdown has to tolerate a second call.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    appResetState();
    appResetInput();
    g_languages.clear();
    g_activations.clear();
    g_graphicsStarted = g_soundStarted = false;
    // Taking the current table and replacing three entries leaves the other services as they were.
    AppServices services = appServices();
    services.locSetLanguage = [](const char* code) { g_languages.emplace_back(code); };
    services.grIsInited = [] { return g_graphicsStarted; };
    services.sndIsInited = [] { return g_soundStarted; };
    appSetServices(services);
    logInstallSink();  // first, so that a LogCapture made later stays in place during start-up
  }
  // Shutdown comes first because it still asks the fake services whether graphics and sound are
  // running, and its messages still need the log sink, which goes last.
  void TearDown() override {
    appShutdown();
    appResetState();
    appResetServices();
    logRemoveSink();
  }

  // Writes game.ini (and profgame.ini when given) and runs the start-up.
  AppCreateResult Start(const std::string& gameIni, const std::string& profile = "") {
    env_.WriteProgramFile("game.ini", gameIni);
    // The folder KQ_Test belongs to the name "KQ Test" in game.ini. An empty profile argument
    // writes nothing, so a profile saved by an earlier start in the same test would still be read.
    if (!profile.empty()) env_.Write("xdg-data/KQ_Test/profgame.ini", profile);
    return appCreateWindow([](int32_t, int32_t, int32_t) {},
                           [](int32_t code, int32_t, int32_t) {
                             // Keeps just the first argument of the callback, which the tests
                             // compare as a list to see both the value and the number of calls.
                             g_activations.push_back(code);
                             return 0;
                           });
  }

  std::string Profile() const { return ReadFile(env_.roaming() + "/KQ_Test/profgame.ini"); }

  // As a member it outlives TearDown, so the folders still exist when the last appShutdown writes
  // there.
  EngineEnv env_;
};

// A position of -1 or one at or beyond the screen edge is replaced by the centred one, here (1024
// - 640) / 2 = 192 and (768 - 480) / 2 = 144. y=768 is the first row below the screen, so it
// counts as outside. Missing keys give 0, 0, which is on the screen and stays.
TEST_F(Shell, AWindowOffTheScreenIsCentred) {
  // The headless display is 1024 x 768.
  const struct {
    const char* keys;
    int x, y;
  } cases[] = {
      {"x=-1\r\ny=-1\r\n", (1024 - 640) / 2, (768 - 480) / 2},
      {"x=5000\r\ny=768\r\n", (1024 - 640) / 2, (768 - 480) / 2},
      {"", 0, 0},
      {"x=12\r\ny=34\r\n", 12, 34},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Start(std::string("[main]\r\nname=KQ Test\r\nxs=640\r\nys=480\r\n") + c.keys), AppCreateResult::Ok);
    // No case expects -9, so a query that left its outputs untouched would show up as a failure.
    int x = -9, y = -9, w = 0, h = 0;
    sysGetWindowPosition(&x, &y);
    sysGetClientSize(&w, &h);
    EXPECT_EQ(x, c.x) << c.keys;
    EXPECT_EQ(y, c.y) << c.keys;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(sysGetWindowTitle(), "KQ Test");
    EXPECT_FALSE(sysWindowVisible()) << "the graphics show the window";
    // Start-up calls the activation callback once, with 5. The list is cleared afterwards so that
    // the next case counts from nothing.
    EXPECT_EQ(g_activations, std::vector<int>{5});
    g_activations.clear();
    appShutdown();
    appResetState();
    appResetSettings();
    // Shutdown has just saved this case's placement, and profile values win over game.ini, so a
    // profile left here would decide the next case.
    std::filesystem::remove(env_.roaming() + "/KQ_Test/profgame.ini");
  }
}

// A size larger than the screen is cut to 1024 x 768, while zero or a negative number gives way to
// 640 x 480. The extreme values are the limits of a 32-bit int, where careless arithmetic would
// overflow. The third case also has its position replaced, and the centring uses the corrected
// size: 192, 144.
TEST_F(Shell, AWindowSizeThatCannotBeUsedIsFittedToTheScreen) {
  // The headless display is 1024 x 768; game.ini asks for 640 x 480.
  const struct {
    const char* profile;
    int w, h, x, y;
  } cases[] = {
      {"xs=2147483647\r\nys=2147483647\r\n", 1024, 768, 0, 0},
      {"xs=0\r\nys=-480\r\n", 640, 480, 0, 0},
      {"xs=-2147483648\r\nys=0\r\nx=2147483647\r\ny=-2147483648\r\n", 640, 480, 192, 144},
      {"xs=800\r\nys=600\r\nx=5\r\ny=6\r\n", 800, 600, 5, 6},
  };
  for (const auto& c : cases) {
    LogCapture log;
    ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\nxs=640\r\nys=480\r\n", std::string("[main]\r\n") + c.profile),
              AppCreateResult::Ok)
        << c.profile;
    int x = -9, y = -9, w = 0, h = 0;
    sysGetWindowPosition(&x, &y);
    sysGetClientSize(&w, &h);
    EXPECT_EQ(w, c.w) << c.profile;
    EXPECT_EQ(h, c.h) << c.profile;
    EXPECT_EQ(x, c.x) << c.profile;
    EXPECT_EQ(y, c.y) << c.profile;
    // The profile is written during shutdown, so it is read after this call. It must hold the
    // corrected numbers, not those the case began with.
    appShutdown();
    EXPECT_NE(Profile().find("xs=" + std::to_string(c.w) + "\r\nys=" + std::to_string(c.h)), std::string::npos)
        << "the next start finds a size it can use: " << Profile();
    appResetState();
    appResetSettings();
    std::filesystem::remove(env_.roaming() + "/KQ_Test/profgame.ini");
  }
}

// A language from the settings is taken when [SupportedLanguages] lists it; otherwise the result
// is "en". LanguageTest overrides both, even when its value is not in the list, as the last case
// shows with fr against a list of de.
TEST_F(Shell, TheLanguageComesFromTheSettingsTheSupportedListAndTheLanguageTest) {
  const struct {
    const char* ini;
    const char* language;
  } cases[] = {
      {"[main]\r\nname=KQ Test\r\nlanguage=de\r\n", "en"},
      {"[main]\r\nname=KQ Test\r\nlanguage=de\r\n[SupportedLanguages]\r\nde=de\r\n", "de"},
      {"[main]\r\nname=KQ Test\r\nlanguage=de\r\nLanguageTest=fr\r\n", "fr"},
      {"[main]\r\nname=KQ Test\r\nlanguage=de\r\nLanguageTest=fr\r\n[SupportedLanguages]\r\nde=de\r\n", "fr"},
  };
  for (const auto& c : cases) {
    g_languages.clear();
    ASSERT_EQ(Start(c.ini), AppCreateResult::Ok);
    // Comparing the whole list also proves that the language is set exactly once per start.
    EXPECT_EQ(g_languages, std::vector<std::string>{c.language}) << c.ini;
    appShutdown();
    appResetState();
    appResetSettings();
  }
}

TEST_F(Shell, ThePlacementIsWrittenToTheProfileAtExit) {
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\nxs=640\r\nys=480\r\nx=10\r\ny=20\r\nAlwaysActive=0\r\n",
                  "[main]\r\nAlwaysActive=1\r\n"),
            AppCreateResult::Ok);
  EXPECT_FALSE(appState().alwaysActive) << "AlwaysActive is read from game.ini alone";
  sysSetWindowPosition(30, 40);  // the player moves the window, then closes it
  // The close message is queued before the loop begins, so the loop finds it and ends. The window
  // is gone by the time of appShutdown, so the saved position has to come from before it was
  // destroyed.
  sysPostMessage(wm::kClose, 0, 0);
  appMessageLoop([] { return 0; });
  EXPECT_FALSE(sysWindowExists());
  appShutdown();
  // The key already in the profile keeps its place and value, though game.ini said 0. The
  // placement keys follow it, and the file gains a UTF-8 byte order mark.
  EXPECT_EQ(Profile(), "\xEF\xBB\xBF[main]\r\nAlwaysActive=1\r\nFullScreen=0\r\nx=30\r\ny=40\r\nxs=640\r\nys=480\r\n");
}

// The line "[]" opens no section, so x=30 after it still belongs to [main].
TEST_F(Shell, AProfileWithABrokenHeaderKeepsEveryKeyThroughAStartAndASave) {
  const std::string profile = "[main]\r\nlanguage=de\r\n[]\r\nx=30\r\n[engine]\r\nSimulateMultitouch=1\r\n";
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\nxs=640\r\nys=480\r\n[SupportedLanguages]\r\nde=de\r\n", profile),
            AppCreateResult::Ok);
  EXPECT_EQ(appState().x, 30) << "read after the broken line";
  EXPECT_EQ(appState().touchMode, 1);
  EXPECT_EQ(g_languages, std::vector<std::string>{"de"});
  appShutdown();
  // The save drops the broken line and adds the missing keys at the end of [main], ahead of
  // [engine]. The original text survives byte for byte in the .bak file.
  EXPECT_EQ(Profile(),
            "\xEF\xBB\xBF[main]\r\nlanguage=de\r\nx=30\r\nFullScreen=0\r\ny=0\r\nxs=640\r\nys=480\r\n"
            "[engine]\r\nSimulateMultitouch=1\r\n");
  EXPECT_EQ(ReadFile(env_.roaming() + "/KQ_Test/profgame.ini.bak"), profile);
}

TEST_F(Shell, AStartEmptiesItsTemporaryFolderButNeverFollowsALinkOutOfIt) {
  const std::string temp = env_.local() + "/KQ_Test/org.kqengine.runtime.temp";
  env_.Write("xdg-state/KQ_Test/org.kqengine.runtime.temp/old.log", "last run");
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\n"), AppCreateResult::Ok);
  EXPECT_FALSE(std::filesystem::exists(temp + "/old.log"));
  appShutdown();
  appResetState();
  appResetSettings();

  // The temporary folder made a link to a folder of the player's: nothing there is deleted.
  std::filesystem::remove_all(temp);
  env_.Write("documents/letter.txt", "dear");
  std::filesystem::create_symlink(env_.root() + "/documents", temp);
  LogCapture log;
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\n"), AppCreateResult::Ok);
  EXPECT_EQ(ReadFile(env_.root() + "/documents/letter.txt"), "dear");
  EXPECT_TRUE(log.Contains("is a link"));
}

// The window is moved to 0, 0 while in full screen, yet the profile keeps 7, 9, so a later
// windowed start still has its old place.
TEST_F(Shell, InFullScreenThePositionIsWrittenUnchanged) {
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\nxs=1024\r\nys=768\r\nx=7\r\ny=9\r\nFullScreen=1\r\n"), AppCreateResult::Ok);
  EXPECT_TRUE(appIsFullScreen());
  EXPECT_TRUE(sysWindowFullScreenStyle());
  sysSetWindowPosition(0, 0);
  sysPostMessage(wm::kClose, 0, 0);
  appMessageLoop([] { return 0; });
  appShutdown();
  EXPECT_EQ(Profile(), "\xEF\xBB\xBF[main]\r\nFullScreen=1\r\nx=7\r\ny=9\r\nxs=1024\r\nys=768\r\n");
}

TEST_F(Shell, GraphicsOrSoundLeftRunningAreReported) {
  ASSERT_EQ(Start("[main]\r\nname=KQ Test\r\n"), AppCreateResult::Ok);
  // Set after start-up, so that shutdown finds both still running when it asks the fake services.
  g_graphicsStarted = g_soundStarted = true;
  LogCapture log;
  appShutdown();
  EXPECT_TRUE(log.Contains("Program must deinited sound with sndDone()"));
  EXPECT_TRUE(log.Contains("Program inited graphics with grInit()"));
}

TEST_F(Shell, AGameIniThatNamesNoGameStopsTheStartBeforeAnythingIsMadeOrDeleted) {
  // Per-game folders have the game's name in their path. With an empty name that part would vanish
  // and the path would be this very folder, whose contents a start would then empty.
  env_.Write("xdg-state/org.kqengine.runtime.temp/keep.txt", "a file of the bare XDG folder");
  const struct {
    const char* what;
    const char* gameIni;  // nullptr: no file
    const char* says;
  } cases[] = {
      {"missing", nullptr, "game.ini\" is missing, empty or cannot be read"},
      {"empty", "", "game.ini\" is missing, empty or cannot be read"},
      {"a folder", nullptr, "game.ini\" is missing, empty or cannot be read"},
      {"without [main]", "[other]\r\nname=KQ Test\r\n", "names no game ([main] name)"},
      {"with an empty name", "[main]\r\nname=\r\nxs=640\r\n", "names no game ([main] name)"},
  };
  for (const auto& c : cases) {
    // remove_all also copes with the case before having made game.ini a folder.
    std::filesystem::remove_all(env_.program() + "/game.ini");
    if (c.gameIni) env_.WriteProgramFile("game.ini", c.gameIni);
    const bool folder = std::string(c.what) == "a folder";
    if (folder) std::filesystem::create_directories(env_.program() + "/game.ini");
    LogCapture log;
    // Called directly because Start would write a game.ini, which two of the cases must not have.
    EXPECT_EQ(appCreateWindow(nullptr, nullptr), AppCreateResult::NoGame) << c.what;
    EXPECT_TRUE(log.Contains(std::string("app: error: The game cannot start: \"") + env_.program() + "/game.ini")) << c.what;
    EXPECT_TRUE(log.Contains(c.says)) << c.what;
    EXPECT_FALSE(sysWindowExists());
    appShutdown();
    appResetState();
    appResetSettings();
    std::vector<std::string> made;
    for (const auto& e : std::filesystem::recursive_directory_iterator(env_.root())) {
      made.push_back(e.path().lexically_relative(env_.root()).string());
    }
    // Directory iteration has no fixed order, so the list is sorted. The optional entry below goes
    // in at index 1, between "program" and "xdg-state", which keeps the expected list sorted too.
    std::sort(made.begin(), made.end());
    std::vector<std::string> expected = {"program", "xdg-state", "xdg-state/org.kqengine.runtime.temp",
                                         "xdg-state/org.kqengine.runtime.temp/keep.txt"};
    if (c.gameIni || folder) expected.insert(expected.begin() + 1, "program/game.ini");
    EXPECT_EQ(made, expected) << c.what << ": no folder made, nothing deleted";
  }
}

TEST_F(Shell, AWindowThatCannotBeMadeFailsTheStartUp) {
  // SDL cannot start its video with a driver name it does not know, so window creation fails. The
  // variable is put back at the end of the test.
  testing_support::ScopedEnv noDisplay("SDL_VIDEODRIVER", "no-such-driver");
  LogCapture log;
  EXPECT_EQ(Start("[main]\r\nname=KQ Test\r\n"), AppCreateResult::NoWindow);
  EXPECT_TRUE(log.Contains("Window not created"));
  EXPECT_TRUE(g_activations.empty());
  appShutdown();
  EXPECT_EQ(Profile(), "") << "no placement is stored for a window that never was";
}

}  // namespace
