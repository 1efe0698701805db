// What level 5's bears draw, read back from the OpenGL device on the sample's data: the polar bear
// white in the pass of the boulders and the two troughs by their caves; then, the bear fed and
// gone, a full trough with its food and a brown bear come out of its cave to eat, and the red of
// the sparks over a trough whose food is nearly spoiled. The frames are left in test_output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/bear_feeder.h"
#include "game/objects/bear_obstacle.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using Game::BearFeeder;

class BearsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // Near white: the polar bear's fur.
  static bool Snowy(uint32_t argb) { return Red(argb) > 200 && Green(argb) > 200 && Blue(argb) > 200; }
  // A brown of the bears' fur.
  static bool Brown(uint32_t argb) {
    const int r = Red(argb), g = Green(argb), b = Blue(argb);
    return r > g && g > b && r > 80 && r < 200 && b < 90;
  }
};

TEST_F(BearsPixels, ThePolarBearInThePassThenABearEatingAtAFullTroughAndRedSparks) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(5, false));
  StepLevel(2);
  const std::vector<Game::BearObstacle*> bears = game_test::ObjectsOn<Game::BearObstacle>(*level);
  std::vector<BearFeeder*> feeders = game_test::ObjectsOn<BearFeeder>(*level);
  ASSERT_EQ(bears.size(), 1u);
  ASSERT_EQ(feeders.size(), 2u);
  if (feeders[0]->x > feeders[1]->x) std::swap(feeders[0], feeders[1]);
  const std::vector<uint32_t> start = LevelFrame("bears_level_5");
  const auto count = [](const std::vector<uint32_t>& px, float x0, float y0, float x1, float y1, bool (*what)(uint32_t)) {
    int n = 0;
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y) {
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) n += what(ArgbAt(px, x, y)) ? 1 : 0;
    }
    return n;
  };
  const Game::BearObstacle& polar = *bears[0];
  EXPECT_GT(count(start, polar.x, polar.y, polar.x + polar.width, polar.y + polar.height, Snowy), 1000)
      << "the polar bear sits in the pass";

  // The bear gone, the west trough full and its bear out eating; the east one nearly spoiled.
  BearFeeder& west = *feeders[0];
  BearFeeder& east = *feeders[1];
  level->RemoveObject(Handle<Game::GameObject>::FromIndexCounted(polar.selfIndex));
  west.OnWorkFinished({});
  east.OnWorkFinished({});
  east.foodTimeLeft = 6.0f;
  Handle<BearFeeder>::FromIndexCounted(west.selfIndex)->WakeBear();
  StepLevel(static_cast<int>(2.5f / kStep));
  ASSERT_TRUE(west.BearEats());
  ASSERT_EQ(west.bearAlpha, 1.0f);
  const std::vector<uint32_t> eating = LevelFrame("bears_level_5_eating");
  const Point at{west.x - 80.0f, west.y - 70.0f};
  EXPECT_GT(count(eating, at.x, at.y, west.x + 40.0f, west.y + 40.0f, Brown),
            count(start, at.x, at.y, west.x + 40.0f, west.y + 40.0f, Brown) + 300)
      << "a brown bear at the west trough";
  EXPECT_EQ(east.sparksColour.Current(), BearFeeder::kRed);
}

}  // namespace
