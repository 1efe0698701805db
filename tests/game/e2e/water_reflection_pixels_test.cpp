// Level 11 read back: the chest floating in the river shows its reflection on the water under it,
// drawn before the objects, so the chest itself stands over it unchanged. The frames are left in
// test_output to be looked at.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/quest_chest.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class WaterReflectionPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(WaterReflectionPixels, TheFloatingChestsReflectionLiesOnTheWaterUnderIt) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(11, false));
  StepLevel(3);
  Game::QuestChest* floating = nullptr;
  for (Game::QuestChest* chest : game_test::ObjectsOn<Game::QuestChest>(*level)) {
    if (chest->reflection) floating = chest;
  }
  ASSERT_NE(floating, nullptr) << "level 11 floats a chest";
  const std::vector<uint32_t> with = LevelFrame("level_11_reflection");
  const Handle<Game::Animation> reflection = floating->reflection;
  floating->reflection = nullptr;
  const std::vector<uint32_t> without = LevelFrame("level_11_no_reflection");
  floating->reflection = reflection;

  // Where the two frames differ: below the chest's middle, never over the chest's own top half.
  const float left = floating->x - 8.0f, top = floating->y - 8.0f;
  const float right = floating->x + floating->width + 8.0f, bottom = floating->y + floating->height + 40.0f;
  int32_t changed = 0, overTheLid = 0;
  for (float y = top; y < bottom; y += 1.0f) {
    for (float x = left; x < right; x += 1.0f) {
      if (SamePixel(PixelAt(with, x, y), PixelAt(without, x, y))) continue;
      ++changed;
      if (y < floating->y + floating->height * 0.5f) ++overTheLid;
    }
  }
  EXPECT_GT(changed, 100) << "the reflection shows";
  EXPECT_EQ(overTheLid, 0) << "the chest stands over its reflection";
  int32_t elsewhere = 0;  // and nothing else of the level moves with it
  for (int y = 60; y < 700; y += 3) {
    for (int x = 0; x < 1024; x += 3) {
      const bool near = x >= left && x < right && y >= top && y < bottom;
      if (!near && ArgbAt(with, x, y) != ArgbAt(without, x, y)) ++elsewhere;
    }
  }
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
