// The shop where it meets the rest of the level on the sample's level 2, driven through the game's
// input as a player drives it: a double click on a card, the level won and the level left while
// the shop is open with its description bubble showing, and the pointer leaving the shop straight
// from a card with its bubble or its problem bar up.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/game.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/gui/pause_menu.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/shop/shop_info_window.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/game/shop/shop_level.h"

namespace {

using Game::ObjectShopInfo;
using Game::ResourceKind;
using Game::ShopDialog;
using testing::IsEmpty;

class ShopMeetings : public shop_test::ShopLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShopLevel::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenShopOnLot());
  }
  void Rich() {
    for (ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
      Game::ValueObject& counter = *gui->Counter(kind);
      counter.change.AnimateTo(counter.change.target + static_cast<float>(500 - counter.Amount()));
      counter.change.progress = 1.0f;
    }
  }
  template <class T>
  int OnScreen(const Game::GameScreen& screen) const {
    return static_cast<int>(game_test::ObjectsOn<T>(screen).size());
  }
};

// The second click of a double click lands on the card of a shop that the first one closed: one
// house, paid once, and no report over a closed shop.
TEST_F(ShopMeetings, ADoubleClickOnAnAffordableCardBuysOnce) {
  Rich();
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  const int32_t wood = Counter(ResourceKind::Wood).Amount();
  const int houses = OnScreen<Game::House>(*level);
  Hover(cottage);
  const Point p = CardMiddle(cottage);
  Click(static_cast<int>(p.x), static_cast<int>(p.y));
  Click(static_cast<int>(p.x), static_cast<int>(p.y));
  Step(60);
  EXPECT_EQ(OnScreen<Game::House>(*level), houses + 1);
  EXPECT_EQ(Counter(ResourceKind::Wood).Amount(), wood - cottage.objectInfo->woodCost);
  EXPECT_FALSE(shop->Opened);
  EXPECT_EQ(OnScreen<Game::ShopProblemBar>(*level), 0);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Won with the shop open and its bubble showing: the bubble goes at once, and nothing is bought
// on the won level while the workers cheer, before the result comes.
TEST_F(ShopMeetings, TheLevelWonWithTheShopOpenLeavesNoBubbleAndBuysNothing) {
  Rich();
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  Hover(cottage);
  ASSERT_TRUE(shop->descriptionWindow);
  Type(u"pldrwyzu");
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(level->completion); }, 200, "the win"));
  Step(10);
  EXPECT_TRUE(game_test::ObjectsOn<Game::ShopItemDescriptionWindow>(*level).empty()) << "the bubble stays";
  const int houses = OnScreen<Game::House>(*level);
  ClickCard(cottage);
  Step();
  EXPECT_EQ(OnScreen<Game::House>(*level), houses) << "a house bought on the won level";
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// Left for the map through the pause menu while the shop is open with its bubble: the next level
// starts with a closed shop and nothing of the old one.
TEST_F(ShopMeetings, LeavingTheLevelWithTheShopOpenLeavesNothingForTheNextLevel) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  Hover(cottage);
  ASSERT_TRUE(shop->descriptionWindow);
  Key(27);  // not the shop's: the focus is not on it
  Step();
  const Game::Button& menuButton = *gui->menuButton;
  Move(static_cast<int>(menuButton.x + menuButton.width / 2), static_cast<int>(menuButton.y + menuButton.height / 2));
  Step();
  Click(static_cast<int>(menuButton.x + menuButton.width / 2), static_cast<int>(menuButton.y + menuButton.height / 2));
  Step(30);
  ASSERT_TRUE(gui->pauseMenu && gui->pauseMenu->Opened) << "the menu button opens the pause menu over the shop";
  Game::PauseMenu& menu = *gui->pauseMenu;
  menu.OnMapConfirmed({});
  shop = nullptr;
  lot = nullptr;
  gui = nullptr;
  level = nullptr;
  ASSERT_TRUE(RunUntil([&] { return Game::gGame->currentScreen && Game::gGame->currentScreen->kind == Game::ScreenKind::Map; },
                       300, "the map"));
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + 2);
  ASSERT_TRUE(RunUntil([&] { return Game::gGame->levelScreen && Game::gGame->fade < 0.0f; }, 300, "the level again"));
  auto* again = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
  ASSERT_NE(again, nullptr);
  Step(30);
  EXPECT_EQ(OnScreen<Game::ShopItemDescriptionWindow>(*again), 0);
  EXPECT_EQ(OnScreen<Game::ShopDialog>(*again), 1);
  auto* hud = dynamic_cast<Game::GUI*>(again->Hud());
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(hud->shop->Opened);
  EXPECT_EQ(hud->shop->Appear, 0.0f);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The pointer goes from a card straight off the shop (onto the HUD's menu button, or the ground
// beside the dialog), or onto the shop's close button: the card is left, and its bubble goes.
TEST_F(ShopMeetings, LeavingTheShopFromACardTakesTheBubbleAway) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  const Game::GameObject& menuButton = *gui->menuButton;
  const Point offShop[] = {{menuButton.x + menuButton.width / 2.0f, menuButton.y + menuButton.height / 2.0f},
                           {shop->x - 40.0f, shop->y + shop->height / 2.0f},
                           {shop->x + 760.0f, shop->y + 13.0f}};  // on the close button
  for (const Point& off : offShop) {
    Hover(cottage);
    ASSERT_TRUE(shop->descriptionWindow);
    Move(static_cast<int>(off.x), static_cast<int>(off.y));
    Step(30);
    EXPECT_FALSE(shop->descriptionWindow) << "at " << off.x << ", " << off.y;
    EXPECT_TRUE(game_test::ObjectsOn<Game::ShopItemDescriptionWindow>(*level).empty());
    EXPECT_FALSE(cottage.card->isHovered) << "the card stays lit";
  }
}

// The same with a refused card's problem bar up: the bar goes and the card's rows come back.
TEST_F(ShopMeetings, LeavingTheShopFromARefusedCardDismissesItsBar) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  Game::ValueObject& wood = Counter(ResourceKind::Wood);
  wood.change.AnimateTo(wood.change.target - static_cast<float>(wood.Amount()));
  wood.change.progress = 1.0f;
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->shown; }, 60, "the bar"));
  const Game::GameObject& menuButton = *gui->menuButton;
  Move(static_cast<int>(menuButton.x + menuButton.width / 2.0f), static_cast<int>(menuButton.y + menuButton.height / 2.0f));
  Step(30);
  EXPECT_FALSE(shop->problemBar);
  EXPECT_TRUE(game_test::ObjectsOn<Game::ShopProblemBar>(*level).empty());
  EXPECT_EQ(cottage.rows.At(ObjectShopInfo::kCostRow).At(0)->Alpha.Current(), 1.0f) << "the rows back";
}

}  // namespace
