// The sample's winter level 4 and cave level 18 played from their start by clicks: the blizzard
// freezes the house until the camp fire beside it is lit, the druid cools the two lava stones and
// the workers carry them off, which wins level 4; the druid puts the magic tree's fire out and
// revives it, which wins level 18. Nothing is logged as an error on the way.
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
#include "game/objects/blizzard_warmth.h"
#include "game/objects/cave_magic_tree.h"
#include "game/objects/fire.h"
#include "game/objects/fire_stone.h"
#include "tests/game/harness/sample_level.h"
#include "tests/game/harness/screen_probes.h"

namespace {


class FireLevelsTest : public game_test::SampleLevelHarness {
 protected:
  // A click on the middle of the object, once it takes one.
  bool ClickOn(Game::MapObject& object, const char* what) {
    if (!RunUntil([&] { return object.acceptsInput && object.affordable && object.enoughPeople; }, 1200, what)) {
      return false;
    }
    const int x = static_cast<int>(object.x + object.width / 2.0f);
    const int y = static_cast<int>(object.y + object.height / 2.0f);
    Move(x, y);
    Click(x, y);
    return object.workProgress == 0.0f;
  }
  int32_t Progress(Game::GoalKind kind) const { return Game::GoalsPanel::OfLevel()->GoalOfKind(kind)->Progress(); }
};

TEST_F(FireLevelsTest, WinterLevelFourTheFireSavesTheHouseFromTheBlizzardAndTheLavaStonesAreCarriedOff) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(4));
  ASSERT_NE(dynamic_cast<Game::Blizzard*>(level->shadowMap.Get()), nullptr);
  EXPECT_EQ(On<Game::BlizzardWarmth>().size(), 1u);
  const std::vector<Game::Fire*> fires = On<Game::Fire>();
  const std::vector<Game::FireStone*> stones = On<Game::FireStone>();
  const std::vector<Game::House*> houses = On<Game::House>();
  ASSERT_EQ(fires.size(), 1u);
  ASSERT_EQ(stones.size(), 2u);
  ASSERT_EQ(houses.size(), 1u);
  Game::Fire& fire = *fires[0];
  Game::House& house = *houses[0];
  ASSERT_TRUE(RunUntil([&] { return house.frozen != 0; }, 60, "the house frozen in the blizzard"));

  ASSERT_TRUE(ClickOn(fire, "the fire can be lit"));
  ASSERT_TRUE(RunUntil([&] { return fire.burning && fire.workProgress < 0.0f; }, 3000, "the fire lit"));
  EXPECT_EQ(Progress(Game::GoalKind::LightFire), 1);
  ASSERT_TRUE(RunUntil([&] { return house.frozen == 0; }, 300, "the house warmed"));

  for (Game::FireStone* raw : stones) {
    const Handle<Game::FireStone> stone = Handle<Game::FireStone>::FromIndexCounted(raw->selfIndex);  // kept past its removal
    ASSERT_TRUE(ClickOn(*stone, "the druid can cast on the stone"));
    ASSERT_TRUE(RunUntil([&] { return stone->stage == Game::FireStone::kCooled; }, 3000, "the stone cooled"));
    ASSERT_TRUE(ClickOn(*stone, "the workers can pick the stone"));
    ASSERT_TRUE(RunUntil([&] { return stone->stage == Game::FireStone::kRemoved; }, 3000, "the stone carried off"));
  }
  EXPECT_EQ(Progress(Game::GoalKind::RemoveFireStone), 2);
  EXPECT_TRUE(fire.burning) << "this level keeps a lit fire burning";
  ASSERT_TRUE(RunUntil([&] { return level->won != 0; }, 1200, "the level won"));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(FireLevelsTest, CaveLevelEighteenTheDruidPutsTheMagicTreesFireOutThenRevivesIt) {
  ASSERT_NO_FATAL_FAILURE(BootLevel(18));
  const std::vector<Game::CaveMagicTree*> trees = On<Game::CaveMagicTree>();
  ASSERT_EQ(trees.size(), 1u);
  Game::CaveMagicTree& tree = *trees[0];
  EXPECT_TRUE(On<Game::BlizzardWarmth>().empty()) << "no blizzard, no cold";

  ASSERT_TRUE(ClickOn(tree, "the tree takes the first cast"));
  ASSERT_TRUE(RunUntil([&] { return tree.stage == 1; }, 3000, "the fire put out"));
  EXPECT_EQ(Progress(Game::GoalKind::RemoveFireCaveMagicTree), 1);
  ASSERT_TRUE(ClickOn(tree, "the tree takes the second cast"));
  ASSERT_TRUE(RunUntil([&] { return tree.stage == 2; }, 3000, "the tree revived"));
  EXPECT_EQ(Progress(Game::GoalKind::RestoreCaveMagicTree), 1);
  ASSERT_TRUE(RunUntil([&] { return level->won != 0; }, 1200, "the level won"));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

}  // namespace
