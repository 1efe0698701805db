// Game::FireStone on the sample's first level with its real workers and a druid: the cast that
// cools it, the heating up of a stone left lying, the cooling timer while a pick is ordered and
// after it is withdrawn, the pick and carry that pays, counts and frees the road, and the variants.
#include "game/objects/fire_stone.h"

#include <gtest/gtest.h>

#include "game/app/expirience_manager.h"
#include "game/level/goal_item.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::FireStone;
using Game::ObjectKind;
using Game::ResourceKind;

class FireStoneTest : public objects_test::ObjectsLevel {
 protected:
  // Fills both rows before a test places a stone. The fired row costs 5 food, and its timeUpdate
  // of 2 s is how long a cooled stone stays cool. The cooled row costs 3 food and yields 10 stone.
  // The tests start from 100 food.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    SetRow(ObjectKind::FiredLavaStone0, {.time = 1.0f, .food = 5}).timeUpdate = 2.0f;
    SetRow(ObjectKind::LavaStone0, {.time = 0.5f, .food = 3, .stoneProfit = 10});
    goal = Goal(Game::GoalKind::RemoveFireStone, 2);
  }
  void TearDown() override {
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // The stone blocks the one cell of list 0 while it lies, and list 1 is empty, so removing it
  // lowers the level's count by one. The closing tick lets the level run once before a test reads
  // the stone.
  Handle<FireStone> PlaceStone(int32_t variant, int32_t x = 500, int32_t y = 380) {
    auto& kind = MakeTemplate<Game::FireStoneEditor>(
        {.enterPoints = {{-40, 0, 2}}, .blocked = {{{0, 0}}, {}}, .name = "Objects\\TestStone", .variant = variant});
    Handle<FireStone> stone = Place<FireStone>(kind, x, y);
    Tick();
    return stone;
  }
  // Orders the druid's work and waits for the stage to change; false when the stone has not cooled
  // within the wait. A druid's hut must be placed first.
  bool Cast(FireStone& stone) {
    stone.OnPress({}, 0);
    return TickUntil([&] { return stone.stage == FireStone::kCooled; }) > 0;
  }
  int32_t Experience() const { return Game::gGame->experience->levelTotal; }

  Handle<Game::GoalItem> goal;
};

TEST_F(FireStoneTest, ADruidCoolsItAndLeftLyingItHeatsUpAgainAndNeedsANewPaidCast) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<FireStone> stone = PlaceStone(0);
  EXPECT_TRUE(stone->druidJob);
  EXPECT_EQ(stone->infoKey, String("fired lava stone 0 info"));
  const int32_t experience = Experience();

  ASSERT_TRUE(Cast(*stone));
  EXPECT_EQ(Stock(ResourceKind::Food), 95);
  EXPECT_FALSE(stone->druidJob);
  EXPECT_TRUE(stone->interactive);
  EXPECT_EQ(stone->infoKey, String("lava stone 0 info"));
  EXPECT_EQ(stone->objectInfo, &stone->cooledInfo);
  EXPECT_EQ(goal->Progress(), 0) << "the cast counts nothing";
  EXPECT_EQ(Experience(), experience) << "and gives no experience";

  const int32_t ticks = TickUntil([&] { return stone->stage == FireStone::kFired; });
  // Ticks times the step length gives seconds, here the 2 s timeUpdate of the fired row.
  EXPECT_NEAR(static_cast<float>(ticks) * people_test::kStep, 2.0f, 0.05f);
  EXPECT_TRUE(stone->druidJob);
  EXPECT_EQ(stone->infoKey, String("fired lava stone 0 info"));
  ASSERT_TRUE(Cast(*stone));
  EXPECT_EQ(Stock(ResourceKind::Food), 90) << "the fired row paid again";
}

TEST_F(FireStoneTest, AnOrderedPickHoldsTheCoolingTimerAWithdrawalLetsItRunAndThePickPaysCountsAndFreesTheRoad) {
  ASSERT_TRUE(DruidHutAt(400, 560));
  const Handle<FireStone> stone = PlaceStone(0, 700, 200);  // far from the door: the walk takes a while
  const int32_t blocked = BlockedCells();
  ASSERT_TRUE(Cast(*stone));
  // Lets the timer run down a little, so that the held value differs from a freshly started one.
  Tick(10);
  stone->OnPress({}, 0);
  // workProgress is negative with nothing ordered, exactly 0 while the worker is on the way and
  // positive once the work runs.
  ASSERT_EQ(stone->workProgress, 0.0f) << "the pick is ordered";
  EXPECT_EQ(Stock(ResourceKind::Food), 92);
  const float held = stone->coolingTimer;
  Tick(20);
  EXPECT_EQ(stone->coolingTimer, held) << "stands while the pick is ordered";
  stone->OnPress({}, -1);
  ASSERT_LT(stone->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Food), 95) << "given back";
  Tick(20);
  // The timer counts down: 20 ticks take 20 step lengths off the held value, with no restart at 2
  // s.
  EXPECT_NEAR(stone->coolingTimer, held - 20 * people_test::kStep, 1e-3f) << "runs on from where it stood";

  const int32_t experience = Experience();
  stone->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return stone->stage == FireStone::kRemoved; }), 0);
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(Experience(), experience + Game::gGame->experience->PointsOf(FireStone::kExperience));
  EXPECT_EQ(BlockedCells(), blocked - 1);
  EXPECT_FALSE(stone->blocksWay);
  // The stone is picked before the profit reaches the stock, so this is a second wait: 100 plus
  // the row's 10.
  ASSERT_GT(TickUntil([&] { return Stock(ResourceKind::Stone) == 110; }), 0) << "the cooled row's profit";
  EXPECT_FALSE(OnTheLevel(*stone)) << "removed once picked";
}

TEST_F(FireStoneTest, TheSecondStoneHasItsOwnRowsAndAnUnknownVariantIsRefused) {
  SetRow(ObjectKind::FiredLavaStone1, {.food = 8});
  const Handle<FireStone> big = PlaceStone(1);
  EXPECT_EQ(big->firedInfo.foodCost, 8);
  EXPECT_EQ(big->cooledKey, String("lava stone 1 info"));
  // Making the template with variant 5 is accepted; the error comes when the object is placed from
  // it.
  auto& odd = MakeTemplate<Game::FireStoneEditor>({.name = "Objects\\OddStone", .variant = 5});
  EXPECT_THROW(Place<FireStone>(odd, 300, 300), GameError);
}

TEST_F(FireStoneTest, WithoutADruidHutTheCastIsRefusedAndNothingPaid) {
  const Handle<FireStone> stone = PlaceStone(0);
  stone->OnPress({}, 0);
  Tick();
  EXPECT_LT(stone->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Food), 100);
}

}  // namespace
