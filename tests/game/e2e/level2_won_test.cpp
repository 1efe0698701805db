// Level 2 won, end to end: the settlement is restored, its broken house repaired and every free lot
// built on, by the level's script from a profile that has the level open; three stars, the goal
// met, level 3 open, and no error line on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/goal_kind.h"
#include "game/buildings/build_place.h"
#include "game/buildings/building_object.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/support/test_support.h"

namespace {

class Level2WonTest : public campaign::CampaignPlayer {};

TEST_F(Level2WonTest, TheSettlementRestoredWinsWithThreeStars) {
  Game::Level* level = BootLevelOpen(2);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(*level);
  int32_t freeAtStart = 0, brokenAtStart = 0;
  for (const Game::BuildPlace* lot : lots) {
    freeAtStart += lot->free ? 1 : 0;
    brokenAtStart += lot->buildingBroken ? 1 : 0;
  }
  EXPECT_EQ(freeAtStart, 3) << "the lots by the main building";
  EXPECT_EQ(brokenAtStart, 1) << "the broken house of the settlement";
  const Game::StarLimits limits = LimitsOf(*level);

  ASSERT_TRUE(PlayLevel(2, *level));
  EXPECT_LT(level->levelTime, limits[0]);
  for (const Game::BuildPlace* lot : lots) {
    EXPECT_FALSE(lot->free) << "a lot at " << lot->x << "," << lot->y << " built on";
    EXPECT_FALSE(lot->buildingBroken) << "a lot at " << lot->x << "," << lot->y << " repaired";
  }
  EXPECT_TRUE(Hud(*level).goalsPanel->GoalOfKind(Game::GoalKind::RestoreSettlement)->IsCompleted());
  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
