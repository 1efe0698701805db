// The road on the sample campaign: the game started on the whole sample tree reaches level -3 and
// shows it, with nothing left out and no error on the way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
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

}  // namespace
