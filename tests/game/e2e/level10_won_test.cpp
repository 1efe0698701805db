// Level 10 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 10, the sheep meadow, on the fake clock at 17 ms steps, from a profile
// that has level 10 open. The campaign's scripted player presses every empty trough it can, and a
// sheep eating at one (the first at once, the next once the first pen has dropped its silver),
// until the level is won with three stars. On the way: a filled trough draws a sheep that eats
// there, the worker's catch ("farm_sheep") carries it into a pen and counts the goal, and the penned
// sheep drops a token.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_time.h"
#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/sheep_plant.h"
#include "game/objects/treasure.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Level10WonTest : public campaign::CampaignPlayer {};

TEST_F(Level10WonTest, FilledTroughsDrawTheSheepAndTwoCaughtIntoThePensWinThreeStars) {
  Game::Level* level = BootLevelOpen(10);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  const std::vector<Game::SheepFeeder*> feeders = game_test::ObjectsOn<Game::SheepFeeder>(*level);
  const std::vector<Game::SheepPlant*> pens = game_test::ObjectsOn<Game::SheepPlant>(*level);
  ASSERT_EQ(feeders.size(), 2u);
  ASSERT_EQ(pens.size(), 2u);
  Handle<Game::GoalItem> goal = Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::GetSheep);
  ASSERT_TRUE(goal);

  const int32_t catches = game_test::Plays("farm_sheep");
  bool ateAtAFilledTrough = false, tokenSeen = false, countedOnPenning = false;
  int32_t peak = 0;
  WatchSteps([&] {
    const std::vector<Game::Sheep*> herd = game_test::ObjectsOn<Game::Sheep>(*level);
    for (const Game::Sheep* sheep : herd) {
      ateAtAFilledTrough = ateAtAFilledTrough || (sheep->state == Game::Sheep::kEating && sheep->feeder &&
                                                  sheep->feeder->filled);
    }
    if (goal->Progress() > peak) {
      peak = goal->Progress();
      for (const Game::Sheep* sheep : herd) countedOnPenning = countedOnPenning || sheep->state == Game::Sheep::kPenned;
    }
    tokenSeen = tokenSeen || !game_test::ObjectsOn<Game::TreasureSilver>(*level).empty();
  });
  ASSERT_TRUE(PlayLevel(10, *level));
  const float levelTime = level->levelTime;
  EXPECT_TRUE(ateAtAFilledTrough);
  EXPECT_TRUE(countedOnPenning);
  EXPECT_TRUE(tokenSeen) << "the first pen dropped silver";
  EXPECT_GE(game_test::Plays("farm_sheep"), catches + 2);
  EXPECT_TRUE(goal->IsCompleted());

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  goal = nullptr;
  End();
}

}  // namespace
