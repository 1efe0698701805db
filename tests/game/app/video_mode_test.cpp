// The game's display mode on the recording device: the mode table, the graphics started in it,
// and full-screen requests (the first at once, later ones at the next frame followed by the
// game's display-mode callback).
#include "game/app/video_mode.h"

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/gfx_window_testing.h"
#include "engine/platform/sys_time_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/app/screen_test_support.h"
#include "tests/support/gfx_test_support.h"

namespace {

using Game::gAppState;

// Runs the display-mode code on a recording backend that reports a chosen desktop size, then reads
// the result back from the graphics and from g_wideMode and g_wideOffset. A test picks the desktop
// before the graphics start. The derived fixture adds a game with a screen and a fake clock, so
// that requests can go through SetFullScreen and GameFrame.
class VideoMode : public ::testing::Test {
 protected:
  void SetUp() override { gfxSetMainWindow(&window_); }
  void TearDown() override {
    // The graphics end first, while the backend and the window they were started with are still
    // registered. The wide-mode globals are reset by hand so that the next test starts from the
    // narrow mode.
    grDone(false);
    gfx::SetSystemFactory(nullptr);
    gfxSetMainWindow(nullptr);
    g_wideMode = g_wideOffset = 0;
  }
  void UseDesktop(int width, int height) {
    gfx::RecordingConfig cfg;
    cfg.desktop = gfx::DisplayMode{static_cast<uint32_t>(width), static_cast<uint32_t>(height), 60, gfx::FMT_X8R8G8B8};
    gfx::UseRecordingBackend(cfg);
  }
  // Height and depth are the same in every mode; only the width varies. The full-screen flag
  // starts at -1 so that a value left unwritten matches neither 0 nor 1.
  static void ExpectMode(int width, int fullScreen) {
    int w = 0, h = 0, depth = 0, fs = -1;
    grGetVideoMode(&w, &h, &depth, &fs);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(fs, fullScreen);
  }
  gfx_test::FakeWindow window_;
};

TEST_F(VideoMode, IsWideOnlyInFullScreenOnADesktopWiderThanThreeToTwo) {
  struct Case {
    const char* what;
    bool fullScreen;
    int desktopWidth, desktopHeight;
    int width;
  };
  // Half the height of 768 times the desktop's aspect ratio is rounded and then doubled, so the
  // width is even: 683 gives 1366 and 614 gives 1228. A 2560 x 1080 desktop would come to 1820 and
  // is held at 1366. Exactly 3:2 still counts as narrow, and a height of 0 gives 1024.
  const Case cases[] = {
      {"16:9: 384 x 1.778 = 682.67 rounds to 683", true, 1920, 1080, 1366},
      {"16:10: 614.4 rounds to 614", true, 1920, 1200, 1228},
      {"1366 x 768", true, 1366, 768, 1366},
      {"21:9 is capped", true, 2560, 1080, 1366},
      {"3:2 exactly", true, 1440, 960, 1024},
      {"4:3", true, 1024, 768, 1024},
      {"5:4", true, 1280, 1024, 1024},
      {"windowed", false, 1920, 1080, 1024},
      {"no desktop height", true, 1920, 0, 1024},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Game::ChooseDisplayWidth(c.fullScreen, c.desktopWidth, c.desktopHeight), c.width) << c.what;
  }

  struct Applied {
    int desktopWidth, desktopHeight;
    bool fullScreen;
    int width, offset;
  };
  // The offset is half of what the mode has beyond 1024: (1366 - 1024) / 2 = 171 and (1228 - 1024)
  // / 2 = 102.
  const Applied applied[] = {{1920, 1080, true, 1366, 171}, {1920, 1200, true, 1228, 102}, {1920, 1080, false, 1024, 0}};
  for (const Applied& a : applied) {
    UseDesktop(a.desktopWidth, a.desktopHeight);
    Game::ApplyVideoMode(a.fullScreen);
    ExpectMode(a.width, a.fullScreen ? 1 : 0);
    EXPECT_EQ(g_wideMode, a.width > 1024 ? 1 : 0) << a.width;
    EXPECT_EQ(g_wideOffset, a.offset) << a.width;
    // Ends the graphics so that the next pass starts them afresh on its own desktop.
    grDone(false);
  }
}

TEST_F(VideoMode, GraphicsThatDoNotStartFailTheGamesStart) {
  gfx::RecordingConfig cfg;
  cfg.caps.textureCaps = 0;  // a card without what the engine needs
  gfx::UseRecordingBackend(cfg);
  window_.focus = false;
  EXPECT_THROW(Game::ApplyVideoMode(false), GameError);
  EXPECT_EQ(g_wideMode, 0);
}

class FullScreenRequests : public VideoMode {
 protected:
  void SetUp() override {
    VideoMode::SetUp();
    sysFakeClockEnable(5000);
    *gAppState = Game::AppState{};
    // Only chooses the desktop; no graphics are started here, which leaves that to a test's first
    // SetFullScreen.
    UseDesktop(1920, 1080);
    game = Create<Game::Game>();
    Game::gGame = game.Get();
    game->currentScreen = Create<Game::GameScreen>();
    Game::ResetAppState();
  }
  void TearDown() override {
    // gGame is a plain pointer into the object that the handle owns, so it is cleared before the
    // handle lets go.
    Game::gGame = nullptr;
    game = nullptr;
    *gAppState = Game::AppState{};
    sysFakeClockDisable();
    VideoMode::TearDown();
  }

  testing_support::EngineEnv env;
  Handle<Game::Game> game;
  std::vector<std::string> log;
};

TEST_F(FullScreenRequests, TheFirstAppliesAtOnceLaterOnesAtTheNextFrameThenTheGameIsTold) {
  Handle<screen_test::Probe> placed = Create<screen_test::Probe>(&log, nullptr, "placed");
  game->currentScreen->AddObject(placed);
  game->currentPlayer = Game::Player::Create();
  game->currentPlayer->name = WString(u"Ann");
  game->players.Append(game->currentPlayer);

  Game::SetFullScreen(true);
  ExpectMode(1366, 1);
  EXPECT_EQ(g_wideOffset, 171);
  // Drops whatever the first request logged, so that the comparison below sees the second request
  // alone.
  log.clear();

  // With the graphics running, the request only sets modeChangePending; the mode stays at 1366 and
  // no object is told until GameFrame carries it out.
  Game::SetFullScreen(false);
  ExpectMode(1366, 1);
  EXPECT_TRUE(gAppState->modeChangePending);
  EXPECT_TRUE(log.empty());
  Game::GameFrame();
  ExpectMode(1024, 0);
  EXPECT_FALSE(gAppState->modeChangePending);
  EXPECT_EQ(g_wideOffset, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"placed ApplyPlacement"}));
  EXPECT_FALSE(game->currentPlayer->fullScreen) << "the profile keeps the mode";

  // A second game shares no player objects with the first, so finding a current player here shows
  // that the profile reached the disk.
  Handle<Game::Game> reloaded = Create<Game::Game>();
  reloaded->LoadPlayers();
  ASSERT_TRUE(reloaded->currentPlayer);
  EXPECT_FALSE(reloaded->currentPlayer->fullScreen) << "and is saved";
}

}  // namespace
