// A map object's hover tooltip on the sample's first level through the OpenGL device, read back:
// the name in green, what it gives and what it costs with the sample's resource pictures, a cost
// the stock cannot pay in red. The frame is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/actors/map_object.h"
#include "game/app/settings_sheet.h"
#include "game/level/level.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/first_level_screen.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using PanelPixels = game_test::SampleGlGame;

TEST_F(PanelPixels, TheTooltipShowsTheNameGainsAndCostsWithTheShortCostInRed) {
  if (IsSkipped()) return;
  Game::SettingsWorkbook translation("data\\translation.ods");
  translation.Open();
  game->stringsInfo.ReadSheet(translation, "");
  Game::ObjectInfo info;
  info.woodProfit = 10;
  info.peopelsCost = 1;
  info.foodCost = 3;  // the stock has none
  {
    game_test::FirstLevelScreen first(*game);
    const Handle<Game::Level>& level = first.level;
    Handle<Game::MapObject> tree = Create<Game::MapObject>();
    tree->objectInfo = &info;
    tree->infoKey = "tree info";
    tree->enoughPeople = 1;
    tree->x = 450.0f;
    tree->y = 420.0f;
    tree->width = 80.0f;
    tree->height = 60.0f;
    tree->ShowHintPanel(-1.0f);
    Game::PopUpWindow& tip = *tree->tooltip;
    for (int i = 0; i < 10; ++i) {
      tip.Update(0.017f);
      tree->ShowHintPanel(0.017f);
    }
    first.MarkUpdated();

    const std::vector<uint32_t> px = Frame(level, "map_object_tooltip");
    // The name, "Tree", centred on the first line; the food cost, on the third, in red.
    int green = 0, red = 0;
    for (int y = static_cast<int>(tip.y); y < static_cast<int>(tip.y + tip.height); ++y) {
      for (int x = static_cast<int>(tip.x); x < static_cast<int>(tip.x + tip.width); ++x) {
        const uint32_t c = ArgbAt(px, x, y);
        if (Green(c) > Red(c) + 40 && Green(c) > Blue(c) + 40 && Red(c) < 120) ++green;
        if (Red(c) > 200 && Green(c) < 60 && Blue(c) < 60) ++red;
      }
    }
    EXPECT_GT(green, 20) << "the name in green";
    EXPECT_GT(red, 10) << "the food it costs in red";
    // The frame stands over the tree, its bottom on the tree's top.
    EXPECT_EQ(tip.y + tip.height, tree->y);
    tree->CloseTooltip();
  }
}

}  // namespace
