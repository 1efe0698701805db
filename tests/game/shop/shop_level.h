#pragma once
// The sample's level 2, booted as the program runs, for the shop's tests: its HUD, its shop and the
// free lot by the main building (placed at (350, 300)), and the pointer moves a player makes to
// open the shop on that lot and to hover and click its cards.

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/game.h"
#include "game/buildings/build_place.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace shop_test {

class ShopLevel : public game_test::GameHarness {
 protected:
  static constexpr int kLotX = 400, kLotY = 325;  // a point on the free lot

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample(), game_test::BootTo::Level(2)));
    level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    ASSERT_NE(level, nullptr);
    gui = dynamic_cast<Game::GUI*>(level->Hud());
    ASSERT_NE(gui, nullptr);
    shop = gui->shop.Get();
    ASSERT_NE(shop, nullptr);
    for (Game::BuildPlace* candidate : game_test::ObjectsOn<Game::BuildPlace>(*level)) {
      if (candidate->placement->X == 350 && candidate->placement->Y == 300) lot = candidate;
    }
    ASSERT_NE(lot, nullptr);
    Step(40);  // past the level's start
  }
  void TearDown() override {
    shop = nullptr;
    lot = nullptr;
    GameHarness::TearDown();
  }

  // The lot pressed as a player does, until the shop stands fully open.
  void OpenShopOnLot() {
    Move(kLotX, kLotY);
    Step();
    Click(kLotX, kLotY);
    Step();
    ASSERT_TRUE(RunUntil([&] { return shop->Appear >= 1.0f; }, 120, "the shop open"));
  }

  Game::ObjectShopInfo& Record(int32_t page, int32_t cell) { return *shop->pages.At(page).At(cell); }
  // The middle of a card on the screen.
  Point CardMiddle(const Game::ShopButton& card) const {
    return {shop->x + card.x + card.width * 0.5f, shop->y + card.y + card.height * 0.5f};
  }
  void Hover(const Game::ShopButton& card) {
    const Point p = CardMiddle(card);
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
  }
  void ClickCard(const Game::ShopButton& card) {
    Hover(card);
    const Point p = CardMiddle(card);
    Click(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
  }
  Point CardMiddle(const Game::ObjectShopInfo& item) const { return CardMiddle(*item.card); }
  void Hover(const Game::ObjectShopInfo& item) { Hover(*item.card); }
  void ClickCard(const Game::ObjectShopInfo& item) { ClickCard(*item.card); }
  Game::ValueObject& Counter(Game::ResourceKind kind) { return *gui->Counter(kind); }

  Game::Level* level = nullptr;
  Game::GUI* gui = nullptr;
  Game::ShopDialog* shop = nullptr;
  Game::BuildPlace* lot = nullptr;
};

}  // namespace shop_test
