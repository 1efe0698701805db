// Game::WallHole and Game::WallHoleLake on the sample's first level with its real job queue and
// workers: two holes of order 1, a lake of order 1 over a building lot and a lake of order 2,
// placed through the factory on templates made here. The look of a repair, the lake that drains
// and frees its cells and its lot, the goal counted by each hole, when a hole takes clicks, and the
// variants the class has no pictures for.
#include "game/objects/wall_hole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actors/level_map.h"
#include "game/buildings/build_place.h"
#include "game/objects/road_woods.h"
#include "game/templates/editor_registry.h"
#include "presentation/map_grid.h"
#include "presentation/quad_batcher.h"
#include "runtime/error.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::ObjectKind;
using objects_test::TemplateShape;

class WallHoleTest : public objects_test::ObjectsLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ObjectsLevel::SetUp());
    UseClass<Game::WallHole, Game::WallHoleEditor>();
    UseClass<Game::WallHoleLake, Game::WallHoleLakeEditor>();
    SetRow(ObjectKind::WallHole, {.time = 1.0f, .wood = 10, .people = 1});
    goal = Goal(Game::GoalKind::WallHole, 2);
    // Level -3's fallen tree covers the lot these tests flood: only the lakes cover it here.
    for (Game::RoadWoods* woods : OnLevel<Game::RoadWoods>()) {
      level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(woods->selfIndex));
    }
    level->RefreshMap();
  }
  void TearDown() override {
    goal = nullptr;
    ObjectsLevel::TearDown();
  }

  // A small hole (variant 1 or 2) of that order at (x, y), blocking the cell below it while open.
  Handle<Game::WallHole> Hole(int32_t x, int32_t y, int32_t order, int32_t variant = 1) {
    auto& kind = MakeTemplate<Game::WallHoleEditor>(
        {.enterPoints = {{-10, 60, 2}}, .blocked = {{{20, 60}}, {}}, .name = "Objects\\WallHole_1", .variant = variant});
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.order = order;
    return Place<Game::WallHole>(record);
  }
  // A lake (variant 1, 160 x 100) of that order at (x, y), blocking the cell at its middle.
  Handle<Game::WallHoleLake> Lake(int32_t x, int32_t y, int32_t order) {
    auto& kind = MakeTemplate<Game::WallHoleLakeEditor>(
        {.blocked = {{{80, 50}}, {}}, .name = "Objects\\WallHoleLake_1", .variant = 1});
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.order = order;
    return Place<Game::WallHoleLake>(record);
  }
  // A building lot at (x, y).
  Handle<Game::BuildPlace> Lot(int32_t x, int32_t y) {
    auto* lotTemplate = Game::GetOrCreateEditor<Game::BuildPlaceEditor>("Objects\\BuildingPlace");
    Handle<Game::BuildPlace> lot = ::Create<Game::BuildPlace>(lotTemplate, &Record(*lotTemplate, x, y));
    level->AddObject(lot);
    level->RegisterObject(lot);
    level->UpdateBuildPlaces();
    return lot;
  }
  bool Blocked(float px, float py) const {
    const GridCellPos cell = MapGrid::PointToCell({static_cast<int32_t>(px), static_cast<int32_t>(py)});
    return (level->levelMap->cellFlags[cell.row * kGridColumns + cell.column] & kCellBlocked) != 0;
  }
  // The alpha bytes of the quads the object draws, in order.
  std::vector<uint8_t> DrawnAlphas(Game::GameObject& object) {
    const size_t before = Draws().Quads().size();
    object.Draw(*g_quadBatcher);
    g_quadBatcher->Flush();
    std::vector<uint8_t> alphas;
    for (size_t i = before; i < Draws().Quads().size(); ++i) alphas.push_back(Draws().Quads()[i].colour.a);
    return alphas;
  }
  bool OnTheScreen(const Game::GameObject& object) const { return OnTheLevel(object); }

  Handle<Game::GoalItem> goal;
};

TEST_F(WallHoleTest, TheWaterDiesAwayInTheFirstHalfOfTheRepairAndTheHoleClosesInTheSecond) {
  Handle<Game::WallHole> hole = Hole(400, 200, 1);
  ASSERT_TRUE(hole);
  EXPECT_EQ(hole->waterEffects.Count(), 4);
  EXPECT_EQ(hole->mirrorEffects, 1) << "the first small hole draws its effects mirrored";
  struct Case {
    float c;
    uint8_t hole, water, effects;
  };
  for (const Case& k : {Case{0.0f, 255, 255, 255}, Case{0.25f, 255, 63, 127}, Case{0.75f, 180, 0, 0},
                        Case{1.0f, 0, 0, 0}}) {
    hole->holeOpacity = hole->waterStrength = 1.0f;
    if (k.c >= 0.5f) hole->ShowRepair(0.25f);  // the water went first
    hole->ShowRepair(k.c);
    EXPECT_EQ(hole->HoleAlpha(), k.hole) << k.c;
    EXPECT_EQ(hole->WaterAlpha(), k.water) << k.c;
    EXPECT_EQ(hole->EffectsAlpha(), k.effects) << k.c;
    // The hole first, then the water; a picture at alpha 0 leaves no quad.
    std::vector<uint8_t> wanted;
    for (const uint8_t alpha : {k.hole, k.water}) {
      if (alpha) wanted.push_back(alpha);
    }
    const std::vector<uint8_t> drawn = DrawnAlphas(*hole);
    EXPECT_EQ(std::vector<uint8_t>(drawn.begin(), drawn.begin() + std::min(drawn.size(), wanted.size())), wanted) << k.c;
  }
  // A fraction outside 0..1 (an action without a duration reports -1) wraps no byte.
  hole->holeOpacity = -0.5f;
  hole->waterStrength = -0.5f;
  EXPECT_EQ(hole->HoleAlpha(), 0);
  EXPECT_EQ(hole->WaterAlpha(), 63) << "strength^2 of -0.5 is a quarter";
  EXPECT_EQ(hole->EffectsAlpha(), 0);
}

