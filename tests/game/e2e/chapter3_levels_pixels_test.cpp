// The levels of chapter 3 after the bears' valley, and bonus level 42, drawn, each where one of
// its objects draws what no other level's does.
//
// Level 26: the fire totem, lit, glows red under its pillar of light, which no other totem does.
// Level 28: the stair of 0 degrees is the stair of 180 drawn mirrored, which no other stair is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game/level/level.h"
#include "game/objects/bridge.h"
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
  static int Difference(uint32_t p, uint32_t q) {
    return std::abs(Red(p) - Red(q)) + std::abs(Green(p) - Green(q)) + std::abs(Blue(p) - Blue(q));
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

// The broken stair of the spiders' wood drawn as the level has it, then with its picture
// unmirrored, then not at all: where each of the two draws over the ground, the level's stair
// is the plain one read mirrored, and not the plain one as it stands.
TEST_F(Chapter3LevelsPixels, TheStairOfTheSpidersWoodClimbsTheOtherWay) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(28, false));
  Game::Bridge* stair = First<Game::Bridge>();
  ASSERT_NE(stair, nullptr);
  ASSERT_EQ(stair->objectTemplate->variant, 31) << "Objects\\Stair_0";
  StepLevel(30);
  const std::vector<uint32_t> mirrored = LevelFrame("chapter3_level_28_stair");
  stair->brokenPicture = Game::Animation::CreateWithFlip("data\\images\\objects\\bridges\\stair\\stair_180_broken", 0);
  StepLevel(1);
  const std::vector<uint32_t> plain = LevelFrame("chapter3_level_28_stair_unmirrored");
  stair->brokenPicture = {};
  StepLevel(1);
  const std::vector<uint32_t> ground = LevelFrame("chapter3_level_28_no_stair");
  // The box of what either draws, near the stair's place.
  int x0 = 1024, y0 = 768, x1 = 0, y1 = 0;
  for (int y = std::max(0, static_cast<int>(stair->y) - 80); y < std::min(768, static_cast<int>(stair->y) + 140); ++y) {
    for (int x = std::max(0, static_cast<int>(stair->x) - 80); x < std::min(1024, static_cast<int>(stair->x) + 140); ++x) {
      if (ArgbAt(mirrored, x, y) == ArgbAt(ground, x, y) && ArgbAt(plain, x, y) == ArgbAt(ground, x, y)) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
  }
  ASSERT_GT(x1 - x0, 20) << "the stair is drawn";
  double apart = 0, asMirror = 0;
  int nApart = 0, nAsMirror = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int mx = x0 + x1 - 1 - x;
      if (ArgbAt(mirrored, x, y) == ArgbAt(ground, x, y)) continue;
      if (ArgbAt(plain, x, y) != ArgbAt(ground, x, y)) apart += Difference(ArgbAt(mirrored, x, y), ArgbAt(plain, x, y)), ++nApart;
      if (ArgbAt(plain, mx, y) != ArgbAt(ground, mx, y)) {
        asMirror += Difference(ArgbAt(mirrored, x, y), ArgbAt(plain, mx, y)), ++nAsMirror;
      }
    }
  }
  ASSERT_GT(nApart, 0);
  ASSERT_GT(nAsMirror, 0);
  apart /= nApart, asMirror /= nAsMirror;
  std::printf("the stair's box %d x %d: %.1f apart from the plain one, %.1f from it mirrored\n", x1 - x0, y1 - y0, apart,
              asMirror);
  EXPECT_GT(apart, 20.0) << "the picture is not the same both ways";
  EXPECT_LT(asMirror, apart / 3.0) << "the level's stair is the plain one mirrored";
}

}  // namespace
