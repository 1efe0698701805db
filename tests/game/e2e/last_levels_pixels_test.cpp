// The last levels of the east drawn: what each shows that no other level draws, read back from
// the frame at chosen points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
