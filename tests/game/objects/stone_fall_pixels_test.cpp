// Level 8 read back: a stone on its way down over the gorge's road with its shadow growing in
// under it, then lying on the road, grey over the road's brown. The frames are left in
// test_output for the eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/level/level.h"
#include "game/objects/stone_fall.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class StoneFallPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(StoneFallPixels, TheStoneComesDownWithItsShadowAndLiesGreyOnTheRoad) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(8, false));
  const std::vector<Game::StoneFall*> stones = game_test::ObjectsOn<Game::StoneFall>(*level);
  ASSERT_FALSE(stones.empty());
  Game::StoneFall& stone = *stones[0];
  const float cx = stone.x + stone.width / 2.0f, cy = stone.y + stone.height / 2.0f;
  const Pixel road = PixelAt(LevelFrame("level_08_road"), cx, cy);

  stone.StartFalling(0.0f);
  StepLevel(19);  // about 0.32 s: some 20 px above its spot
  ASSERT_EQ(stone.bounces, 0);
  ASSERT_LT(stone.y - stone.drawY, 50.0f);
  LevelFrame("level_08_stone_falling");

  StepLevel(60);
  ASSERT_TRUE(stone.falling && stone.speed == 0.0f) << "at rest";
  const Pixel lying = PixelAt(LevelFrame("level_08_stone_lying"), cx, cy);
  EXPECT_NE(lying.r, road.r) << "the stone over the road";
  const int spread = std::max({lying.r, lying.g, lying.b}) - std::min({lying.r, lying.g, lying.b});
  EXPECT_LT(spread, 40) << "grey stone";
}

}  // namespace
