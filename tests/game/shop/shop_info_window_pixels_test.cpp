// The shop's info windows on the OpenGL device over the sample's level 2 with its shop open: the
// description bubble above the hovered card, its ink line closed all round the text and its tail
// under its middle, and a problem bar that darkens the foot of another card by 25 of 255. The frame
// is left in test_output for the eye.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "game/shop/shop_info_window.h"
#include "tests/game/harness/sample_gl_game.h"

namespace {

using ShopInfoPixels = game_test::SampleGlLevel;
using Game::ObjectShopInfo;
using Game::ShopDialog;

TEST_F(ShopInfoPixels, TheBubbleClosesRoundItsTextAboveTheCardAndTheBarShadesAnotherCardsFoot) {
  if (IsSkipped()) return;
  LoadHudTexts();
  std::vector<uint32_t> px, bare;
  Rect bubble, bar, card;
  {
    Handle<Game::Level> level = StartHudLevel(2);
    auto* shop = dynamic_cast<ShopDialog*>(level->Hud()->Shop());
    ASSERT_NE(shop, nullptr);
    shop->Show();
    for (int i = 0; i < 30; ++i) level->Update(0.017f);
    ASSERT_EQ(shop->Appear, 1.0f);
    const Handle<ObjectShopInfo> cottage = shop->pages.At(ShopDialog::kHousesPage).At(0);
    const Handle<ObjectShopInfo> timber = shop->pages.At(ShopDialog::kHousesPage).At(1);
    ASSERT_TRUE(cottage->card->Enabled);
    for (auto kind : {Game::ResourceKind::Wood, Game::ResourceKind::Stone}) {
      Game::ValueObject& counter = *level->Hud()->Counter(kind);
      counter.change.AnimateTo(counter.change.target - static_cast<float>(counter.Amount()));
      counter.change.progress = 1.0f;
    }
    shop->OnItemEnter(cottage);
    shop->ReportMissingResources(timber);
    for (int i = 0; i < 20; ++i) level->Update(0.017f);
    ASSERT_TRUE(shop->descriptionWindow);
    ASSERT_TRUE(shop->problemBar);
    ASSERT_EQ(shop->descriptionWindow->appear, 1.0f);
    ASSERT_EQ(shop->problemBar->appear, 1.0f);
    const Game::ShopInfoWindow& b = *shop->descriptionWindow;
    bubble = {b.x, b.y, b.width, b.height};
    bar = {shop->problemBar->x, shop->problemBar->y, shop->problemBar->width, shop->problemBar->height};
    card = {shop->x + cottage->card->x, shop->y + cottage->card->y, cottage->card->width, cottage->card->height};
    px = Frame(level, "shop_info_windows");
    shop->problemBar->appear = -1.0f;  // the same without the bar
    bare = Frame(level, "shop_info_windows_without_bar");
    shop->ReleaseReferences();
    EndLevel();
  }

  const auto luma = [&](int x, int y) {
    const Pixel p = PixelAt(px, static_cast<float>(x), static_cast<float>(y));
    return (p.r * 3 + p.g * 6 + p.b) / 10;
  };
  // The ink line runs round the whole bubble: every pixel of the ring one in from its edge is well
  // darker than the parchment in the middle of the text's margin, save the gap the tail leaves.
  const int left = static_cast<int>(bubble.x), top = static_cast<int>(bubble.y);
  const int right = left + static_cast<int>(bubble.width) - 1, bottom = top + static_cast<int>(bubble.height) - 1;
  const int face = luma(left + 8, top + static_cast<int>(bubble.height * 0.5f));
  const auto ink = [&](int x, int y) { return luma(x, y) < face - 60; };
  const int gapLeft = left + static_cast<int>((bubble.width - 20.0f) * 0.5f), gapRight = gapLeft + 20;
  for (int x = left + 6; x <= right - 6; ++x) {
    EXPECT_TRUE(ink(x, top) || ink(x, top + 1)) << "top, x " << x - left;
    if (x < gapLeft - 1 || x > gapRight) {
      EXPECT_TRUE(ink(x, bottom) || ink(x, bottom - 1)) << "bottom, x " << x - left;
    }
  }
  for (int y = top + 6; y <= bottom - 6; ++y) {
    EXPECT_TRUE(ink(left, y) || ink(left + 1, y)) << "left, y " << y - top;
    EXPECT_TRUE(ink(right, y) || ink(right - 1, y)) << "right, y " << y - top;
  }
  // The corners: going in along the diagonal, the ink comes before the parchment.
  const int cornerX[] = {left, right, right, left}, cornerY[] = {top, top, bottom, bottom};
  const int dx[] = {1, -1, -1, 1}, dy[] = {1, 1, -1, -1};
  for (int c = 0; c < 4; ++c) {
    bool met = false;
    for (int i = 0; i < 8 && !met; ++i) met = ink(cornerX[c] + dx[c] * i, cornerY[c] + dy[c] * i);
    EXPECT_TRUE(met) << "corner " << c;
  }
  // The tail: parchment in its top middle, ink on its sides, and it ends above the card.
  EXPECT_FALSE(ink((gapLeft + gapRight) / 2, bottom + 2));
  EXPECT_TRUE(ink(gapLeft + 1, bottom + 1) || ink(gapLeft + 2, bottom + 1));
  EXPECT_LE(bubble.y + bubble.height + 10.0f, card.y + 0.5f);
  // The text is drawn in black inside the frame.
  int dark = 0;
  for (int y = top + 10; y < bottom - 10; ++y) {
    for (int x = left + 10; x < right - 10; ++x) dark += luma(x, y) < 60;
  }
  EXPECT_GT(dark, 50);

  // The bar darkens by 25 of 255 where it shows no piece: its left end.
  const float sx = bar.x + 2.0f, sy = bar.y + bar.height - 3.0f;
  const Pixel shaded = PixelAt(px, sx, sy), plain = PixelAt(bare, sx, sy);
  EXPECT_NEAR(shaded.r, plain.r * 230 / 255, 2);
  EXPECT_NEAR(shaded.g, plain.g * 230 / 255, 2);
  EXPECT_NEAR(shaded.b, plain.b * 230 / 255, 2);
}

}  // namespace
