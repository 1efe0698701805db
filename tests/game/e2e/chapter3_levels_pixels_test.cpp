// The levels of chapter 3 after the bears' valley, and bonus level 42, drawn, each where one of
// its objects draws what no other level's does.
//
// Level 26: the fire totem, lit, glows red under its pillar of light, which no other totem does.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/level.h"
#include "game/objects/totem.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/game/harness/screen_probes.h"

namespace {

class Chapter3LevelsPixels : public game_test::SampleGlPlayedLevel {
 protected:
  template <class T>
  T* First() {
    const std::vector<T*> found = game_test::ObjectsOn<T>(*level);
    return found.empty() ? nullptr : found[0];
  }
  // The mean of red over the other two channels in a rectangle of the game view.
  static double Redness(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x, ++n) {
        const uint32_t argb = ArgbAt(px, x, y);
        sum += Red(argb) - (Green(argb) + Blue(argb)) / 2.0;
      }
    }
    return n ? sum / n : 0.0;
  }
};

TEST_F(Chapter3LevelsPixels, TheLitFireTotemOfTheVendorsRoadGlowsRed) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(26, false));
  Game::Totem* totem = First<Game::Totem>();
  ASSERT_NE(totem, nullptr);
  ASSERT_EQ(totem->objectTemplate->variant, 1);
  StepLevel(60);
  const int x0 = static_cast<int>(totem->x), y0 = static_cast<int>(totem->y);
  const int x1 = x0 + static_cast<int>(totem->width), y1 = y0 + static_cast<int>(totem->height);
  const double dark = Redness(LevelFrame("chapter3_level_26"), x0, y0 - 120, x1, y1);
  totem->OnCastStarted({});
  totem->OnActivated({});
  StepLevel(240);
  const double lit = Redness(LevelFrame("chapter3_level_26_totem_lit"), x0, y0 - 120, x1, y1);
  EXPECT_GT(lit, dark + 2.0) << "the red carving and pillar";
}

}  // namespace
