// The last levels of the east drawn: what each shows that no other level draws, read back from
// the frame at chosen points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/characters/decoration_object.h"
#include "game/objects/road_web.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class LastLevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  // Level n loaded, half a second played and drawn: the frame in `px`, saved under `name`.
  void Show(int32_t n, const std::string& name) {
    ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
    StepLevel(30);
    px = LevelFrame(name);
  }
  // How many pixels of the object's box are pale threads: bright and nearly grey.
  int32_t PaleIn(const Game::GameObject& object) const {
    int32_t pale = 0;
    for (float y = object.y; y < object.y + object.height; y += 1) {
      for (float x = object.x; x < object.x + object.width; x += 1) {
        const Pixel p = PixelAt(px, x, y);
        if (p.r > 180 && p.g > 180 && p.b > 180) ++pale;
      }
    }
    return pale;
  }

  // How many pixels of the object's box are grey stone: red, green and blue close together.
  int32_t GreyIn(const Game::GameObject& object) const {
    int32_t grey = 0;
    for (float y = object.y; y < object.y + object.height; y += 1) {
      for (float x = object.x; x < object.x + object.width; x += 1) {
        const Pixel p = PixelAt(px, x, y);
        if (p.r > 50 && std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16) ++grey;
      }
    }
    return grey;
  }

  std::vector<uint32_t> px;
};

// Level 36's webs hang pale across the dark gaps of the wood, the big web with more threads than
// a small one.
TEST_F(LastLevelsPixels, TheWebbedWoodsWebsHangPaleAcrossItsGaps) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(36, "level_36_webbed_wood"));
  const std::vector<Game::RoadWeb*> webs = game_test::ObjectsOn<Game::RoadWeb>(*level);
  ASSERT_EQ(webs.size(), 3u);
  int32_t small = 0, big = 0;
  for (const Game::RoadWeb* web : webs) {
    const int32_t pale = PaleIn(*web);
    SCOPED_TRACE(web->objectTemplate->variant);
    EXPECT_GT(pale, 40);
    (web->objectTemplate->variant == 7 ? big : small) = pale;
  }
  EXPECT_GT(big, small);
}

// Level 37's pool lies dark and blue in the hollow's heart, among the green of the glade.
TEST_F(LastLevelsPixels, TheSpidersHollowsPoolLiesDarkInItsHeart) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(37, "level_37_spiders_hollow"));
  const Game::DecorationObject* pool = nullptr;
  for (const Game::DecorationObject* patch : game_test::ObjectsOn<Game::DecorationObject>(*level)) {
    if (patch->objectTemplate->variant == 4038) pool = patch;  // level 37's own patch
  }
  ASSERT_NE(pool, nullptr);
  const Pixel middle = PixelAt(px, pool->x + pool->width / 2, pool->y + pool->height / 2);
  EXPECT_GT(middle.b, middle.g);
  EXPECT_GT(middle.b, middle.r + 20);
  const Pixel beside = PixelAt(px, pool->x - 30, pool->y + pool->height + 40);
  EXPECT_GT(beside.g, beside.b) << "the glade's grass below the pool";
}

// Level 40's stone ring stands round the druid in the light of its fire at night: each of its nine
// standing stones shows grey stone over a good part of its box, where the moor around it is green.
TEST_F(LastLevelsPixels, TheHighMoorsStoneRingStandsGreyInItsFireRoundTheDruid) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(Show(40, "level_40_high_moor"));
  std::vector<int32_t> variants;
  for (const Game::DecorationObject* stone : game_test::ObjectsOn<Game::DecorationObject>(*level)) {
    const int32_t variant = stone->objectTemplate->variant;
    if (variant < 300 || variant > 308) continue;
    variants.push_back(variant);
    SCOPED_TRACE(variant);
    EXPECT_GT(GreyIn(*stone), static_cast<int32_t>(stone->width * stone->height / 4));
  }
  EXPECT_EQ(variants.size(), 9u);
}

}  // namespace
