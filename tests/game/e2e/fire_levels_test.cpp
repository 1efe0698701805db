// The sample's winter level 4 and cave level 18 played from their start by the campaign's scripted
// player: the blizzard freezes the house until the camp fire beside it is lit, the druid cools the
// two lava stones and the workers carry them off, which wins level 4; the druid puts the magic
// tree's fire out and revives it, which wins level 18. Both end with three stars and nothing is
// logged as an error on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/buildings/building_object.h"
#include "game/buildings/house.h"
#include "game/effects/shadow_map.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/objects/blizzard_warmth.h"
#include "game/objects/cave_magic_tree.h"
#include "game/objects/fire.h"
#include "game/objects/fire_stone.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class FireLevelsTest : public campaign::CampaignPlayer {
 protected:
  static int32_t Progress(Game::GoalKind kind) { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->Progress(); }
  // The won level's result dialog gives three stars within the row's first star time.
  void ExpectThreeStars(Game::Level& level) {
    const float levelTime = level.levelTime;
    Game::LevelCompletedDialog* dialog = ResultDialog(level);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stars, 3);
    EXPECT_LT(levelTime, LimitsOf(level)[0]);
  }
};

TEST_F(FireLevelsTest, WinterLevelFourTheFireSavesTheHouseFromTheBlizzardAndTheLavaStonesAreCarriedOff) {
  Game::Level* level = BootLevelOpen(4);
  ASSERT_NE(level, nullptr);
  ASSERT_NE(dynamic_cast<Game::Blizzard*>(level->shadowMap.Get()), nullptr);
  EXPECT_EQ(game_test::ObjectsOn<Game::BlizzardWarmth>(*level).size(), 1u);
  const std::vector<Game::Fire*> fires = game_test::ObjectsOn<Game::Fire>(*level);
  const std::vector<Game::FireStone*> raw = game_test::ObjectsOn<Game::FireStone>(*level);
  const std::vector<Game::House*> houses = game_test::ObjectsOn<Game::House>(*level);
  ASSERT_EQ(fires.size(), 1u);
  ASSERT_EQ(raw.size(), 2u);
  ASSERT_EQ(houses.size(), 1u);
  Game::Fire& fire = *fires[0];
  Game::House& house = *houses[0];
  std::vector<Handle<Game::FireStone>> stones;  // kept past their removal
  for (Game::FireStone* stone : raw) stones.push_back(Handle<Game::FireStone>::FromIndexCounted(stone->selfIndex));

  bool frozenUnlit = false;
  float litAt = -1.0f, warmedAt = -1.0f;
  int32_t lightGoalWhenLit = -1;
  std::vector<bool> cooledFirst(stones.size(), false), removed(stones.size(), false);
  WatchSteps([&] {
    frozenUnlit = frozenUnlit || (house.frozen != 0 && !fire.burning);
    if (litAt < 0.0f && fire.burning && fire.workProgress < 0.0f) {
      litAt = level->levelTime;
      lightGoalWhenLit = Progress(Game::GoalKind::LightFire);
    }
    if (litAt >= 0.0f && warmedAt < 0.0f && house.frozen == 0) warmedAt = level->levelTime;
    for (size_t i = 0; i < stones.size(); ++i) {
      cooledFirst[i] = cooledFirst[i] || (stones[i]->stage == Game::FireStone::kCooled && !removed[i]);
      removed[i] = removed[i] || stones[i]->stage == Game::FireStone::kRemoved;
    }
  });
  ASSERT_TRUE(PlayLevel(4, *level));
  EXPECT_TRUE(frozenUnlit) << "the blizzard froze the house before the fire burned";
  ASSERT_GT(litAt, 0.0f);
  EXPECT_EQ(lightGoalWhenLit, 1) << "lighting counts";
  EXPECT_GE(warmedAt, litAt);
  EXPECT_LT(warmedAt - litAt, 5.0f) << "the fire warms the house soon after";
  EXPECT_EQ(cooledFirst, std::vector<bool>(stones.size(), true)) << "each stone cooled by the druid before its pick";
  EXPECT_EQ(removed, std::vector<bool>(stones.size(), true));
  EXPECT_EQ(Progress(Game::GoalKind::RemoveFireStone), 2);
  EXPECT_TRUE(fire.burning) << "this level keeps a lit fire burning";
  ASSERT_NO_FATAL_FAILURE(ExpectThreeStars(*level));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  stones.clear();
  End();
}

TEST_F(FireLevelsTest, CaveLevelEighteenTheDruidPutsTheMagicTreesFireOutThenRevivesIt) {
  Game::Level* level = BootLevelOpen(18);
  ASSERT_NE(level, nullptr);
  const std::vector<Game::CaveMagicTree*> trees = game_test::ObjectsOn<Game::CaveMagicTree>(*level);
  ASSERT_EQ(trees.size(), 1u);
  Game::CaveMagicTree& tree = *trees[0];
  EXPECT_TRUE(game_test::ObjectsOn<Game::BlizzardWarmth>(*level).empty()) << "no blizzard, no cold";

  int32_t fireOutGoal = -1, restoreGoalWhenOut = -1;
  WatchSteps([&] {
    if (fireOutGoal < 0 && tree.stage >= 1) {
      fireOutGoal = Progress(Game::GoalKind::RemoveFireCaveMagicTree);
      restoreGoalWhenOut = Progress(Game::GoalKind::RestoreCaveMagicTree);
    }
  });
  ASSERT_TRUE(PlayLevel(18, *level));
  EXPECT_EQ(fireOutGoal, 1) << "the fire put out counts";
  EXPECT_EQ(restoreGoalWhenOut, 0) << "the tree is revived by a second cast";
  EXPECT_EQ(tree.stage, 2);
  EXPECT_EQ(Progress(Game::GoalKind::RestoreCaveMagicTree), 1);
  ASSERT_NO_FATAL_FAILURE(ExpectThreeStars(*level));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
  End();
}

}  // namespace
