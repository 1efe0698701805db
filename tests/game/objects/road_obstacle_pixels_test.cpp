// Level 2's road obstacles on the OpenGL device, read back: the puddle, the pit under its fallen
// tree, the web, the snow drift, the ice and the thorns along the road east. The frame is left in
// test_output for the eye.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/level/level.h"
#include "game/objects/road_obstacle.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class RoadObstaclePixels : public game_test::SampleGlPlayedLevel {};

TEST_F(RoadObstaclePixels, Level2sRoadIsBlockedByItsSevenObstacles) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(2, false));
  const std::vector<Game::RoadObstacle*> obstacles = game_test::ObjectsOn<Game::RoadObstacle>(*level);
  ASSERT_EQ(obstacles.size(), 7u);
  level->Update(kStep);
  const std::vector<uint32_t> frame = Frame(level, "road_obstacles_level_2");
  // Each picture's middle differs from the meadow below the road.
  const Pixel meadow = PixelAt(frame, 700.0f, 560.0f);
  for (const Game::RoadObstacle* obstacle : obstacles) {
    const Pixel middle = PixelAt(frame, obstacle->x + obstacle->width * 0.5f, obstacle->y + obstacle->height * 0.6f);
    EXPECT_NE(middle.r + middle.g + middle.b, meadow.r + meadow.g + meadow.b) << obstacle->infoKey.CStr();
  }
}

}  // namespace
