// The sample's level 3, a night by the lake, played from its start: the darkness, the two
// lightnings of its weather striking on time, the lilies on the lake and the keep wall's two holes,
// whose repair by the level's worker wins the level.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/buildings/keep_wall_hole.h"
#include "game/effects/shadow_map.h"
#include "game/level/level.h"
#include "game/effects/lightning.h"
#include "game/level/lily.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::BootTo;
using game_test::SampleKit;

class NightLevelTest : public game_test::GameHarness {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Level(3)));
    level = Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get();
    ASSERT_NE(level, nullptr);
  }
  template <class T>
  std::vector<T*> On() const {
    return game_test::ObjectsOn<T>(*level);
  }

  Game::ShadowMap* dark() const { return level->shadowMap.Get(); }

  Game::Level* level = nullptr;
};

TEST_F(NightLevelTest, ItsNightHasTwoLightningsLiliesAndTheWallsHoles) {
  EXPECT_EQ(On<Game::Lightning>().size(), 2u);
  const std::vector<Game::Lily*> lilies = On<Game::Lily>();
  ASSERT_EQ(lilies.size(), 5u);
  int flowers = 0;
  for (const Game::Lily* lily : lilies) {
    ASSERT_TRUE(lily->picture);
    flowers += lily->objectTemplate->variant == 1 ? 1 : 0;
  }
  EXPECT_EQ(flowers, 2);
  EXPECT_EQ(On<Game::KeepWallHole>().size(), 2u);
  const std::vector<Game::ShadowMap*> dark = On<Game::ShadowMap>();
  ASSERT_EQ(dark.size(), 1u);
  EXPECT_EQ(dark[0]->mode, 0) << "darkness";
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find("no class yet"), std::string::npos) << line;
  EXPECT_TRUE(LogErrors().empty());
}

TEST_F(NightLevelTest, TheFirstLightningStrikesEightSecondsInAndThunders) {
  const int32_t thunders = game_test::Plays("lightning_strike");
  ASSERT_TRUE(RunUntil([&] {
    for (const Game::Lightning* lightning : On<Game::Lightning>()) {
      if (lightning->flash > 0.0f) return true;
    }
    return false;
  }, 700, "the first flash"));
  const float played = level->levelTime;
  EXPECT_GT(played, 7.5f);
  EXPECT_LT(played, 8.5f);
  // The flash is painted into the darkness's target as a light, and over the view; the darkness is
  // stretched over the view in its blue-less tint.
  Step();
  int flashes = 0, stretches = 0;
  for (const game_test::DrawLog::Quad& q : Draws().Quads()) {
    flashes += q.colour.r == 192 && q.colour.g == 192 && q.colour.b == 255 ? 1 : 0;
    stretches += q.picture && q.picture == dark()->overlay.Get() && q.colour == Color{240, 255, 255, 255} ? 1 : 0;
  }
  EXPECT_EQ(flashes, 2);
  EXPECT_EQ(stretches, 1);
  ASSERT_TRUE(RunUntil([&] { return game_test::Plays("lightning_strike") > thunders; }, 120, "its thunder"));
}

TEST_F(NightLevelTest, MendingBothHolesWinsTheLevel) {
  // In the dark the pointer reaches only what a burning fire lights, and the level's fire is far
  // from the wall: the holes are pressed as a click on them would.
  const std::vector<Game::KeepWallHole*> holes = On<Game::KeepWallHole>();
  ASSERT_EQ(holes.size(), 2u);
  for (Game::KeepWallHole* hole : holes) {
    ASSERT_TRUE(RunUntil([&] { return hole->affordable && hole->enoughPeople && hole->reachable; }, 600,
                         "the hole can be mended"));
    hole->OnPress({}, 0);
    ASSERT_EQ(hole->workProgress, 0.0f) << "ordered";
    ASSERT_TRUE(RunUntil([&] { return hole->repairProgress == 1.0f; }, 3000, "the hole mended"));
  }
  ASSERT_TRUE(RunUntil([&] { return level->won != 0; }, 600, "the level won"));
}

}  // namespace
