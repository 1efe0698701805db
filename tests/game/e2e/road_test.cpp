// The road on the sample campaign: the game started on the whole sample tree opens with both logos
// and the start screen, whose full bar and a key lead to the main menu; a first player goes from
// start-up over the world map, the first comic and the briefing into level -3; and level -3 is shown,
// with nothing left out and no error on the way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/player.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/map.h"
#include "game/frontend/start_screen.h"
#include "game/gui/commix.h"
#include "presentation/resource_caches.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::DrawLog;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::IsEmpty;

using RoadTest = GameHarness;

TEST_F(RoadTest, TheSampleGameReachesLevelMinus3AndShowsItsGround) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Step(3);
  const Handle<Game::GameScreen> screen = Game::gGame->currentScreen;
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->kind, Game::ScreenKind::Level);
  EXPECT_EQ(Game::gGame->levelScreen, screen);
  ASSERT_NE(screen->AsLevel(), nullptr);
  EXPECT_EQ(screen->AsLevel()->LevelNumber(), -3);

  const std::vector<DrawLog::Quad>& quads = Draws().Quads();
  ASSERT_FALSE(quads.empty());
  EXPECT_EQ(quads.front().image, "data\\images\\levels\\level_-3\\ground_00.png");
  EXPECT_THAT(LogErrors(), IsEmpty());
  const std::vector<std::string> lines = LogLines();
  EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("factory: ") && line.find("has no class yet") != std::string::npos;
  })) << "every object the sample places has its class";
}

// The game's first screens as the player meets them, drawn from the sample's pictures, each one
// texture (the batch draws nothing of a picture split into parts).
TEST_F(RoadTest, TheSampleGameOpensWithBothLogosThenTheStartScreenAndAKeyLeadsToTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  const auto drew = [this](const char* picture) {
    return std::any_of(Draws().Quads().begin(), Draws().Quads().end(),
                       [&](const DrawLog::Quad& q) { return q.image == picture; });
  };
  bool maker = false, publisher = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        maker = maker || drew("data\\logo\\tovalin.jpg");
        publisher = publisher || (maker && drew("data\\logo\\publisher.jpg"));
        return Game::gGame->currentScreen->kind == Game::ScreenKind::Start && Game::gGame->fade < 0.0f;
      },
      700, "the start screen"));
  EXPECT_TRUE(maker);
  EXPECT_TRUE(publisher) << "after the maker's";
  const auto screen = Handle<Game::StartScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(screen);
  Step();
  EXPECT_TRUE(drew("data\\images\\startscreen\\background_00.png")) << "the picture";
  EXPECT_TRUE(drew("data\\images\\gui_00.png")) << "the crest";
  EXPECT_TRUE(drew("data\\images\\startscreen\\start_screen_bar\\start_screen_bar_00.png")) << "the bar";
  EXPECT_TRUE(drew("data\\fonts\\condara18bold.png")) << "its label";
  for (const DrawLog::Quad& q : Draws().Quads()) {
    ASSERT_TRUE(q.picture);
    EXPECT_TRUE(q.picture->powerOfTwo) << q.image;
  }

  ASSERT_TRUE(RunUntil([&] { return screen->bar->Progress >= 1.0f; }, 300, "a full bar"));
  // The pages of the sets the sample has, in the order of their bases, each kept by the game.
  ASSERT_GE(screen->pageNames.Count(), 4);
  EXPECT_EQ(screen->pageNames[0], "data\\images\\skarnd_00.png");
  EXPECT_EQ(screen->pageNames[1], "data\\images\\druid_00.png");
  EXPECT_EQ(screen->pageNames[2], "data\\images\\gui_00.png");
  EXPECT_EQ(screen->pageNames[screen->pageNames.Count() - 1], "data\\images\\objects_00.png");
  ASSERT_EQ(Game::gGame->preloadedImages.Count(), screen->pageNames.Count());
  for (int32_t i = 0; i < screen->pageNames.Count(); ++i) {
    EXPECT_EQ(Game::gGame->preloadedImages[i].Get(), GetImage(screen->pageNames[i]).Get()) << i;
  }
  Key(' ');
  ASSERT_TRUE(RunUntil([] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu; }, 60,
                       "the main menu"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The whole road of a first run, as a new player goes: from start-up over the logos and the start
// screen to the main menu, the first profile and its mode, play, the world map with level -3
// chosen, its start, the first story comic skipped, the briefing and a key once its bar is full,
// into level -3.
TEST_F(RoadTest, AFirstPlayerGoesFromStartUpOverTheMapTheFirstComicAndTheBriefingIntoLevelMinus3) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample()));
  ASSERT_TRUE(RunToFullStartScreen());
  Key(' ');
  ASSERT_TRUE(RunUntil(
      [] { return Game::gGame->currentScreen->kind == Game::ScreenKind::MainMenu && Game::gGame->fade < 0.0f; },
      120, "the main menu"));
  const auto clickOn = [this](const Game::GameObject& object) {
    const int x = static_cast<int>(object.x + object.width / 2), y = static_cast<int>(object.y + object.height / 2);
    Move(x, y);
    Step();
    Click(x, y);
  };
  const auto reach = [this](Game::ScreenKind kind, const char* what) {
    return RunUntil([&] { return Game::gGame->currentScreen->kind == kind && Game::gGame->fade < 0.0f; }, 120, what);
  };
  Step();  // the first-profile dialog opens, its name box taking the keys
  Type(u"Ann");
  Key(13);
  ASSERT_TRUE(Game::gGame->currentPlayer);
  EXPECT_EQ(Game::gGame->currentPlayer->name, u"Ann");
  const Handle<Game::ModeDialog> modes = Game::gGame->mainMenu->modeDialog;
  ASSERT_TRUE(modes && modes->Opened) << "the mode is asked next";
  Key(13);  // OK: the normal mode
  Step();  // play is enabled by the menu's update, and takes the pointer from the next one
  clickOn(*Game::gGame->mainMenu->playButton);

  ASSERT_TRUE(reach(Game::ScreenKind::Map, "the world map"));
  const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->selectedLevel, -3);
  clickOn(*map->startButton);

  ASSERT_TRUE(reach(Game::ScreenKind::Comic, "the first comic"));
  const auto comic = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(comic);
  clickOn(*comic->skipButton);

  ASSERT_TRUE(reach(Game::ScreenKind::Briefing, "the briefing"));
  const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
  ASSERT_TRUE(briefing);
  EXPECT_EQ(briefing->level, -3);
  ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 300, "a full bar"));
  Key(' ');
  EXPECT_EQ(Game::gGame->pendingScreen, 97);

  ASSERT_TRUE(reach(Game::ScreenKind::Level, "level -3"));
  ASSERT_NE(Game::gGame->currentScreen->AsLevel(), nullptr);
  EXPECT_EQ(Game::gGame->currentScreen->AsLevel()->LevelNumber(), -3);
  EXPECT_EQ(Game::gGame->currentPlayer->GetCurrentStats()->comicsUnlocked.At(0), 1);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
