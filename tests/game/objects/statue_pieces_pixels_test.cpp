// Level 15 read back south of the road: the statue's pieces lie drawn on the meadow, a picked one
// leaves the grass under it, and the repaired pillars stand taller than the broken ones. The
// frames are left in test_output for the eye.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/statue_fragment.h"
#include "game/objects/stone_pillar.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class StatuePiecesPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(StatuePiecesPixels, PiecesLieOnTheMeadowUntilPickedAndThePillarsStandWholeOnceRepaired) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(15, false));
  const std::vector<Game::StatueFragment*> pieces = game_test::ObjectsOn<Game::StatueFragment>(*level);
  const std::vector<Game::StonePillar*> pillars = game_test::ObjectsOn<Game::StonePillar>(*level);
  ASSERT_EQ(pieces.size(), 10u);
  ASSERT_EQ(pillars.size(), 1u);
  Game::StatueFragment& head = *pieces[0];
  Game::StonePillar& pillar = *pillars[0];
  const float hx = head.x + head.width / 2.0f, hy = head.y + head.height / 2.0f;
  // Above the broken pillars' tops, where only a whole one stands: the first pillar's shaft.
  const float px = pillar.x + pillar.width * 0.2f, py = pillar.y + pillar.height * 0.25f;
  StepLevel(2);
  const std::vector<uint32_t> lying = LevelFrame("level_15_statue_pieces");
  const Pixel stone = PixelAt(lying, hx, hy);
  const Pixel grassAbove = PixelAt(lying, px, py);
  EXPECT_GT(grassAbove.g, grassAbove.r + 30) << "meadow above the broken pillar";
  EXPECT_LT(stone.g, stone.r + 30) << "grey stone, not the meadow's green";

  head.pickFraction = 1.0f;
  pillar.repairFraction = 1.0f;
  StepLevel(1);
  const std::vector<uint32_t> after = LevelFrame("level_15_statue_pieces_picked_repaired");
  const Pixel grass = PixelAt(after, hx, hy);
  EXPECT_GT(grass.g, grass.r + 30) << "the meadow under the picked piece";
  const Pixel shaft = PixelAt(after, px, py);
  EXPECT_LT(shaft.g, shaft.r + 30) << "the whole pillar's stone";
}

}  // namespace
