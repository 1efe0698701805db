// Game::ParticlesObject over the particle kit, with the sample's effects on its first level: items
// started and stopped, the start delay, old items dying out beside new ones, and a standalone
// object's stay on the screen.
#include "game/effects/particles_object.h"

#include <gtest/gtest.h>

#include "engine/graphics/particle_kit.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "tests/game/harness/game_harness.h"

namespace {

using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;

constexpr float kStep = 0.017f;
constexpr const char* kSparkle = "data\\particles\\collect_resource.pyro";  // one burst, gone within 1.3 s

class ParticlesObjectTest : public GameHarness {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(-3))); }
  static bool OnScreen(const Handle<Game::ParticlesObject>& effect) {
    return Game::gGame->currentScreen->objects.IndexOf(Handle<Game::GameObject>(effect)) >= 0;
  }
  static bool Live(const Game::ParticleItem& item) { return item.effect->emitter->HasParticles(); }
};

TEST_F(ParticlesObjectTest, AnEffectFollowsItsAnchorAndAStartWhileRunningChangesNothing) {
  Handle<Game::ParticlesObject> dust = Game::ParticlesObject::Create("data\\particles\\worker_run.pyro");
  EXPECT_EQ(dust->width, 20.0f);
  EXPECT_FALSE(dust->running);
  dust->anchorX = 300.0f;
  dust->anchorY = 200.0f;
  dust->Start(0.0f);
  dust->Start(2.0f);
  ASSERT_EQ(dust->items.Count(), 1);
  EXPECT_EQ(dust->startDelay, 0.0f);
  ASSERT_NE(dust->items[0].effect->emitter, nullptr) << "the kit made the effect";
  for (int i = 0; i < 20; ++i) dust->Update(kStep);
  EXPECT_EQ(dust->x, 290.0f);
  EXPECT_EQ(dust->y, 190.0f);
  EXPECT_FLOAT_EQ(dust->items[0].time, 20 * kStep);
  EXPECT_EQ(dust->items[0].stopTime, dust->items[0].time) << "emitting while it runs";
  EXPECT_EQ(dust->items[0].effect->x, 300.0f);
  EXPECT_TRUE(Live(dust->items[0]));
  EXPECT_FALSE(OnScreen(dust)) << "an owned effect stays with its owner";
}

TEST_F(ParticlesObjectTest, ANamedPlacementShiftsTheEmissionPointAndAnUnknownNameShiftsNothing) {
  struct Case {
    const char* record;
    float x, y;  // the emission point for the anchor (300, 200)
  };
  // The sample's build dust rises 16 above its anchor.
  for (const Case& c : {Case{"Objects\\BuildDust\\Particles", 300.0f, 184.0f}, Case{"Objects\\NoSuchPlacement", 300.0f, 200.0f}}) {
    Handle<Game::ParticlesObject> dust =
        Game::ParticlesObject::CreateWithRecord(String(kSparkle), String(c.record), false);
    EXPECT_EQ(dust->placement != nullptr, dust->sourcePlacement != nullptr) << c.record;
    dust->anchorX = 300.0f;
    dust->anchorY = 200.0f;
    dust->Start(0.0f);
    dust->Update(kStep);
    EXPECT_EQ(dust->items[0].x, c.x) << c.record;
    EXPECT_EQ(dust->items[0].y, c.y) << c.record;
    EXPECT_EQ(dust->x, c.x - 10.0f) << c.record;
  }
}

TEST_F(ParticlesObjectTest, AStartDelayHoldsTheItemStill) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::Create(kSparkle);
  sparkle->Start(1.5f);
  // 1.5 / 0.017 = 88.2: the delay runs out in update 89, the item moves from update 90.
  for (int i = 0; i < 89; ++i) sparkle->Update(kStep);
  EXPECT_EQ(sparkle->items[0].time, 0.0f);
  EXPECT_FALSE(Live(sparkle->items[0]));
  sparkle->Update(kStep);
  EXPECT_EQ(sparkle->items[0].time, kStep);
  EXPECT_TRUE(Live(sparkle->items[0]));
}

TEST_F(ParticlesObjectTest, AStoppedItemKeepsItsParticlesBesideANewOneUntilTheyAreGone) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::Create(kSparkle);
  sparkle->Start(0.0f);
  for (int i = 0; i < 5; ++i) sparkle->Update(kStep);
  const float stopped = sparkle->items[0].stopTime;
  sparkle->Stop();
  sparkle->Start(0.0f);
  ASSERT_EQ(sparkle->items.Count(), 2);
  sparkle->Update(kStep);
  ASSERT_EQ(sparkle->items.Count(), 2) << "the stopped item still has particles";
  EXPECT_EQ(sparkle->items[0].stopTime, stopped) << "it emits no more";
  EXPECT_GT(sparkle->items[0].time, stopped);

  int32_t updates = 1;
  while (sparkle->items.Count() == 2 && updates < 200) {
    EXPECT_TRUE(Live(sparkle->items[0]));
    sparkle->Update(kStep);
    ++updates;
  }
  ASSERT_EQ(sparkle->items.Count(), 1) << "the old item was dropped once its particles were gone";
  EXPECT_TRUE(sparkle->running);
  EXPECT_EQ(sparkle->items[0].stopTime, sparkle->items[0].time) << "the new one runs on";
}

TEST_F(ParticlesObjectTest, AStandaloneEffectJoinsTheScreenAtStartAndLeavesItOnceItsLastParticleIsGone) {
  Handle<Game::ParticlesObject> sparkle = Game::ParticlesObject::CreateWithFlag(kSparkle, true);
  sparkle->anchorX = 500.0f;
  sparkle->anchorY = 400.0f;
  sparkle->Start(0.0f);
  ASSERT_TRUE(OnScreen(sparkle));
  Step(3);
  sparkle->Stop();
  EXPECT_TRUE(sparkle->pendingRemoval);
  Step();
  EXPECT_TRUE(OnScreen(sparkle)) << "its particles are still flying";
  ASSERT_TRUE(RunUntil([&] { return sparkle->items.IsEmpty() || !OnScreen(sparkle); }, 200, "the sparkle's end"));
  EXPECT_FALSE(OnScreen(sparkle)) << "taken off in the update that dropped its last item";
  EXPECT_TRUE(sparkle->items.IsEmpty());

  // Started again, it comes back.
  sparkle->Start(0.0f);
  EXPECT_TRUE(OnScreen(sparkle));
  EXPECT_FALSE(sparkle->pendingRemoval);
}

}  // namespace
