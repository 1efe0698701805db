// The goals band on the OpenGL device, read back: the sample's band picture across the whole wide
// view, the summary just inside its left edge and the listed goals with their gold tokens after it.
// The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "presentation/resource_caches.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using GoalsPixels = game_test::SampleGlGame;

TEST_F(GoalsPixels, TheBandSpansTheWideViewAndListsTheGoalsWithTheirTokens) {
  if (IsSkipped()) return;
  Game::FillGoalKindNames();
  game->LoadSettings();
  game->defaultFont = GetFont("Data\\Fonts\\font.font");
  Handle<Game::Level> level = Create<Game::Level>(-3);
  level->levelIndex = 0;
  game->levelScreen = level;
  Game::LevelInfo& row = game->levelsInfo.levels.At(0);
  row.goals.At(static_cast<int32_t>(Game::GoalKind::Food)).target = 5;  // beside the row's wood goal
  row.goals.At(static_cast<int32_t>(Game::GoalKind::Tree)).target = 0;  // the two alone

  const Handle<Game::GoalsPanel> panel = Create<Game::GoalsPanel>(level, Handle<Game::GameObject>());
  panel->layer = Game::GoalsPanel::kLayer;
  level->AddObject(panel);
  panel->SortGoals();
  level->Update(0.017f);
  ASSERT_EQ(panel->openCount, 2);
  const std::vector<uint32_t> px = Frame(level, "goals_band_wide_view");
  game->levelScreen = nullptr;
  GoalKindNames.Reset();

  // The band's wood, dark and warm, in the left band, the middle and the right band.
  for (const float x : {-160.0f, 512.0f, 1180.0f}) {
    const Pixel p = PixelAt(px, x, 766.0f);
    EXPECT_TRUE(p.r > p.b && p.r >= 40 && p.r < 200) << "x " << x << ": " << p.r << "," << p.g << "," << p.b;
  }
  // The first goal's token: gold (red and green well above blue) where the first line starts.
  const Game::GoalItem& first = *panel->items[0];
  int gold = 0;
  for (float y = first.y; y < first.y + 16.0f; y += 1.0f) {
    for (float x = first.x; x < first.x + 16.0f; x += 1.0f) {
      const Pixel p = PixelAt(px, x, y);
      if (p.r > 180 && p.g > 120 && p.b < 100) ++gold;
    }
  }
  EXPECT_GT(gold, 20) << "the goal token at " << first.x << ", " << first.y;
}

}  // namespace
