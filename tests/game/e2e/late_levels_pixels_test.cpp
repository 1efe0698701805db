// The late levels of chapter 4 and bonus level 44 drawn: what each shows that no other level
// draws, read back from the frame at chosen points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/time_artefact.h"
#include "game/objects/totem.h"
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

}  // namespace
