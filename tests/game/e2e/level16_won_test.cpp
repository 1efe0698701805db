// Level 16 won, end to end: the sample runs headless from the game's own start-up through the
// screen change to level 16, the broken tower, on the fake clock at 17 ms steps, from a profile
// that has level 16 open. The script presses the tower once it can be worked on, until the level
// is won with three stars. On the way the tower rises from its ruin, stands whole, counts its goal
// and takes on its snow.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/players_file.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/level/level_time.h"
#include "game/objects/broken_tower.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;

class Level16WonTest : public campaign::CampaignPlayer {};

TEST_F(Level16WonTest, TheTowerRebuiltFromItsRuinWinsThreeStars) {
  Game::Level* level = BootLevelOpen(16);
  ASSERT_NE(level, nullptr);
  const Game::StarLimits limits = LimitsOf(*level);
  const std::vector<Game::BrokenTower*> towers = game_test::ObjectsOn<Game::BrokenTower>(*level);
  ASSERT_EQ(towers.size(), 1u);
  Game::BrokenTower& tower = *towers[0];

  // Every order the script gives the tower, and how far it had risen halfway through.
  int32_t presses = 0;
  float halfway = -1.0f;
  bool working = false;
  WatchSteps([&] {
    presses += !working && tower.workProgress >= 0.0f ? 1 : 0;
    working = tower.workProgress >= 0.0f;
    if (halfway < 0.0f && tower.repairProgress >= 0.5f) halfway = tower.repairProgress;
  });
  ASSERT_TRUE(PlayLevel(16, *level));
  const float levelTime = level->levelTime;
  EXPECT_EQ(presses, 1);
  EXPECT_GT(halfway, 0.0f) << "it rose while the workers built";
  EXPECT_EQ(tower.repairProgress, 1.0f);
  EXPECT_EQ(tower.variant, 1u) << "it stands and blocks its foot";
  EXPECT_TRUE(Game::GoalsPanel::OfLevel()->GoalOfKind(Game::GoalKind::RepairTower)->IsCompleted());

  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_LT(levelTime, limits[0]);
  EXPECT_GT(tower.snowAlpha, 0.0f) << "the snow settling";
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

}  // namespace
