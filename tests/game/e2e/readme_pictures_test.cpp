// The README's two pictures, a level in play and the world map, drawn by the game on the OpenGL
// device from the sample tree and written at half size to test_output/readme_level.png and
// test_output/readme_map.png. Not part of the suite: scripts/readme_pictures.sh runs it and copies
// the pictures into docs/.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/frontend/map.h"
#include "tests/game/harness/sample_gl_game.h"
#include "tests/support/gfx_test_support.h"

namespace {

class ReadmePictures : public game_test::SampleGlPlayedLevel {
 protected:
  void TearDown() override {
    map = nullptr;
    SampleGlPlayedLevel::TearDown();
  }

  // The frame at half its size, each pixel the mean of the four it stands for, written as `name`.
  // Fails when the picture is nearly one colour (a frame that drew nothing).
  static void WriteHalf(const std::vector<uint32_t>& px, const char* name) {
    constexpr int w = kWideWidth / 2, h = kHeight / 2;
    std::vector<uint32_t> half(static_cast<size_t>(w) * h);
    std::set<uint32_t> colours;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int sum[3] = {};
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const uint32_t argb = px[static_cast<size_t>(2 * y + dy) * kWideWidth + 2 * x + dx];
            sum[0] += Red(argb), sum[1] += Green(argb), sum[2] += Blue(argb);
          }
        }
        const uint32_t mean = 0xFF000000u | static_cast<uint32_t>((sum[0] / 4) << 16) |
                              static_cast<uint32_t>((sum[1] / 4) << 8) | static_cast<uint32_t>(sum[2] / 4);
        half[static_cast<size_t>(y) * w + x] = mean;
        if (colours.size() < 64) colours.insert(mean);
      }
    }
    EXPECT_GE(colours.size(), 64u) << name << " is nearly one colour";
    ASSERT_TRUE(gfx_test::WritePng(gfx_test::OutputPath(name), w, h, half)) << name;
  }

  Handle<Game::Map> map;
};

// Level 14, the coast, a few seconds into play: its workers at their first jobs.
TEST_F(ReadmePictures, DISABLED_ALevelInPlay) {
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(LoadLevel(14, false));
  StepLevel(240);
  WriteHalf(LevelFrame("readme_level_full"), "readme_level");
}

// The world map of a player half way through the campaign: the points won green, the next one open.
TEST_F(ReadmePictures, DISABLED_TheWorldMap) {
  if (IsSkipped()) return;
  LoadGame();
  for (int32_t slot = 0; slot <= 22; ++slot) game->currentPlayer->GetLevelStats(slot)->rating = slot < 22 ? 3 : 0;
  map = Create<Game::Map>();
  game->currentScreen = map;
  map->Update(1.0f);
  WriteHalf(Frame(map, "readme_map_full"), "readme_map");
}

}  // namespace
