// Level 6 read back: the new-year clearing as it starts (Santa's house and deck broken, the tree
// bare, the box still hidden) and as it ends (the tree decorated to its star with its lights, the
// house on the lot beside the box decorated, the house and deck mended, the presents on the deck).
#include <gtest/gtest.h>

#include <vector>

#include "game/buildings/build_place.h"
#include "game/characters/santa_house.h"
#include "game/level/level.h"
#include "game/objects/box_with_decorations.h"
#include "game/objects/christmas_tree.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Level6Pixels : public game_test::SampleGlPlayedLevel {};

TEST_F(Level6Pixels, TheBareClearingThenEverythingDecoratedAndMended) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(6));
  for (int i = 0; i < 3; ++i) level->Update(kStep);
  const std::vector<uint32_t> bare = Frame(level, "level_06");
  Game::ChristmasTree& tree = *game_test::ObjectsOn<Game::ChristmasTree>(*level).at(0);
  // The green of the lower crown a little above the trunk's foot.
  const Pixel crown = PixelAt(bare, static_cast<float>(tree.placement->X), static_cast<float>(tree.placement->Y) - 40.0f);
  EXPECT_GT(crown.g, crown.r + 30);

  tree.stage = Game::ChristmasTree::kDecorated;
  Game::BoxWithDecorations& box = *game_test::ObjectsOn<Game::BoxWithDecorations>(*level).at(0);
  ASSERT_TRUE(box.buildPlace);
  box.buildPlace->SetDecorationFactor(1.0f);
  for (Game::SantaRepairable* mended : game_test::ObjectsOn<Game::SantaRepairable>(*level)) mended->repair = 1.0f;
  game_test::ObjectsOn<Game::SantaSnowdeck>(*level).at(0)->presents = 1.0f;
  level->Update(kStep);
  const std::vector<uint32_t> decorated = Frame(level, "level_06_decorated");
  // The star's gold at the top of the tree, beside its white middle, where the bare tree shows the
  // snow behind it.
  const float starX = static_cast<float>(tree.placement->X) - 6.0f, starY = static_cast<float>(tree.placement->Y) - 155.0f;
  const Pixel sky = PixelAt(bare, starX, starY);
  const Pixel star = PixelAt(decorated, starX, starY);
  EXPECT_GT(sky.b, sky.r - 10) << "snow";
  EXPECT_GT(star.r, 200);
  EXPECT_GT(star.r, star.b + 30) << "gold";
}

}  // namespace
