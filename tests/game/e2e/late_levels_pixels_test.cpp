// The late levels of chapter 4 and bonus level 44 drawn: what each shows that no other level
// draws, read back from the frame at chosen points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/characters/decoration_object.h"
#include "game/objects/road_web.h"
#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
#include "game/objects/tree.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LateLevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // Level n loaded, half a second played and drawn: the frame in `px`, saved under `name`.
  void Show(int32_t n, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
    StepLevel(30);
    px = LevelFrame(name);
  }
  // How many of the pixels on a grid of 2 over the object's rectangle pass the test.
  int32_t Count(const Game::GameObject& object, bool (*test)(Pixel)) const {
    int32_t n = 0;
    for (float y = object.y; y < object.y + object.height; y += 2) {
      for (float x = object.x; x < object.x + object.width; x += 2) n += test(PixelAt(px, x, y)) ? 1 : 0;
    }
    return n;
  }

  std::vector<uint32_t> px;
};

// Level 38's glade: the old totem is the fire one, warm where the others are cold, and the three
// patches of magic flowers are red, blue and pink, each of its own colour.
TEST_F(LateLevelsPixels, TheEmberGladeShowsTheFireTotemAndFlowersOfThreeColours) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(38, "level_38_ember_glade"));
  const std::vector<Game::Totem*> totems = game_test::ObjectsOn<Game::Totem>(*level);
  ASSERT_EQ(totems.size(), 1u);
  EXPECT_GT(Count(*totems[0], [](Pixel p) { return p.r > p.b + 60 && p.r > p.g + 20; }), 40) << "warm";
  const std::vector<Game::TimeArtefact*> flowers = game_test::ObjectsOn<Game::TimeArtefact>(*level);
  ASSERT_EQ(flowers.size(), 3u);
  for (const Game::TimeArtefact* patch : flowers) {
    const int32_t variant = patch->objectTemplate->variant;
    SCOPED_TRACE(variant);
    int32_t own = 0;
    if (variant == 0) own = Count(*patch, [](Pixel p) { return p.r > 170 && p.g < 90 && p.b < 90; });
    if (variant == 1) own = Count(*patch, [](Pixel p) { return p.b > 150 && p.r < 110; });
    if (variant == 2) own = Count(*patch, [](Pixel p) { return p.r > 180 && p.b > 140 && p.g + 40 < p.r; });
    EXPECT_GT(own, 8);
  }
}

// Level 39's hollow: the big web across the way is pale threads over the dark floor, and the
// stones fallen from the walls are grey on it.
TEST_F(LateLevelsPixels, TheSpidersHollowShowsItsBigWebAndTheFallenStones) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(39, "level_39_spiders_hollow"));
  const std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  ASSERT_EQ(webs.size(), 1u);
  EXPECT_EQ(webs[0]->objectTemplate->variant, 9) << "the big web of the hollow";
  EXPECT_GT(Count(*webs[0], [](Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }), 30) << "its threads";
  int32_t stones = 0;
  for (const Game::DecorationObject* stone : game_test::ObjectsOn<Game::DecorationObject>(*level)) {
    const int32_t variant = stone->objectTemplate->variant;
    if (variant < 4055 || variant > 4061) continue;
    ++stones;
    SCOPED_TRACE(variant);
    EXPECT_GT(Count(*stone, [](Pixel p) {
      return p.r > 110 && std::abs(p.r - p.g) < 20 && std::abs(p.g - p.b) < 24;
    }), 20) << "grey";
  }
  EXPECT_EQ(stones, 7);
}

// Bonus level 44's den: the five trees stand in their winter coats, snow white on their crowns
// where the trees of the other seasons are green.
TEST_F(LateLevelsPixels, TheWhiteBearsDenShowsFiveTreesInTheirWinterCoats) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(44, "level_44_white_bears_den"));
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(*level);
  ASSERT_EQ(trees.size(), 5u);
  for (const Game::Tree* tree : trees) {
    SCOPED_TRACE(tree->objectTemplate->variant);
    int32_t snow = 0;
    for (float y = tree->y; y < tree->y + tree->height / 2; y += 2) {
      for (float x = tree->x; x < tree->x + tree->width; x += 2) {
        const Pixel p = PixelAt(px, x, y);
        snow += p.r > 215 && p.g > 215 && p.b > 215 ? 1 : 0;
      }
    }
    EXPECT_GT(snow, 30);
  }
}

}  // namespace
