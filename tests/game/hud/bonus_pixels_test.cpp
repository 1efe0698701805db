// The bonus bar on the OpenGL device, read back over the sample's first level: the bar along the
// bottom with its gold fill up to the first bonus, whose button is lit while the later one stays
// grey. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/tween_curves.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using BonusPixels = game_test::SampleGlLevel;

TEST_F(BonusPixels, TheFillReachesTheReadyBonusWhoseButtonLightsWhileTheNextStaysGrey) {
  if (IsSkipped()) return;
  LoadHudTexts();
  LoadGlobalMetadata();
  LoadLevelMetadata(-3);  // MoveSpeed at 15 and WorkSpeed at 45 of 90 s
  std::vector<uint32_t> px;
  float firstX = 0.0f, secondX = 0.0f;
  {
    Handle<Game::Level> level = Create<Game::Level>(-3);
    level->levelIndex = 0;
    level->metadata = Game::Metadata::MakeView(MetadataNative::gMetadata->Level);
    game->currentScreen = level;
    game->levelScreen = level;
    level->gui = Game::GUI::MakeForLevel(*level);
    level->AddObject(level->gui);
    level->RefreshInterface();
    Game::BonusBar& bar = *dynamic_cast<Game::GUI&>(*level->gui).bonusBar;
    ASSERT_EQ(bar.bonuses.Count(), 2);
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    bar.charge = 20.0f;
    for (int i = 0; i < 3; ++i) level->Update(0.017f);  // drawn once stepped
    ASSERT_TRUE(bar.At(0).ready);
    ASSERT_FALSE(bar.At(1).ready);
    firstX = bar.At(0).button->x;
    secondX = bar.At(1).button->x;
    px = Frame(level, "bonus_bar");
    game->levelScreen = nullptr;
    game->currentScreen = nullptr;
  }
  ForgetLevelMetadata();
  Game::gEditorRegistry = nullptr;
  GoalKindNames.Reset();

  // Gold fill from the bar's left cap to the first button; none near the bar's right end.
  const auto gold = [](Pixel p) { return p.r > 180 && p.g > 120 && p.b < 110; };
  EXPECT_TRUE(gold(PixelAt(px, 311.0f + 30.0f, 735.0f)));
  EXPECT_FALSE(gold(PixelAt(px, 311.0f + 390.0f, 735.0f)));
  // The ready button's sign in colour, the other's grey.
  const auto saturation = [&](float x) {
    int most = 0;
    for (float y = 718.0f; y < 752.0f; y += 1.0f) {
      for (float dx = 10.0f; dx < 34.0f; dx += 1.0f) {
        const Pixel p = PixelAt(px, x + dx, y);
        most = std::max(most, std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}));
      }
    }
    return most;
  };
  EXPECT_GT(saturation(firstX), 60);
  EXPECT_LT(saturation(secondX), saturation(firstX));
}

}  // namespace
