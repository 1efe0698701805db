// A wide screen shows every sample level whole: the side bands (x -171 .. 0 and 1024 .. 1195) go on
// with what the ground paints at its edges (roads, woods, walls and the like), so that nothing of
// the level is cut off at the edges of the 4:3 view. Read back at 1366 x 768 from the OpenGL device;
// the frames are left in test_output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/harness/sample_gl_game.h"
#include "tests/support/test_support.h"

namespace {

class SideBandsPixels : public game_test::SampleGlPlayedLevel, public testing::WithParamInterface<int32_t> {};

// The longest run of rows of the play area (between the HUD's bars) in which the colour steps
// between the columns x and x + 1 but not beside them: a straight vertical edge at the seam, where a
// road, a wall or a wood painted on the ground stops and the band beside it goes on bare. Scenery
// that goes on across the seam steps there no more than it steps beside it (a crown's outline drawn
// a pixel off in the scaled band makes a row or two).
int LongestCutAt(const std::vector<uint32_t>& px, int x) {
  using Game = game_test::SampleGlGame;
  const auto step = [&](int from, int y) {
    const Game::Pixel a = Game::PixelAt(px, static_cast<float>(from), static_cast<float>(y));
    const Game::Pixel b = Game::PixelAt(px, static_cast<float>(from + 1), static_cast<float>(y));
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  int longest = 0, run = 0;
  for (int y = 60; y < 700; ++y) {
    const int across = step(x, y);
    const bool cut = across > 40 && across > 2 * std::max(step(x - 1, y), step(x + 1, y));
    run = cut ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

constexpr int kLongestCut = 12;  // rows: a road is 16 or more across

TEST_P(SideBandsPixels, TheLevelGoesOnPastTheEdgesOfTheGameView) {
  if (IsSkipped()) return;
  const int32_t n = GetParam();
  ASSERT_NO_FATAL_FAILURE(LoadLevel(n, false));
  StepLevel(2);
  const std::vector<uint32_t> px = LevelFrame("side_bands_level_" + std::to_string(n));
  EXPECT_LT(LongestCutAt(px, -1), kLongestCut) << "the left band goes on from the ground";
  EXPECT_LT(LongestCutAt(px, 1023), kLongestCut) << "the right band goes on from the ground";
}

// Every level of the sample campaign: the levels whose layout the sample tree holds.
std::vector<int32_t> SampleLevels() {
  std::vector<int32_t> levels;
  for (int32_t n = -3; n <= 44; ++n) {
    if (n == 0) continue;
    char name[40];
    std::snprintf(name, sizeof name, "level_%02d.bin", static_cast<int>(n));
    if (std::filesystem::exists(testing_support::SampleDir() / "data" / "settings" / "levels" / name)) {
      levels.push_back(n);
    }
  }
  return levels;
}

INSTANTIATE_TEST_SUITE_P(SampleLevels, SideBandsPixels, testing::ValuesIn(SampleLevels()),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param);
                         });

}  // namespace
