// Level -1's end and level 16's tower on the OpenGL device, read back: the frozen key and the
// great gate with its fires across the road, the gate swung open once the key is found; and the
// broken tower half rebuilt, its lower half standing over the ruin, then whole under its snow. The
// frames are left in test_output for the eye.

#include <gtest/gtest.h>

#include <vector>

#include "game/objects/broken_tower.h"
#include "game/objects/frozen_key.h"
#include "game/objects/gate.h"
#include "game/level/level.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class GateAndTowerPixels : public game_test::SampleGlPlayedLevel {
 protected:
  static int Brightness(Pixel p) { return p.r + p.g + p.b; }
};

TEST_F(GateAndTowerPixels, LevelMinus1ShowsTheFrozenKeyAndTheGateThatSwingsOpen) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(-1, false));
  Game::FrozenKey& key = *game_test::ObjectsOn<Game::FrozenKey>(*level).at(0);
  Game::Gate& gate = *game_test::ObjectsOn<Game::Gate>(*level).at(0);
  StepLevel(30);
  const std::vector<uint32_t> closed = LevelFrame("level_-1_key_and_gate");
  // The ice is pale blue over the key's middle; the closed wings are wood brown in the gateway.
  const Pixel ice = PixelAt(closed, key.x + key.width * 0.5f, key.y + key.height * 0.2f);
  EXPECT_GT(ice.b, ice.r) << "ice";
  const float wingX = gate.x + gate.width * 0.25f, wingY = gate.y + gate.height * 0.6f;
  const Pixel wing = PixelAt(closed, wingX, wingY);
  EXPECT_GT(wing.r, wing.b + 30) << "a closed wing";

  gate.openFraction = 1.0f;  // as the finish leaves it
  StepLevel(200);
  ASSERT_EQ(gate.gateAnimation->currentFrame, gate.gateAnimation->spriteAnimation->FrameCount() - 1);
  const std::vector<uint32_t> open = LevelFrame("level_-1_gate_open");
  const Pixel through = PixelAt(open, wingX, wingY);
  EXPECT_GT(through.g, through.r) << "the meadow seen through the open gateway";
}

TEST_F(GateAndTowerPixels, Level16ShowsTheTowerRisingOverItsRuinAndWholeUnderItsSnow) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(16, false));
  Game::BrokenTower& tower = *game_test::ObjectsOn<Game::BrokenTower>(*level).at(0);
  StepLevel(2);
  const std::vector<uint32_t> ruin = LevelFrame("level_16_ruin");
  // High up on the tower's middle: sky-free meadow over the ruin; stone once rebuilt.
  const float cx = tower.x + tower.width / 2.0f - 12.0f, high = tower.y + tower.height * 0.2f;
  tower.repairProgress = 0.5f;
  StepLevel(1);
  const std::vector<uint32_t> half = LevelFrame("level_16_tower_half");
  EXPECT_TRUE(SamePixel(PixelAt(ruin, cx, high), PixelAt(half, cx, high))) << "the top not risen yet";
  tower.repairProgress = 1.0f;
  StepLevel(static_cast<int>(11.0f / kStep));
  const std::vector<uint32_t> whole = LevelFrame("level_16_tower_snow");
  const Pixel top = PixelAt(whole, cx, high);
  EXPECT_FALSE(SamePixel(PixelAt(ruin, cx, high), top)) << "the whole tower stands";
  EXPECT_LT(std::abs(top.r - top.b), 40) << "grey stone";
}

}  // namespace
