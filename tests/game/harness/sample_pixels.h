#pragma once
// SamplePixels: the game object over the OpenGL device in a hidden window, on the sample tree, in
// the wide view (1366 x 768, the 1024 view 171 pixels in), with every animation of the sample
// registered and the tween curves filled. Frame draws a screen as the game does (its transform,
// the screen, the fade overlay), reads the back buffer and leaves it in test_output under a name.
//
//   TEST_F(SamplePixels, TheMenuShowsItsPicture) {
//     if (IsSkipped()) return;
//     const std::vector<uint32_t> px = Frame(screen, "menu");
//     EXPECT_GT(At(px, 600, 20).b, 150);
//   }

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/tween_curves.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"

namespace game_test {

class SamplePixels : public gr_test::GlGraphics {
 public:
  static constexpr int kWideWidth = 1366, kHeight = 768, kBand = 171;

  struct Rgb {
    int r, g, b;
  };

  // The pixel at column x, row y of the wide frame.
  static Rgb WideAt(const std::vector<uint32_t>& px, int x, int y) {
    const uint32_t argb = px[static_cast<size_t>(y) * kWideWidth + static_cast<size_t>(x)];
    return {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
            static_cast<int>(argb & 0xFF)};
  }
  // The pixel at (x, y) of the 1024 view.
  static Rgb At(const std::vector<uint32_t>& px, float x, float y) {
    return WideAt(px, static_cast<int>(x) + kBand, static_cast<int>(y));
  }

 protected:
  void SetUp() override {
    sysSetProgramFolder(testing_support::SampleDir().string());
    StartGl(kWideWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    grInstallSpriteLibrary();
    gSpriteAnimationCache->Clear();
    LoadAnimationList();
    InitTweenCurves();
    g_wideMode = 1;
    g_wideOffset = kBand;
    game_ = Create<Game::Game>();
    Game::gGame = game_.Get();
  }
  void TearDown() override {
    if (game_) game_->currentScreen = nullptr;
    Game::gGame = nullptr;
    game_ = nullptr;
    g_wideMode = 0;
    g_wideOffset = 0;
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
    GlGraphics::TearDown();
  }

  // One frame of the screen, read back and saved under `name`.
  std::vector<uint32_t> Frame(const Handle<Game::GameScreen>& screen, const std::string& name) {
    game_->currentScreen = screen;
    QuadBatcher batcher;
    batcher.BeginFrame();
    game_->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    std::vector<uint32_t> px = ReadBackBuffer();
    Save(name, px, kWideWidth, kHeight);
    return px;
  }
  testing_support::EngineEnv env;
  Handle<Game::Game> game_;
};

}  // namespace game_test
