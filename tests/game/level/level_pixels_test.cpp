// The level's ground on the OpenGL device, read back: the sample's meadow and its side tiles fill
// the whole wide view (-171 .. 1195). The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders.h"
#include "game/app/game.h"
#include "game/level/level.h"
#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWideWidth = 1366, kHeight = 768, kBand = 171;

class LevelPixels : public gr_test::GlGraphics {
 protected:
  void TearDown() override {
    g_wideMode = 0;
    g_wideOffset = 0;
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
    GlGraphics::TearDown();
  }
  testing_support::EngineEnv env;
};

TEST_F(LevelPixels, TheSampleGroundAndItsSideTilesFillTheWideView) {
  sysSetProgramFolder(testing_support::SampleDir().string());
  StartGl(kWideWidth, kHeight);
  if (IsSkipped() || HasFatalFailure()) return;
  grInstallSpriteLibrary();
  gSpriteAnimationCache->Clear();
  LoadAnimationList();
  g_wideMode = 1;
  g_wideOffset = kBand;

  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  {
    // The ground as the loader takes it for level -3.
    Handle<Game::Level> level = Create<Game::Level>(-3);
    level->groundRows = 10;
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    for (int i = 1; i <= 20; ++i) {
      const std::string tile =
          "data\\images\\levels\\level_-3\\ground_" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      level->groundTiles.Append(Game::Animation::MakeFromCString(tile.c_str()));
    }
    game->currentScreen = level;
    QuadBatcher batcher;
    batcher.BeginFrame();
    game->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    game->currentScreen = nullptr;
  }
  const std::vector<uint32_t> px = ReadBackBuffer();
  Save("level_ground_wide_view", px, kWideWidth, kHeight);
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
  game = nullptr;
  Game::gGame = nullptr;
}

}  // namespace
