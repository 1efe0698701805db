// What the treasure chest and its rewards draw, read back from the OpenGL device on the sample's
// level 12 as the game loads it: the chest shut among the fog, then open with its three rewards
// resting in the grass before it, and the secret chest that nothing has revealed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/objects/treasure.h"
#include "game/objects/treasure_chest.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class TreasurePixels : public game_test::SampleGlPlayedLevel {};

TEST_F(TreasurePixels, TheChestShutThenOpenWithItsRewardsInTheGrassAndTheSecretOneUnseen) {
  if (IsSkipped()) return;
  LoadLevel(12, false);
  Game::TreasureChest* chest = nullptr;
  Game::TreasureChest* secret = nullptr;
  for (Game::TreasureChest* placed : game_test::ObjectsOn<Game::TreasureChest>(*level)) {
    (placed->IsSecret() ? secret : chest) = placed;
  }
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(secret, nullptr);
  StepLevel(30);
  const std::vector<uint32_t> shut = LevelFrame("treasure_chest_shut");
  // The chest's wooden front, a third up from its foot: brown, not the forest's green.
  const Pixel front = PixelAt(shut, chest->x + chest->width * 0.3f, chest->y + chest->height * 0.75f);
  EXPECT_GT(front.r, front.g) << front.r << " " << front.g << " " << front.b;
  EXPECT_GT(front.r, front.b);
  // Where the secret chest stands there is only the fogged grass.
  const Pixel hidden = PixelAt(shut, secret->x + secret->width * 0.3f, secret->y + secret->height * 0.75f);
  EXPECT_GE(hidden.g, hidden.r);

  chest->OnOpened({});
  StepLevel(240);
  const std::vector<Game::Treasure*> rewards = game_test::ObjectsOn<Game::Treasure>(*level);
  ASSERT_EQ(rewards.size(), 3u);
  for (const Game::Treasure* reward : rewards) EXPECT_TRUE(reward->resting);
  const std::vector<uint32_t> open = LevelFrame("treasure_chest_open");
  for (const Game::Treasure* reward : rewards) {
    const float cx = reward->x + reward->width / 2.0f, cy = reward->y + reward->height / 2.0f;
    EXPECT_FALSE(SamePixel(PixelAt(open, cx, cy), PixelAt(shut, cx, cy))) << "a reward at " << cx << ", " << cy;
  }
}

}  // namespace
