// What level 12's spiders draw, read back from the OpenGL device on the sample's data: the giant
// spider, the super spider with the red mark on its back and their nest of twigs; then, the
// super spider hidden and the nest cleared, the grass where they were. The frames are left in
// test_output.
#include <gtest/gtest.h>

#include <vector>

#include "game/objects/spider_obstacle.h"
#include "game/objects/super_spider.h"
#include "game/objects/super_spider_nest.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class SpidersPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // The red of the super spider's mark, also through the mist that drifts over it.
  static bool MarkRed(uint32_t argb) { return Red(argb) > Green(argb) + 60 && Red(argb) > Blue(argb) + 60; }
  // The dark purple of the super spider's body.
  static bool Purple(uint32_t argb) {
    return Red(argb) > Green(argb) + 12 && Blue(argb) > Green(argb) + 12 && Red(argb) < 120;
  }
  // The greyish brown of the giant spider.
  static bool SpiderBrown(uint32_t argb) {
    const int r = Red(argb), g = Green(argb), b = Blue(argb);
    return r < 110 && r >= g && g >= b && r - b < 40;
  }
  static int Count(const std::vector<uint32_t>& px, const Game::GameObject& o, bool (*what)(uint32_t)) {
    int n = 0;
    for (int y = static_cast<int>(o.y); y < static_cast<int>(o.y + o.height); ++y) {
      for (int x = static_cast<int>(o.x); x < static_cast<int>(o.x + o.width); ++x) n += what(ArgbAt(px, x, y)) ? 1 : 0;
    }
    return n;
  }
};

TEST_F(SpidersPixels, TheSpidersAndTheirNestThenTheGrassOnceTheSuperSpiderHidesAndTheNestIsCleared) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(12, false));
  StepLevel(2);
  const std::vector<Game::SpiderObstacle*> spiders = game_test::ObjectsOn<Game::SpiderObstacle>(*level);
  const std::vector<Game::SuperSpider*> supers = game_test::ObjectsOn<Game::SuperSpider>(*level);
  const std::vector<Game::SuperSpiderNest*> nests = game_test::ObjectsOn<Game::SuperSpiderNest>(*level);
  ASSERT_EQ(spiders.size(), 1u);
  ASSERT_EQ(supers.size(), 1u);
  ASSERT_EQ(nests.size(), 1u);
  const std::vector<uint32_t> start = LevelFrame("spiders_level_12");
  EXPECT_GT(Count(start, *spiders[0], SpiderBrown), 600) << "the giant spider";
  EXPECT_GT(Count(start, *supers[0], MarkRed), 20) << "the super spider's mark";
  EXPECT_GT(Count(start, *supers[0], Purple), 600) << "the super spider's body";
  const int nestBefore = Count(start, *nests[0], SpiderBrown);

  supers[0]->OnDrivenAway();
  nests[0]->OnCleared({});
  StepLevel(2);
  const std::vector<uint32_t> after = LevelFrame("spiders_level_12_cleared");
  EXPECT_LT(Count(after, *supers[0], MarkRed), 8) << "hidden (a flower in the grass at most)";
  EXPECT_LT(Count(after, *supers[0], Purple), 60);
  EXPECT_LT(Count(after, *nests[0], SpiderBrown), nestBefore / 4 + 1) << "the nest is gone";
}

}  // namespace
