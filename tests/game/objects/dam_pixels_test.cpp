// Level 15 read back: the flood below the dam is drawn over the meadow, and once drained the
// meadow and the road show through again. The frames are left in test_output for the eye.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/wall_hole.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class DamPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(DamPixels, TheFloodCoversTheMeadowUntilItDrains) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(15, false));
  const std::vector<Game::WallHoleLake*> lakes = game_test::ObjectsOn<Game::WallHoleLake>(*level);
  ASSERT_EQ(lakes.size(), 1u);
  // Counted: the drained lake leaves the screen while the test still reads it.
  Handle<Game::WallHoleLake> lake = Handle<Game::WallHoleLake>::FromIndexCounted(lakes[0]->selfIndex);
  const float cx = lake->x + lake->width / 2.0f, cy = lake->y + lake->height / 2.0f;
  StepLevel(2);
  const Pixel flooded = PixelAt(LevelFrame("level_15_flooded"), cx, cy);
  EXPECT_GT(flooded.b, flooded.g) << "blue water over the green meadow";
  EXPECT_GT(flooded.b, flooded.r);

  lake->flooded = 0;
  StepLevel(200);  // about 3.4 s: drained and gone
  EXPECT_EQ(lake->removeRequested, 1);
  const Pixel drained = PixelAt(LevelFrame("level_15_drained"), cx, cy);
  EXPECT_LT(drained.b, flooded.b - 40) << "the ground under it again";
  lake = nullptr;
}

}  // namespace
