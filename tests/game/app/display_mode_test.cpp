// The display-mode table, and full-screen requests: the first at once, later ones at the next frame
// followed by the game's display-mode callback.

#include "game/app/display_mode.h"

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/video_mode.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/sys_time.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_screen.h"
#include "game/app/player.h"
#include "tests/engine/app/engine_env.h"
#include "tests/game/app/screen_test_support.h"
#include "tests/support/gr_test_support.h"

namespace {

using Game::gAppState;

TEST(DisplayMode, FullScreenOnADesktopWiderThanThreeToTwoWidensTheModeUpTo1366) {
  struct Case {
    const char* what;
    bool fullScreen;
    int desktopWidth, desktopHeight;
    int width, offset;
  };
  // The width follows the desktop's shape at height 768: 1920 by 1200 gives 768 * 1.6 = 1228.8,
  // listed as 1228, and the offset is half the extra, (1228 - 1024) / 2 = 102. Exactly 3:2 stays
  // at 1024, so the limit is strict. A zero height must also end at 1024 instead of being divided
  // by.
  const Case cases[] = {
      {"16:9", true, 1920, 1080, 1366, 171},     {"16:10", true, 1920, 1200, 1228, 102},
      {"21:9 is capped", true, 2560, 1080, 1366, 171}, {"3:2 exactly", true, 1440, 960, 1024, 0},
      {"4:3", true, 1024, 768, 1024, 0},          {"5:4", true, 1280, 1024, 1024, 0},
      {"windowed", false, 1920, 1080, 1024, 0},  {"no desktop height", true, 1920, 0, 1024, 0},
  };
  for (const Case& c : cases) {
    const Game::DisplayMode mode = Game::ChooseDisplayMode(c.fullScreen, c.desktopWidth, c.desktopHeight);
    EXPECT_EQ(mode.width, c.width) << c.what;
    EXPECT_EQ(mode.viewOffsetX, c.offset) << c.what;
    EXPECT_EQ(mode.wide, c.width > 1024) << c.what;
  }
}

class FullScreenRequests : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override {
    RecordingGraphics::SetUp();
    sysFakeClockEnable(5000);
    *gAppState = Game::AppState{};
    // The desktop size has to be in config before the backend takes it; 16:9 is what makes full
    // screen come out 1366 wide.
    config.desktop = gfx::DisplayMode{1920, 1080, 60, gfx::FMT_X8R8G8B8};
    gfx::UseRecordingBackend(config);
    game = Create<Game::Game>();
    Game::gGame = game.Get();
    game->currentScreen = Create<Game::GameScreen>();
    Game::ResetAppState();
  }
  void TearDown() override {
    Game::gGame = nullptr;
    game = nullptr;
    *gAppState = Game::AppState{};
    // These render-layer globals live outside AppState, so resetting that struct does not clear
    // them.
    g_wideMode = g_wideOffset = 0;
    sysFakeClockDisable();
    RecordingGraphics::TearDown();
  }
  static void ExpectMode(int width, int fullScreen) {
    // Starting at -1 keeps an unfilled flag from passing as windowed or full screen.
    int w = 0, h = 0, depth = 0, fs = -1;
    grGetVideoMode(&w, &h, &depth, &fs);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(fs, fullScreen);
  }

  testing_support::EngineEnv env;
  Handle<Game::Game> game;
  std::vector<std::string> log;
};

TEST_F(FullScreenRequests, TheFirstAppliesAtOnceLaterOnesAtTheNextFrameThenTheGameIsTold) {
  Handle<screen_test::Probe> placed = Create<screen_test::Probe>(&log, nullptr, "placed");
  game->currentScreen->AddObject(placed);
  // The player is both current and in the list, so the mode change has a profile to write to and
  // the reload below can find it.
  game->currentPlayer = Game::Player::Create();
  game->currentPlayer->name = WString(u"Ann");
  game->players.Append(game->currentPlayer);

  Game::SetFullScreen(true);
  ExpectMode(1366, 1);
  EXPECT_TRUE(gAppState->wideMode);
  EXPECT_EQ(gAppState->viewOffsetX, 171);
  EXPECT_EQ(g_wideOffset, 171) << "the render layer's offset too";
  // Drops whatever the first switch logged, so the later check sees the second one alone.
  log.clear();

  // This request only marks the change as pending; the mode stays at 1366 until GameFrame applies
  // it and the placed object is told once.
  Game::SetFullScreen(false);
  ExpectMode(1366, 1);
  EXPECT_TRUE(gAppState->modeChangePending);
  EXPECT_TRUE(log.empty());
  Game::GameFrame();
  ExpectMode(1024, 0);
  EXPECT_FALSE(gAppState->modeChangePending);
  EXPECT_FALSE(gAppState->wideMode);
  EXPECT_EQ(gAppState->viewOffsetX, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"placed ApplyPlacement"}));
  EXPECT_FALSE(game->currentPlayer->fullScreen) << "the profile keeps the mode";

  // A second game object loads the players afresh. The test never saves by itself, so a windowed
  // profile here means the mode change stored it.
  Handle<Game::Game> reloaded = Create<Game::Game>();
  reloaded->LoadPlayers();
  ASSERT_TRUE(reloaded->currentPlayer);
  EXPECT_FALSE(reloaded->currentPlayer->fullScreen) << "and is saved";
}

}  // namespace
