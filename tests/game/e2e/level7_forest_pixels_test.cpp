// The sample's forest level 7 drawn: its trees, restorators, cole bed and the crystal's column;
// setting the red crystal shows it on the column with its red light added over it, and the druid
// sign's flash adds green onto the ground.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/column.h"
#include "game/objects/crystal.h"
#include "game/objects/magic_sign.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

class Level7ForestPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(Level7ForestPixels, ASetCrystalGlowsRedOnItsColumnAndTheDruidSignFlashesGreen) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(7, false));
  StepLevel(30);
  Game::Column* column = First<Game::Column>();
  Game::Crystal* crystal = First<Game::Crystal>();
  Game::MagicSign* sign = First<Game::MagicSign>();
  ASSERT_TRUE(column && crystal && sign);
  const Point top{static_cast<float>(column->placement->X), static_cast<float>(column->placement->Y) - 86.0f};
  const Point rune{static_cast<float>(sign->placement->X), static_cast<float>(sign->placement->Y)};
  const std::vector<uint32_t> before = LevelFrame("forest_level_7");
  EXPECT_GT(PlayAreaBrightness(before), 0.0);

  column->TakeCrystal(*crystal);
  column->insertion = 1.0f;
  sign->Flash();
  StepLevel(90);  // the sign's pulse at its height
  const std::vector<uint32_t> after = LevelFrame("forest_level_7_crystal_set");
  EXPECT_GT(PixelAt(after, top.x, top.y).r, PixelAt(before, top.x, top.y).r + 40) << "the red crystal and its light";
  EXPECT_GT(PixelAt(after, rune.x, rune.y - 4.0f).g, PixelAt(before, rune.x, rune.y - 4.0f).g + 20)
      << "the rune's green added onto the ground";
}

}  // namespace
