// Game::Blizzard and the cold it brings, on the sample's first level: the puffs' emission, the
// overlay's clouds and lights and the material its draw leaves, and the buildings that freeze (and
// lose their ordered work) when no fire warms them.
#include "game/effects/shadow_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "game/objects/blizzard_warmth.h"
#include "game/objects/fire.h"
#include "presentation/material.h"
#include "presentation/quad_batcher.h"
#include "tests/game/objects/objects_level.h"

namespace {

using Game::Blizzard;
using Game::BlizzardWarmth;
using Game::Fire;
using Game::ResourceKind;

class BlizzardTest : public objects_test::ObjectsLevel {
 protected:
  // The range is set on the placed record, not on the template, and must be there before Place
  // builds the fire from that record.
  Handle<Fire> LitFire(int32_t x, int32_t y, float range) {
    auto& kind = MakeTemplate<Game::FireEditor>({.name = "Objects\\TestFire", .variant = Fire::kLitFire});
    Game::GameObjectEditor& record = Record(kind, x, y);
    record.range = range;
    return Place<Fire>(record);
  }
};

TEST_F(BlizzardTest, PuffsComeAtFiftyASecondFromTheSecondStepAndNeverAboveAHundred) {
  const Handle<Blizzard> blizzard = Blizzard::Create();
  EXPECT_GT(blizzard->cloudWidth, 0.0f);
  // Fifty puffs a second give 0.85 a step, which is less than one whole puff. The second step
  // brings the budget to 1.7, so one puff appears and 0.7 is carried over.
  blizzard->Update(people_test::kStep);
  EXPECT_EQ(blizzard->clouds.Count(), 0) << "a budget of 0.85";
  blizzard->Update(people_test::kStep);
  EXPECT_EQ(blizzard->clouds.Count(), 1);
  int32_t most = 0;
  // Six hundred steps are about ten seconds, long enough at this rate to reach the limit; the
  // lower bound of 98 below shows that the limit really is approached.
  for (int32_t i = 0; i < 600; ++i) {
    blizzard->Update(people_test::kStep);
    most = std::max(most, blizzard->clouds.Count());
    for (const Game::BlizzardPuff& puff : blizzard->clouds) {
      ASSERT_GE(puff.scale, 3.0f);
      ASSERT_LE(puff.scale, 6.0f);
    }
  }
  EXPECT_LE(most, Blizzard::kMaxPuffs);
  EXPECT_GE(most, Blizzard::kMaxPuffs - 2);

  // A puff below the view is made anew while the budget lasts.
  Game::BlizzardPuff& fallen = blizzard->clouds[0];
  fallen.y = 900.0f;
  fallen.age = 0.0f;
  // With 0.99 carried over, the next step's 0.85 makes 1.84, so the budget surely covers a puff
  // when the fallen one is met.
  blizzard->emissionRemainder = 0.99f;
  blizzard->Update(people_test::kStep);
  EXPECT_LT(blizzard->clouds[0].y, 800.0f);
  EXPECT_LE(blizzard->clouds[0].age, 0.0f + people_test::kStep);
}

TEST_F(BlizzardTest, ItsCloudsAreRedAdditiveTurnedSixtyDegreesAndItsDrawLeavesTheMaterialItFound) {
  const Handle<Blizzard> blizzard = Blizzard::Create();
  // Ten steps bring a budget of 8.5, enough for several clouds to be there when the overlay is
  // drawn.
  for (int32_t i = 0; i < 10; ++i) blizzard->Update(people_test::kStep);
  ASSERT_GT(blizzard->clouds.Count(), 0);
  const size_t before = Draws().Quads().size();
  blizzard->RenderOverlay(*g_quadBatcher);
  ASSERT_GE(Draws().Quads().size(), before + static_cast<size_t>(blizzard->clouds.Count()));
  // The first quad added is taken as a cloud, so this relies on the overlay drawing its clouds
  // before its lights.
  const auto& cloud = Draws().Quads()[before];
  EXPECT_EQ(cloud.colour, Blizzard::kCloudColour);
  EXPECT_EQ(cloud.material, &Game::kAdditiveMaterial);
  EXPECT_NEAR(cloud.angle, -std::numbers::pi_v<float> / 3.0f, 1e-4f);

  // A material other than null is set beforehand; otherwise a draw that simply cleared the
  // material would look the same as one that restored it.
  g_quadBatcher->SetMaterial(&Game::kAdditiveMaterial);
  blizzard->Draw(*g_quadBatcher);
  EXPECT_EQ(g_quadBatcher->material, &Game::kAdditiveMaterial) << "the material in force before";
  EXPECT_EQ(Draws().Quads().back().material, &Game::kShadowMapMaterial);
  g_quadBatcher->SetMaterial(nullptr);
}

TEST_F(BlizzardTest, ABuildingOutOfTheFiresReachFreezesAndLosesItsWorkOnceAndThawsWhenWarmedAgain) {
  EXPECT_TRUE(OnLevel<BlizzardWarmth>().empty()) << "a level without a blizzard has no cold";
  const Handle<Game::GameObject> cold = BlizzardWarmth::Make(*level);
  level->AddObject(cold);
  const Handle<Fire> fire = LitFire(400, 300, 200.0f);  // reach 120
  const float cx = std::trunc(fire->x + fire->width * 0.5f), cy = std::trunc(fire->y + fire->height * 0.5f);
  // At 119 pixels from the fire's centre the corner is one pixel inside the reach of 120. The
  // other building, 125 across and 200 down, is about 236 away and stays cold.
  const Handle<buildings_test::TestBuilding> site = Building(cx + 119.0f, cy);  // its corner just within
  site->row.woodCost = 10;
  site->row.peopelsCost = 1;
  site->row.timeCost = 5.0f;
  const Handle<Game::GameObject> far = Building(cx + 125.0f, cy + 200.0f);
  const Handle<buildings_test::HookWatcher> hooks = Watch(*site);
  Tick();
  EXPECT_FALSE(site->frozen) << "warmed";
  EXPECT_TRUE(Handle<Game::BuildingObject>::DynamicCast(far)->frozen);

  SetStock(ResourceKind::Wood, 50);
  site->OrderConstruction();
  site->buildProgress = 0.4f;
  EXPECT_EQ(Stock(ResourceKind::Wood), 40);
  Tick(5);
  EXPECT_FALSE(site->frozen);
  // Zero progress means ordered but not begun, and a negative value means no order. This is how
  // the check after the fire goes out tells that the work was withdrawn.
  EXPECT_EQ(site->workProgress, 0.0f) << "its work stays ordered";

  fire->SetBurning(false);
  // One step has to do it all: freeze the building, cancel its work, call the hook and return the
  // 10 wood, taking the stock from 40 back to 50.
  Tick();
  EXPECT_TRUE(site->frozen);
  EXPECT_LT(site->workProgress, 0.0f);
  EXPECT_EQ(Stock(ResourceKind::Wood), 50) << "withdrawn with its refund in the same step";
  EXPECT_EQ(hooks->cancelled, 1);
  Tick(10);
  EXPECT_EQ(hooks->cancelled, 1) << "once";

  // Thawing must not cancel anything again, so the hook count stays at 1.
  fire->SetBurning(true);
  Tick();
  EXPECT_FALSE(site->frozen);
  EXPECT_EQ(hooks->cancelled, 1);
}

}  // namespace
