// The shop on the OpenGL device, read back over the sample's level 2: the dialog centred on the
// view with its houses page of cards, an open card's parchment where the layout puts it, and a
// locked card's grey tile with its lock. The frames (and the other two pages) are left in
// test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "runtime/goal_kind_names.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using ShopPixels = game_test::SampleGlLevel;

TEST_F(ShopPixels, TheHousesPageShowsOpenCardsWhereTheLayoutPutsThemAndALockedCardsLock) {
  if (IsSkipped()) return;
  LoadHudTexts();
  std::vector<uint32_t> px;
  Game::ShopDialog* shop = nullptr;
  float openX = 0, openY = 0, lockedX = 0, lockedY = 0, cardW = 0, cardH = 0;
  {
    Handle<Game::Level> level = StartHudLevel(2);
    shop = dynamic_cast<Game::GUI&>(*level->gui).shop.Get();
    ASSERT_NE(shop, nullptr);
    shop->Show();
    for (int i = 0; i < 30; ++i) level->Update(0.017f);
    ASSERT_EQ(shop->Appear, 1.0f);
    const auto card = [&](int32_t n) {
      return Handle<Game::ShopButton>::DynamicCast(shop->housesTab->Children.At(n));
    };
    ASSERT_TRUE(card(0)->Enabled) << "the cottage";
    ASSERT_FALSE(card(2)->Enabled) << "the stone house, from level 3";
    openX = shop->x + card(0)->x;
    openY = shop->y + card(0)->y;
    lockedX = shop->x + card(2)->x;
    lockedY = shop->y + card(2)->y;
    cardW = card(0)->width;
    cardH = card(0)->height;
    px = Frame(level, "shop_level2_houses");
    // For the eye: the other two pages, the first card lit by the pointer.
    shop->tabControl->selectedTab = shop->resourcesTab;
    Handle<Game::ShopButton>::DynamicCast(shop->resourcesTab->Children.At(0))->OnMouseEnter();
    for (int i = 0; i < 12; ++i) level->Update(0.017f);
    Frame(level, "shop_level2_resources");
    shop->tabControl->selectedTab = shop->druidTab;
    level->Update(0.017f);
    Frame(level, "shop_level2_druid");
    EndLevel();
  }
  Game::gEditorRegistry = nullptr;
  GoalKindNames.Reset();

  // The open card's parchment just inside its left edge, half way down; the page's blue-grey just
  // left of it.
  const Pixel parchment = PixelAt(px, openX + 4.0f, openY + cardH * 0.5f);
  EXPECT_TRUE(parchment.r > 200 && parchment.g > 190 && parchment.b > 160)
      << parchment.r << "," << parchment.g << "," << parchment.b;
  const Pixel page = PixelAt(px, openX - 6.0f, openY + cardH * 0.5f);
  EXPECT_TRUE(page.b > page.r) << page.r << "," << page.g << "," << page.b;
  // The locked card: grey at its edge, the lock's gold above its middle.
  const Pixel grey = PixelAt(px, lockedX + 4.0f, lockedY + cardH * 0.5f);
  EXPECT_TRUE(std::abs(grey.r - grey.b) < 24 && grey.r < 160) << grey.r << "," << grey.g << "," << grey.b;
  const Pixel lock = PixelAt(px, lockedX + cardW * 0.5f, lockedY + cardH * 0.5f - 12.0f);
  EXPECT_TRUE(lock.r > 180 && lock.r > lock.b + 60) << lock.r << "," << lock.g << "," << lock.b;
  // Its light grey "From level 3 onwards" reads on the tile: the tile beside the line (left of the
  // text, at the text's height) is far darker than the text's own colour.
  const Pixel tile = PixelAt(px, lockedX + 8.0f, lockedY + cardH - 20.0f);
  const int text = 173 + 177 + 169;
  EXPECT_GE(text - (tile.r + tile.g + tile.b), 200) << tile.r << "," << tile.g << "," << tile.b;
}

}  // namespace
