// The level's ground on the OpenGL device, read back: the sample's meadow and its side tiles fill
// the whole wide view (-171 .. 1195). The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/level.h"
#include "presentation/animation_player.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using LevelPixels = game_test::SampleGlGame;

// A level of that number with its ground and side tiles as the loader takes them.
Handle<Game::Level> LevelWithGround(int32_t number) {
  Handle<Game::Level> level = Create<Game::Level>(number);
  const std::string folder = Game::Level::FileNames(number).pictures.CStr();
  level->groundRows = 10;
  level->ground = Game::Animation::MakeFromCString((folder + "ground").c_str());
  for (int i = 1; i <= 20; ++i) {
    const std::string tile = folder + "ground_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    level->groundTiles.Append(Game::Animation::MakeFromCString(tile.c_str()));
  }
  return level;
}

TEST_F(LevelPixels, TheSampleGroundAndItsSideTilesFillTheWideView) {
  if (IsSkipped()) return;
  Handle<Game::Level> level = LevelWithGround(-3);
  const std::vector<uint32_t> px = Frame(level, "level_ground_wide_view");
  // Meadow green across every column, in a row inside a tile row and one inside another.
  for (const int y : {38, 420}) {
    int bare = -1;
    for (int x = 0; x < kWideWidth && bare < 0; ++x) {
      const uint32_t argb = px[static_cast<size_t>(y) * kWideWidth + static_cast<size_t>(x)];
      const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      if (!(g >= 100 && g > r && g > b)) bare = x;
    }
    EXPECT_EQ(bare, -1) << "row " << y << ": screen column " << bare << " is not meadow";
  }
}

TEST_F(LevelPixels, LevelOnesMeadowHasItsLakeAndItsRoad) {
  if (IsSkipped()) return;
  Handle<Game::Level> level = LevelWithGround(1);
  const std::vector<uint32_t> px = Frame(level, "level_01_ground_wide_view");
  EXPECT_TRUE(Meadow(ArgbAt(px, 100, 100)));
  EXPECT_TRUE(Meadow(ArgbAt(px, -100, 400))) << "the left band";
  EXPECT_TRUE(Meadow(ArgbAt(px, 1100, 400))) << "the right band";
  const Pixel lake = PixelAt(px, 780, 300);
  EXPECT_GT(lake.b, lake.g);
  EXPECT_GT(lake.b, lake.r);
  const Pixel road = PixelAt(px, 340, 500);
  EXPECT_GT(road.r, road.b) << "sand";
  EXPECT_FALSE(Meadow(ArgbAt(px, 340, 500)));
}

}  // namespace