TEST_F(WallHoleTest, ARepairedHoleDrainsTheLakesOfItsOrderWhichFreeTheirCellsAndLotAndLeave) {
  Handle<Game::BuildPlace> lot = Lot(620, 420);
  Handle<Game::WallHoleLake> lake1 = Lake(600, 380, 1);
  Handle<Game::WallHoleLake> lake2 = Lake(100, 420, 2);
  Handle<Game::WallHole> first = Hole(400, 200, 1, 1);
  Handle<Game::WallHole> second = Hole(480, 200, 1, 2);
  ASSERT_TRUE(lot && lake1 && lake2 && first && second);
  EXPECT_EQ(lot->available, 0) << "under the flood";
  const auto lakeCell = [&] { return Blocked(lake1->x + 80, lake1->y + 50); };
  const auto waterCell = [&] { return Blocked(first->x + 20, first->y + 60); };
  EXPECT_TRUE(lakeCell());
  EXPECT_TRUE(waterCell()) << "the water of the first hole";
  Tick();
  ASSERT_EQ(first->interactive, 1);

  const int32_t wood = Stock(Game::ResourceKind::Wood);
  const int32_t finishes = Plays("work_finish");
  first->OnPress({}, 0);
  EXPECT_EQ(Stock(Game::ResourceKind::Wood), wood - 10);
  ASSERT_GT(TickUntil([&] { return first->variant == 1; }), 0);
  EXPECT_FALSE(waterCell()) << "planned anew at once";
  EXPECT_EQ(goal->Progress(), 1);
  EXPECT_EQ(Plays("work_finish"), finishes + 1);
  EXPECT_EQ(first->interactive, 0);
  EXPECT_EQ(lake1->flooded, 0) << "drains at once";
  EXPECT_EQ(lake2->flooded, 1) << "another order";
  EXPECT_TRUE(lakeCell()) << "still under water";

  // About 3 s later the lake leaves; the step before it still shows half.
  uint8_t lastAlpha = 0;
  const int32_t ticks = TickUntil([&] {
    if (!OnTheScreen(*lake1)) return true;
    lastAlpha = lake1->LakeAlpha();
    return false;
  });
  EXPECT_NEAR(static_cast<float>(ticks) * people_test::kStep, 3.0f, 0.05f);
  EXPECT_GE(lastAlpha, 127);
  EXPECT_EQ(lake1->variant, 1u);
  EXPECT_FALSE(lakeCell());
  EXPECT_EQ(lot->available, 1) << "the lot the lake covered is free";
  EXPECT_TRUE(OnTheScreen(*lake2));
  EXPECT_EQ(lake2->flooded, 1);

  // The second hole of the order has no lake left to drain, and still counts.
  Tick(2);
  ASSERT_EQ(second->interactive, 1);
  second->OnPress({}, 0);
  ASSERT_GT(TickUntil([&] { return second->variant == 1; }), 0);
  EXPECT_EQ(goal->Progress(), 2);
  EXPECT_EQ(goal->completed, 1);
  EXPECT_EQ(lake2->flooded, 1) << "a lake no hole matches stays";
}

TEST_F(WallHoleTest, AHoleTakesClicksOnlyWhileItsGoalIsOpenAndNoRepairIsOrdered) {
  Goal(Game::GoalKind::ActivateSnakeAltar, 1);
  Goal(Game::GoalKind::WallHole, 2, {Game::GoalKind::ActivateSnakeAltar});
  Handle<Game::WallHole> hole = Hole(400, 200, 1);
  ASSERT_TRUE(hole);
  Tick(2);
  EXPECT_EQ(hole->interactive, 0) << "locked by its prerequisite";
  EXPECT_EQ(hole->acceptsInput, 0);
  Goal(Game::GoalKind::WallHole, 2);
  Tick(2);
  EXPECT_EQ(hole->interactive, 1);
  hole->OnPress({}, 0);
  Tick(2);
  EXPECT_EQ(hole->interactive, 0) << "ordered";
}

TEST_F(WallHoleTest, AVariantWithoutPicturesIsRefusedWhenTheHoleOrLakeIsMade) {
  EXPECT_THROW(Hole(400, 200, 1, 3), GameError);
  auto& lake = MakeTemplate<Game::WallHoleLakeEditor>({.variant = 2});
  EXPECT_THROW(Place<Game::WallHoleLake>(lake, 100, 100), GameError);
}

}  // namespace
