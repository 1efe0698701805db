// What the level tells the objects on it before they order work: whether its stock pays a row's
// costs of a kind, and whether the player is choosing something to demolish.
#include <gtest/gtest.h>

#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/app/objects_info.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using Game::CostKind;

using LevelAffordTest = GameHarness;

TEST_F(LevelAffordTest, TheStockPaysARowWhenEveryCounterHoldsItsCostOfThatKind) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  ASSERT_NE(level, nullptr);
  Game::LevelServices& services = *level;
  // Level -3 starts with wood 20 and food 10, no stone, no silver.
  struct Case {
    const char* name;
    int32_t food, wood, stone, silver;
    bool pays;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0, true},         {"all the food and wood", 10, 20, 0, 0, true},
      {"one food too many", 11, 0, 0, 0, false}, {"one wood too many", 0, 21, 0, 0, false},
      {"a stone", 0, 0, 1, 0, false},        {"a silver", 0, 0, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same amounts in each kind's columns; the other kinds' columns ask for more than there is.
    Game::ObjectInfo work, demolition, collect;
    work.foodCost = c.food, work.woodCost = c.wood, work.stoneCost = c.stone, work.silverCost = c.silver;
    demolition.demolitionFoodCost = c.food, demolition.demolitionWoodCost = c.wood;
    demolition.demolitionStoneCost = c.stone, demolition.demolitionSilverCost = c.silver;
    collect.foodCollectCost = c.food, collect.woodCollectCost = c.wood;
    collect.stoneCollectCost = c.stone, collect.silverCollectCost = c.silver;
    work.demolitionWoodCost = work.woodCollectCost = 99;
    demolition.woodCost = demolition.woodCollectCost = 99;
    collect.woodCost = collect.demolitionWoodCost = 99;
    EXPECT_EQ(services.CanAfford(&work, CostKind::Work), c.pays);
    EXPECT_EQ(services.CanAfford(&demolition, CostKind::Demolition), c.pays);
    EXPECT_EQ(services.CanAfford(&collect, CostKind::Collect), c.pays);
    EXPECT_FALSE(services.CanAfford(&work, CostKind::DruidJob)) << "people only";
  }
  EXPECT_FALSE(services.CanAfford(nullptr, CostKind::Work));
  // The amount counts, not the number shown: a payment shows at once.
  Game::ObjectInfo paid;
  paid.woodProfit = 5;
  level->AddResources(paid);
  Game::ObjectInfo wood25;
  wood25.woodCost = 25;
  EXPECT_TRUE(services.CanAfford(&wood25, CostKind::Work));
}

TEST_F(LevelAffordTest, TheLevelIsInDemolitionModeWhileTheHudsSwitchIsOn) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3)));
  Game::Level* level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
  ASSERT_NE(level, nullptr);
  auto* hud = dynamic_cast<Game::GUI*>(level->gui.Get());
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(level->DemolitionMode());
  hud->demolitionMode = true;
  EXPECT_TRUE(level->DemolitionMode());
}

}  // namespace
