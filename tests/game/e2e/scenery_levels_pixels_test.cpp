// The sample's scenery drawn: level -3's wreck lies in its pool, the brown of its boat where the
// pool's water shows beside it; level 4's birds cross the snowfield over the level's objects.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/bird.h"
#include "game/objects/broken_boat.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class SceneryLevelsPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(SceneryLevelsPixels, LevelMinusThreesWreckLiesInItsPool) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(-3, false));
  const std::vector<Game::BrokenBoat*> wrecks = game_test::ObjectsOn<Game::BrokenBoat>(*level);
  ASSERT_EQ(wrecks.size(), 1u);
  const Game::BrokenBoat& wreck = *wrecks[0];
  StepLevel(30);
  const std::vector<uint32_t> px = LevelFrame("level_-3_wreck");
  const Pixel hull = PixelAt(px, wreck.x + wreck.width * 0.3f, wreck.y + wreck.height * 0.5f);
  const Pixel pool = PixelAt(px, wreck.x + wreck.width * 0.5f, wreck.y + wreck.height + 25.0f);
  EXPECT_GT(hull.r, hull.b) << "the boat's wood";
  EXPECT_GT(pool.b, pool.r) << "the pool's water under it";
}

TEST_F(SceneryLevelsPixels, LevelFoursBirdsFlyOverTheSnowfield) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(4, false));
  StepLevel(static_cast<int>(20.5f / kStep));
  const std::vector<Game::Bird*> birds = game_test::ObjectsOn<Game::Bird>(*level);
  ASSERT_FALSE(birds.empty());
  for (Game::Bird* bird : birds) {
    // Held in the middle of the field, level, to be looked at.
    bird->x = 300.0f + 120.0f * static_cast<float>(bird == birds[0]);
    bird->y = 150.0f;
  }
  const std::vector<uint32_t> with = LevelFrame("level_4_birds");
  for (Game::Bird* bird : birds) bird->removeRequested = 1;
  StepLevel(1);
  const std::vector<uint32_t> without = LevelFrame("level_4_no_birds");
  int32_t changed = 0;
  for (float x = 300.0f; x < 480.0f; x += 2.0f) {
    for (float y = 140.0f; y < 210.0f; y += 2.0f) changed += SamePixel(PixelAt(with, x, y), PixelAt(without, x, y)) ? 0 : 1;
  }
  EXPECT_GT(changed, 20) << "the birds show";
}

}  // namespace
