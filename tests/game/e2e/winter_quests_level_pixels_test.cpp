// Level 13 read back: the snowy valley with the yeti standing on the road at its first waypoint,
// the stones before its cave up the branch and the heap of snow where the snowman will stand; then
// the yeti walking on east (the snowman's next stage fading in over the heap, for the eye).
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/snow_man.h"
#include "game/objects/yeti_cave_obstacle.h"
#include "game/objects/yeti_map_object.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class WinterQuestsLevelPixels : public game_test::SampleGlPlayedLevel {};

TEST_F(WinterQuestsLevelPixels, TheYetiTheStonesAndTheSnowHeapStandWherePlaced) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(13));
  for (int i = 0; i < 3; ++i) level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "level_13");

  // The yeti's white fur a little above its feet (its placement), the stones' grey in the middle of
  // their pile, the heap's snow just above the snowman's foot.
  const Game::YetiMapObject& yeti = *game_test::ObjectsOn<Game::YetiMapObject>(*level).at(0);
  const Pixel fur = PixelAt(frame, static_cast<float>(yeti.placement->X), static_cast<float>(yeti.placement->Y) - 60.0f);
  EXPECT_GT(fur.r, 200);
  EXPECT_GT(fur.b, 200);
  const Game::YetiCaveObstacle& stones = *game_test::ObjectsOn<Game::YetiCaveObstacle>(*level).at(0);
  const Pixel stone = PixelAt(frame, stones.x + stones.width / 2.0f, stones.y + stones.height - 8.0f);
  EXPECT_LT(stone.r, 200) << "grey stone, not the snow around it";
  const Game::SnowMan& snowman = *game_test::ObjectsOn<Game::SnowMan>(*level).at(0);
  const Pixel heap = PixelAt(frame, static_cast<float>(snowman.placement->X), static_cast<float>(snowman.placement->Y) - 15.0f);
  EXPECT_GT(heap.r, 180);
  EXPECT_GT(heap.b, 200);
}

TEST_F(WinterQuestsLevelPixels, TheFedYetiWalksOnInItsWalkingPictures) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(13));
  level->Update(kStep);
  Game::YetiMapObject& yeti = *game_test::ObjectsOn<Game::YetiMapObject>(*level).at(0);
  yeti.OnFed({});  // as if fed: on to the second waypoint
  for (int i = 0; i < 60; ++i) level->Update(kStep);
  ASSERT_TRUE(yeti.yeti->IsWalking());
  Game::SnowMan& snowman = *game_test::ObjectsOn<Game::SnowMan>(*level).at(0);
  snowman.stageFraction = 0.4f;
  const std::vector<uint32_t> frame = Frame(level, "level_13_walking");
  const Point anchor = yeti.yeti->Anchor();
  EXPECT_GT(anchor.x, static_cast<float>(yeti.placement->X) + 40.0f) << "a second of walking east";
  const Pixel fur = PixelAt(frame, anchor.x, anchor.y - 60.0f);
  EXPECT_GT(fur.r, 180) << "its white fur, walking";
  EXPECT_GT(fur.b, 200);
}

}  // namespace
