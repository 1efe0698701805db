// The level's head-up display on the OpenGL device, read back over the sample's first level: the
// resources board with its counters, the menu button at the physical left edge of a wide display,
// the demolition button at the right one, and the red glow behind a counter the player lacks. The
// frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/hud/gui.h"
#include "game/app/tween_curves.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using HudPixels = game_test::SampleGlLevel;

TEST_F(HudPixels, TheBoardAndTheCornerButtonsStandAtTheTopAndALackingCounterGlowsRed) {
  if (IsSkipped()) return;
  LoadHudTexts();
  std::vector<uint32_t> px, unlit;
  {
    Handle<Game::Level> level = StartHudLevel(-3);
    auto& gui = dynamic_cast<Game::GUI&>(*level->gui);
    gui.FlashMissingResources(false, true, false, false, false);
    for (int i = 0; i < 20; ++i) level->Update(0.017f);  // the wood glow up to its full strength
    ASSERT_EQ(gui.warningAlpha, 1.0f);
    px = Frame(level, "hud_wide_view");
    gui.FlashMissingResources(false, false, false, false, false);  // every glow hidden
    unlit = Frame(level, "hud_wide_view_unlit");
    game->levelScreen = nullptr;
    game->currentScreen = nullptr;
  }
  Game::gEditorRegistry = nullptr;
  GoalKindNames.Reset();

  // The buttons' wood in both physical corners.
  for (const float x : {-171.0f + 6.0f, 1195.0f - 8.0f}) {
    const Pixel p = PixelAt(px, x, 20.0f);
    EXPECT_TRUE(p.r > p.b && p.r >= 40) << "x " << x << ": " << p.r << "," << p.g << "," << p.b;
  }
  // The glow reddens the wood counter's slot and nothing about the food counter's.
  const auto reddened = [&](float left) {
    int count = 0;
    for (float y = 0.0f; y < 46.0f; y += 1.0f) {
      for (float x = left; x < left + 48.0f; x += 1.0f) {
        const Pixel lit = PixelAt(px, x, y), off = PixelAt(unlit, x, y);
        if (lit.r - off.r > 20 || off.g - lit.g > 20) ++count;
      }
    }
    return count;
  };
  EXPECT_GT(reddened(188.0f), 100) << "the wood glow";
  EXPECT_EQ(reddened(96.0f), 0) << "no food glow";
}

}  // namespace
