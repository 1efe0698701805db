// Game::CaveMagicTree on the sample's first level with a druid: the two casts and their goals in
// order, the second cast waiting for its goal's prerequisites, the flames, the crown and the
// revive sound, and a tree without its goal or without a hut.
#include "game/objects/cave_magic_tree.h"

#include <gtest/gtest.h>

#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::CaveMagicTree;
using Game::GoalKind;
using Game::ObjectKind;
using Game::ResourceKind;

class CaveMagicTreeTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    // Each cast costs 5 food, which takes the stock from 100 to 95 and then 90 in the checks
    // below.
    SetRow(ObjectKind::CaveMagicTree, {.food = 5});
  }
  void TearDown() override {
    // The fixture's members live on after TearDown, so the goal handles are let go here, before
    // the base class takes the level down.
    fireOut = restored = nullptr;
    ObjectsLevel::TearDown();
  }

  Handle<CaveMagicTree> PlaceTree() {
    auto& kind = MakeTemplate<Game::CaveMagicTreeEditor>({.enterPoints = {{-60, 0, 2}}, .name = "Objects\\TestTree"});
    Handle<CaveMagicTree> tree = Place<CaveMagicTree>(kind, 600, 380);
    // The first step settles the flames and whether the tree takes clicks, both of which the tests
    // read right away.
    Tick();
    return tree;
  }
  // Presses the tree and waits for its stage to rise. The stage is read before the press, so the
  // same helper serves both casts, and a cast that never completes gives false.
  bool Cast(CaveMagicTree& tree) {
    const int32_t stage = tree.stage;
    tree.OnPress({}, 0);
    return TickUntil([&] { return tree.stage > stage; }) > 0;
  }

  Handle<Game::GoalItem> fireOut, restored;
};

TEST_F(CaveMagicTreeTest, TwoCastsPutTheFireOutThenReviveItCountingTheirGoalsInOrder) {
  fireOut = Goal(GoalKind::RemoveFireCaveMagicTree, 1);
  // The second goal names the first as its prerequisite, so the second cast only opens up after
  // the first has been counted.
  restored = Goal(GoalKind::RestoreCaveMagicTree, 1, {GoalKind::RemoveFireCaveMagicTree});
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<CaveMagicTree> tree = PlaceTree();
  ASSERT_EQ(tree->fires.Count(), CaveMagicTree::kFires);
  EXPECT_TRUE(tree->fires[0]->running) << "burning from the first frame";
  EXPECT_FALSE(tree->fires[0]->items.IsEmpty());
  EXPECT_EQ(tree->fires[0]->ownPlacement.Size, 1.5f) << "the largest first";
  EXPECT_EQ(tree->fires[4]->ownPlacement.Size, 1.0f);
  EXPECT_TRUE(tree->interactive);
  const int32_t revives = Plays("magic_tree_revive_effect");
  const int32_t finishes = Plays("work_finish");

  ASSERT_TRUE(Cast(*tree));
  EXPECT_EQ(fireOut->Progress(), 1);
  EXPECT_EQ(restored->Progress(), 0);
  EXPECT_EQ(tree->fireStrength, 0.0f);
  EXPECT_FALSE(tree->fires[0]->running);
  // After the first cast the tree moves on to the second goal's item, so one tree serves two goals
  // in turn.
  EXPECT_EQ(tree->goalItem.Get(), restored.Get());
  EXPECT_EQ(Plays("magic_tree_revive_effect"), revives);
  EXPECT_EQ(Stock(ResourceKind::Food), 95);

  // Adding the progress does not open the second cast at once, because the prerequisite must first
  // be confirmed. The limit of 600 steps is about 10 s.
  ASSERT_GT(TickUntil([&] { return tree->interactive != 0; }, 600), 0) << "once goal 103's prerequisite is done";
  ASSERT_TRUE(Cast(*tree));
  EXPECT_EQ(restored->Progress(), 1);
  EXPECT_EQ(tree->crownAlpha, 1.0f);
  EXPECT_EQ(Plays("magic_tree_revive_effect"), revives + 1);
  EXPECT_TRUE(tree->sunshine->running) << "the sunshine runs on";
  EXPECT_FALSE(tree->fires[0]->running) << "never lit again";
  EXPECT_EQ(Stock(ResourceKind::Food), 90);
  EXPECT_EQ(Plays("work_finish"), finishes);
  Tick(5);
  EXPECT_FALSE(tree->interactive);
  EXPECT_FALSE(tree->acceptsInput);
}

TEST_F(CaveMagicTreeTest, TheSecondCastWaitsForItsGoalsPrerequisites) {
  fireOut = Goal(GoalKind::RemoveFireCaveMagicTree, 1);
  // The second goal also needs LightFire, which no part of this test advances, so the stage must
  // stay at 1.
  restored = Goal(GoalKind::RestoreCaveMagicTree, 1, {GoalKind::RemoveFireCaveMagicTree, GoalKind::LightFire});
  Goal(GoalKind::LightFire, 1);
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<CaveMagicTree> tree = PlaceTree();
  ASSERT_TRUE(Cast(*tree));
  // As many steps as the other test allows for the second cast to open, so a tree that is still
  // closed is not merely early.
  Tick(600);
  EXPECT_TRUE(fireOut->IsCompleted());
  EXPECT_FALSE(tree->interactive);
  EXPECT_FALSE(tree->acceptsInput);
  EXPECT_EQ(tree->stage, 1);
}

TEST_F(CaveMagicTreeTest, WithoutItsGoalItNeverTakesAClickAndWithoutAHutTheCastIsRefused) {
  // This tree is placed before any goal exists and so finds none. The later one is placed after
  // the goal, which is the only difference that makes it clickable.
  const Handle<CaveMagicTree> bare = PlaceTree();
  EXPECT_FALSE(bare->goalItem);
  Tick(10);
  EXPECT_FALSE(bare->interactive);
  EXPECT_FALSE(bare->acceptsInput);

  fireOut = Goal(GoalKind::RemoveFireCaveMagicTree, 1);
  const Handle<CaveMagicTree> tree = PlaceTree();
  ASSERT_TRUE(tree->interactive);
  tree->OnPress({}, 0);
  Tick();
  // The refused press starts no work and takes no food: the stock is still the full 100.
  EXPECT_LT(tree->workProgress, 0.0f) << "no druid hut on the level";
  EXPECT_EQ(Stock(ResourceKind::Food), 100);
}

}  // namespace
