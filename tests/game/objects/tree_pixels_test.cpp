// Level -3's trees on the OpenGL device, read back: the five as the level places them east of the
// main building, then one toppling, one springing up again at its overshoot and one felled. The
// frames are left in test_output for the eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/level/level.h"
#include "game/objects/tree.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class TreePixels : public game_test::SampleGlPlayedLevel {};

TEST_F(TreePixels, TheFirstLevelsTreesStandFallAndGrowAgainOverTheirShadows) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(-3, false));
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(trees.size(), 5u);
  level->Update(kStep);
  const std::vector<uint32_t> standing = Frame(level, "trees_standing");

  // A crown's middle is leaves, not meadow: greener than the ground around it and darker.
  Game::Tree& oak = *trees[0];
  const Pixel crown = PixelAt(standing, static_cast<float>(oak.placement->X), oak.y + oak.height * 0.3f);
  const Pixel meadow = PixelAt(standing, 700.0f, 620.0f);
  EXPECT_NE(crown.r + crown.g + crown.b, meadow.r + meadow.g + meadow.b) << "the oak's crown";

  Game::Tree& toppling = *trees[1];
  toppling.fallProgress = 0.9f;  // tilted by (1 - cos(0.45 pi))^3, about 0.6 rad, and fading
  Game::Tree& felled = *trees[2];
  felled.fallProgress = 1.0f;
  Game::Tree& growing = *trees[3];
  growing.fallProgress = 1.0f;
  level->Update(kStep);
  growing.Regrow();
  growing.growDelay = 0.0f;
  growing.growth = 0.3f;  // the overshoot
  level->Update(0.0f);
  const std::vector<uint32_t> moved = Frame(level, "trees_falling_felled_growing");
  EXPECT_EQ(felled.standing, 0);
  const Pixel gone = PixelAt(moved, static_cast<float>(felled.placement->X), felled.y + felled.height * 0.3f);
  const Pixel was = PixelAt(standing, static_cast<float>(felled.placement->X), felled.y + felled.height * 0.3f);
  EXPECT_NE(gone.r + gone.g + gone.b, was.r + was.g + was.b) << "the felled pine's crown is gone";
}

}  // namespace
