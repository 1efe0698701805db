// The sample's level 3, a night by the lake, played from its start: the darkness, the two
// lightnings of its weather striking on time, the lilies on the lake and the keep wall's two holes,
// whose repair by the level's worker, once the camp fire below the wall lights them, wins the level
// with three stars.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/buildings/keep_wall_hole.h"
#include "game/effects/shadow_map.h"
#include "game/level/level.h"
#include "game/effects/lightning.h"
#include "game/level/lily.h"
#include "tests/game/e2e/campaign/campaign_player.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {


class NightLevelTest : public campaign::CampaignPlayer {
 protected:
  void SetUp() override {
    level = BootLevelOpen(3);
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

TEST_F(NightLevelTest, MendingBothHolesByTheCampFiresLightWinsTheLevelWithThreeStars) {
  const std::vector<Game::KeepWallHole*> holes = On<Game::KeepWallHole>();
  ASSERT_EQ(holes.size(), 2u);
  // In the dark the pointer does not reach the holes: a press on one orders nothing.
  Step(30);
  ClickOn(*holes[0]);
  Step();
  EXPECT_LT(holes[0]->workProgress, 0.0f) << "a hole out of the light";
  const Game::StarLimits limits = LimitsOf(*level);
  ASSERT_TRUE(PlayLevel(3, *level));
  for (const Game::KeepWallHole* hole : holes) EXPECT_EQ(hole->repairProgress, 1.0f);
  EXPECT_LT(level->levelTime, limits[0]);
  Game::LevelCompletedDialog* dialog = ResultDialog(*level);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->stars, 3);
  EXPECT_TRUE(LogErrors().empty());
}

}  // namespace
