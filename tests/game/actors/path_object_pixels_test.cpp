// A route on the sample's first level through the OpenGL device, read back: dots up to where the
// way is blocked not red, red ones from it on. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/path_object.h"
#include "game/level/level.h"
#include "tests/game/actors/first_level_screen.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using RoutePixels = game_test::SampleGlGame;

TEST_F(RoutePixels, DotsAreGreenUpToTheSplitAndRedAfterIt) {
  if (IsSkipped()) return;
  game_test::FirstLevelScreen first(*game);
  const Handle<Game::Level>& level = first.level;
  Array<PathWaypoint> way;
  way.Append(PathWaypoint{300, 520, 0, -1});
  way.Append(PathWaypoint{700, 520, 0, -1});
  const Handle<Game::PathObject> route = Game::PathObject::Make(way, {540.0f, 520.0f});
  level->AddObject(route);
  route->Update(0.2f);  // faded in
  first.MarkUpdated();

  const std::vector<uint32_t> px = Frame(level, "route_dots");
  int red = 0, redBefore = 0;
  for (int y = 510; y < 530; ++y) {
    for (int x = 290; x < 710; ++x) {
      const uint32_t c = ArgbAt(px, x, y);
      if (Red(c) > Green(c) + 80 && Red(c) > Blue(c) + 80) (x < 530 ? redBefore : red) += 1;
    }
  }
  EXPECT_GT(red, 150) << "five red dots from the split on";
  EXPECT_EQ(redBefore, 0) << "six green ones before it";
  level->RemoveObject(route);
}

}  // namespace
