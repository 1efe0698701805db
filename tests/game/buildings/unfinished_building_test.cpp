// A construction withdrawn half way (as the blizzard withdraws one), for every class of building a
// lot takes, bought and placed as the shop does: the building stands unfinished, and a press
// resumes its construction for its Work cost, refused while the stock cannot pay it, never
// collecting or upgrading instead, until it stands whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/app/goal_kind.h"
#include "game/buildings/druid_hut.h"
#include "game/buildings/food_factory.h"
#include "game/buildings/house.h"
#include "game/buildings/stone_factory.h"
#include "game/buildings/wood_factory.h"
#include "tests/game/buildings/build_place_level.h"

namespace {

using Game::ResourceAmounts;
using Game::ResourceKind;

constexpr ResourceKind kKinds[] = {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone,
                                   ResourceKind::Silver};

class UnfinishedBuildingTest : public lots_test::LotLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LotLevel::SetUp());
    QuietHomeAndFullStock();
    Resident();
    Resident();  // three workers: the largest crew of a construction
    // The level's wood goal dropped: met by the stock, it would end the level.
    Game::LevelInfo& info = Game::gGame->levelsInfo.levels[level->levelIndex];
    info.goals.At(static_cast<int32_t>(Game::GoalKind::Wood)).target = 0;
  }
  void SetEvery(int32_t amount) {
    for (const ResourceKind kind : kKinds) SetStock(kind, amount);
  }
  ResourceAmounts Stocks() const {
    return {Stock(ResourceKind::Food), Stock(ResourceKind::Wood), Stock(ResourceKind::Stone),
            Stock(ResourceKind::Silver)};
  }
  int32_t Lowest() const {
    const ResourceAmounts s = Stocks();
    return std::min({s.food, s.wood, s.stone, s.silver});
  }
  void ExpectStocks(const ResourceAmounts& expected) const {
    const ResourceAmounts s = Stocks();
    EXPECT_EQ(s.food, expected.food);
    EXPECT_EQ(s.wood, expected.wood);
    EXPECT_EQ(s.stone, expected.stone);
    EXPECT_EQ(s.silver, expected.silver);
  }
  bool EveryoneHome() const {
    for (const Handle<Game::Worker>& worker : home->residents) {
      if (worker->outside || worker->busy) return false;
    }
    return true;
  }
  // A press as the screen hands it on: only to a building that takes input now.
  static bool Press(Game::MapObject& building) {
    if (!building.acceptsInput) return false;
    building.OnPress({}, 0);
    return true;
  }
};

TEST_F(UnfinishedBuildingTest, APressOnAHalfBuiltBuildingOfAnyClassPaysItsWorkCostAndFinishesIt) {
  const struct Case {
    const char* name;
    std::function<Handle<Game::BuildingObject>()> make;
  } cases[] = {
      {"house1", [] { return Game::House::Make(0); }},
      {"house6", [] { return Game::House::Make(5); }},
      {"farm", [] { return Game::FoodFactory::Make(); }},
      {"improved farm", [] { return Game::FoodFactory2::Make(); }},
      {"sawmill", [] { return Game::WoodFactory::Make(); }},
      {"stone pit", [] { return Game::StoneFactory::Make(); }},
      {"druid hut", [] { return Game::DruidHut::Make(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetEvery(100);
    const Handle<Game::BuildPlace> lot = Lot({600, 300});
    const Handle<Game::BuildingObject> building = c.make();
    ASSERT_TRUE(lot->PlaceBuilding(building));
    const ResourceAmounts cost = building->objectInfo->Cost(Game::CostKind::Work);
    ASSERT_GT(cost.wood, 0);

    // The job goes out and the building is partly up when it is withdrawn: its cost comes back.
    ASSERT_GT(TickUntil([&] { return Jobs().inProgress.Count() == 1; }), 0);
    building->buildProgress = 0.4f;
    building->CancelWork();
    ASSERT_EQ(building->workProgress, -1.0f);
    ASSERT_EQ(building->removeRequested, 0);
    ASSERT_EQ(building->broken, 0);
    ExpectStocks({100, 100, 100, 100});
    ASSERT_GT(TickUntil([&] { return EveryoneHome(); }), 0);

    // With nothing in stock the press is refused and takes nothing.
    SetEvery(0);
    Tick(2);
    Press(*building);
    EXPECT_EQ(building->workProgress, -1.0f);
    EXPECT_TRUE(Jobs().queue.IsEmpty());
    ExpectStocks({0, 0, 0, 0});

    // With enough it pays the Work cost once, and the construction runs to its end.
    SetEvery(100);
    Tick(2);
    ASSERT_TRUE(Press(*building)) << "an unfinished building takes the press";
    EXPECT_EQ(building->workProgress, 0.0f);
    const ResourceAmounts left{100 - cost.food, 100 - cost.wood, 100 - cost.stone, 100 - cost.silver};
    ExpectStocks(left);
    int32_t lowest = Lowest();
    EXPECT_GT(TickUntil([&] {
      lowest = std::min(lowest, Lowest());
      return building->buildProgress == 1.0f && building->workProgress < 0.0f;
    }), 0);
    EXPECT_GE(lowest, 0);
    ExpectStocks(left);  // nothing collected, nothing paid twice
    if (const auto* hut = dynamic_cast<const Game::DruidHut*>(building.Get())) {
      EXPECT_TRUE(hut->druid) << "the finished hut has its druid";
    }

    ASSERT_GT(TickUntil([&] { return EveryoneHome(); }), 0);
    level->RemoveObject(building);
    level->RemoveObject(lot);
  }
}

}  // namespace
