// The shop's refused purchases and card hovers on the sample's level 2, played through the game's
// own input: which report a refused card gives, the problem bar's turns with the card's rows, the
// bar restarted by a second click, dismissed by the pointer (and replaced by a click while it
// fades out) and let go by hiding the shop, and the description bubble over the hovered card.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/app/strings_info.h"
#include "game/buildings/build_place.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "game/shop/shop_info_window.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/game/shop/shop_level.h"

namespace {

using Game::ObjectShopInfo;
using Game::ResourceKind;
using Game::ShopDialog;

constexpr int kStepsPerSecond = 59;  // 17 ms steps

class ShopReports : public shop_test::ShopLevel {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ShopLevel::SetUp());
    ASSERT_NO_FATAL_FAILURE(OpenShopOnLot());
  }

  void LeaveCards() {
    Move(static_cast<int>(shop->x) + 750, static_cast<int>(shop->y) + 60);  // above the cards, in the dialog
    Step();
  }
  // A press of the second button on the shop, off the cards.
  void CloseShop() {
    Click(static_cast<int>(shop->x) + 750, static_cast<int>(shop->y) + 60, 2);
    Step();
  }
  void SetStock(ResourceKind kind, int32_t amount) {
    Game::ValueObject& counter = *gui->Counter(kind);
    counter.change.AnimateTo(counter.change.target + static_cast<float>(amount - counter.Amount()));
    counter.change.progress = 1.0f;
  }
  // Plenty of every resource.
  void Rich() {
    for (ResourceKind kind : {ResourceKind::Food, ResourceKind::Wood, ResourceKind::Stone, ResourceKind::Silver}) {
      SetStock(kind, 500);
    }
  }
  int BarsOnScreen() const { return static_cast<int>(game_test::ObjectsOn<Game::ShopProblemBar>(*level).size()); }
  float CostLabelAlpha(ObjectShopInfo& item) const {
    return item.rows.At(ObjectShopInfo::kCostRow).At(0)->Alpha.Current();
  }
};

TEST_F(ShopReports, ARefusedCardReportsWhatIsMissingResourcesFirst) {
  struct Case {
    const char* what;
    int32_t wood;    // the stock of wood (the cottage costs 20)
    int32_t people;  // the workers the cottage takes (the level has fewer than 50)
    const char* message;  // the bar's first line, "" for none
    std::array<bool, 5> flashed;
  };
  const Case cases[] = {
      {"lacking both", 5, 50, "no resources info", {false, true, false, false, false}},
      {"lacking workers", 500, 50, "no workers", {false, false, false, false, true}},
  };
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  Game::ObjectInfo& row = Game::gGame->objectsInfo[Game::ObjectKind::House1];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rich();
    SetStock(ResourceKind::Wood, c.wood);
    row.peopelsCost = c.people;
    gui->FlashMissingResources(false, false, false, false, false);
    ClickCard(cottage);
    EXPECT_EQ(lot->free, 1);
    EXPECT_TRUE(shop->Opened);
    EXPECT_EQ(gui->warningShown, c.flashed);
    ASSERT_TRUE(shop->problemBar);
    EXPECT_EQ(shop->barWaiting, 1);
    EXPECT_EQ(shop->reshowItem.Get(), &cottage);
    const Game::TextInfo& line = *shop->problemBar->rows.At(0).At(0);
    EXPECT_EQ(line.Layout->Items.Count(), static_cast<int32_t>(Game::gGame->stringsInfo.GetText(c.message).View().size()));
    EXPECT_EQ(line.TextColor.target, (Color{255, 0, 0, 255}));
    EXPECT_EQ(shop->problemBar->rows.Count(), std::string(c.message) == "no workers" ? 1 : 2);
    // The bar shows once the card's rows are gone, then counts 3 seconds, fades out and goes.
    ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the bar up"));
    EXPECT_EQ(CostLabelAlpha(cottage), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !shop->problemBar; }, 4 * kStepsPerSecond, "the bar gone"));
    Step(6);
    EXPECT_EQ(CostLabelAlpha(cottage), 1.0f) << "the rows are back";
    EXPECT_EQ(BarsOnScreen(), 0);
  }
  // The voice of the lot: "no workers" sits in its slot.
  EXPECT_TRUE(lot->druidVoice);

  // Enough of both: the cottage goes on the lot and the shop closes.
  row.peopelsCost = 1;
  Rich();
  const int32_t wood = level->StockAmount(ResourceKind::Wood);
  ClickCard(cottage);
  EXPECT_EQ(lot->free, 0);
  EXPECT_FALSE(shop->Opened);
  EXPECT_EQ(level->StockAmount(ResourceKind::Wood), wood - 20);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(ShopReports, TwoQuickRefusedClicksGiveOneBarWhoseTimeRestarts) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the bar up"));
  const Game::ShopProblemBar* bar = shop->problemBar.Get();
  Step(2 * kStepsPerSecond);
  gui->FlashMissingResources(false, false, false, false, false);
  ClickCard(cottage);
  EXPECT_EQ(shop->problemBar.Get(), bar);
  EXPECT_EQ(BarsOnScreen(), 1);
  EXPECT_GT(shop->problemBar->remainingTime, 2.9f);
  EXPECT_TRUE(gui->warningShown[1]) << "the counters flash again";
  Step(2 * kStepsPerSecond);  // four seconds after the first: still up
  EXPECT_EQ(shop->problemBar->shown, 1);
  ASSERT_TRUE(RunUntil([&] { return !shop->problemBar; }, 2 * kStepsPerSecond, "the bar gone"));
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(ShopReports, AClickJustAfterTheBarRanOutBringsANewBarAndTheRowsStillComeBack) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->remainingTime < 0.0f; },
                       4 * kStepsPerSecond, "the bar's time out"));
  ASSERT_GT(shop->problemBar->appear, 0.0f) << "still fading out";
  const Game::ShopProblemBar* old = shop->problemBar.Get();
  ClickCard(cottage);
  ASSERT_TRUE(shop->problemBar);
  EXPECT_NE(shop->problemBar.Get(), old);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the new bar up"));
  EXPECT_EQ(BarsOnScreen(), 1) << "the old one has gone";
  ASSERT_TRUE(RunUntil([&] { return !shop->problemBar; }, 4 * kStepsPerSecond, "the new bar gone"));
  Step(6);
  EXPECT_EQ(CostLabelAlpha(cottage), 1.0f);
}

// A refused click while the bar of the card left just before still fades out: that bar goes its
// way and its card's rows come back, and the card now clicked gets a bar of its own.
TEST_F(ShopReports, ARefusedClickOnAnotherCardWhileTheLeftCardsBarFadesOutGivesItItsOwnBar) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  ObjectShopInfo& timberHouse = Record(ShopDialog::kHousesPage, 1);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the bar up"));
  const Handle<Game::ShopProblemBar> old = shop->problemBar;
  ClickCard(timberHouse);  // two steps after leaving the cottage: well within 1/8 s
  ASSERT_GT(old->appear, 0.0f) << "the cottage's bar still fades out";
  ASSERT_TRUE(shop->problemBar);
  EXPECT_NE(shop->problemBar, old);
  EXPECT_EQ(shop->reshowItem.Get(), &timberHouse);
  EXPECT_EQ(shop->problemBar->x, shop->x + timberHouse.card->x + 5.0f) << "over the timber house";
  EXPECT_EQ(BarsOnScreen(), 2) << "both, until the old one has gone";
  EXPECT_EQ(old->shown, 0);

  ASSERT_TRUE(RunUntil([&] { return CostLabelAlpha(timberHouse) == 0.0f; }, 10, "the timber house's rows gone"));
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 9,
                       "the timber house's bar up within 1/8 s"));
  EXPECT_EQ(old->appear, -1.0f) << "faded out";
  EXPECT_EQ(BarsOnScreen(), 1);
  ASSERT_TRUE(RunUntil([&] { return CostLabelAlpha(cottage) == 1.0f; }, 10, "the cottage's rows back"));
  EXPECT_EQ(CostLabelAlpha(timberHouse), 0.0f) << "under its bar";

  ASSERT_TRUE(RunUntil([&] { return !shop->problemBar; }, 4 * kStepsPerSecond, "the timber house's bar gone"));
  Step(6);
  EXPECT_EQ(CostLabelAlpha(timberHouse), 1.0f);
  EXPECT_EQ(BarsOnScreen(), 0);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// The same on one card: left, entered again and refused again while its bar fades out.
TEST_F(ShopReports, ARefusedClickOnACardReenteredWhileItsBarFadesOutShowsOneBarOverIt) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the bar up"));
  const Handle<Game::ShopProblemBar> old = shop->problemBar;
  LeaveCards();
  ClickCard(cottage);
  ASSERT_GT(old->appear, 0.0f) << "the left bar still fades out";
  ASSERT_TRUE(shop->problemBar);
  EXPECT_NE(shop->problemBar, old);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 10, "the new bar up"));
  EXPECT_EQ(BarsOnScreen(), 1);
  EXPECT_EQ(shop->problemBar->x, shop->x + cottage.card->x + 5.0f);
  EXPECT_EQ(CostLabelAlpha(cottage), 0.0f) << "the rows stay faded out under the bar";
  ASSERT_TRUE(RunUntil([&] { return !shop->problemBar; }, 4 * kStepsPerSecond, "the bar gone"));
  Step(6);
  EXPECT_EQ(CostLabelAlpha(cottage), 1.0f);
  EXPECT_EQ(BarsOnScreen(), 0);
}

TEST_F(ShopReports, LeavingTheCardWhileItsRowsFadeOutShowsNoBarAndBringsTheRowsBack) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(shop->problemBar);
  ASSERT_GT(CostLabelAlpha(cottage), 0.0f) << "the rows are still fading out";
  const Handle<Game::ShopProblemBar> bar = shop->problemBar;
  LeaveCards();
  EXPECT_FALSE(shop->problemBar);
  EXPECT_EQ(shop->barDismissed, 0);
  EXPECT_EQ(bar->appear, -1.0f) << "never shown";
  Step(10);
  EXPECT_EQ(bar->appear, -1.0f);
  EXPECT_EQ(CostLabelAlpha(cottage), 1.0f);
  EXPECT_EQ(BarsOnScreen(), 0);
}

TEST_F(ShopReports, HidingTheShopLetsTheBarGoAndTheNextOpeningBringsTheRowsBack) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  SetStock(ResourceKind::Wood, 0);
  ClickCard(cottage);
  ASSERT_TRUE(RunUntil([&] { return shop->problemBar && shop->problemBar->appear == 1.0f; }, 30, "the bar up"));
  const Handle<Game::ShopProblemBar> bar = shop->problemBar;
  CloseShop();
  EXPECT_FALSE(shop->Opened);
  EXPECT_FALSE(shop->problemBar);
  EXPECT_EQ(bar->shown, 0);
  Step(10);
  EXPECT_EQ(BarsOnScreen(), 0);
  EXPECT_EQ(CostLabelAlpha(cottage), 0.0f) << "the rows wait for the next opening";
  ASSERT_NO_FATAL_FAILURE(OpenShopOnLot());
  EXPECT_EQ(CostLabelAlpha(cottage), 1.0f);
}

TEST_F(ShopReports, ASilverOnlyShortfallShowsOnlyTheSilverPairCentredOnTheCard) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  Game::ObjectInfo& row = Game::gGame->objectsInfo[Game::ObjectKind::House1];
  row.woodCost = 0;
  row.silverCost = 15;
  Rich();
  SetStock(ResourceKind::Silver, 4);
  gui->FlashMissingResources(false, false, false, false, false);
  ClickCard(cottage);
  EXPECT_EQ(gui->warningShown, (std::array<bool, 5>{false, false, false, true, false}));
  ASSERT_TRUE(shop->problemBar);
  const Array<Handle<Game::TextInfo>>& amounts = shop->problemBar->rows.At(1);
  ASSERT_EQ(amounts.Count(), 8);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(amounts[i]->Shown, i >= 6 ? 1 : 0) << i;
  const Game::TextInfo& icon = *amounts[6];
  const Game::TextInfo& number = *amounts[7];
  EXPECT_EQ(number.Layout->Items.Count(), 2) << "11 short";
  // The pair's middle on the card's middle (within a pixel's rounding).
  const float left = icon.OffsetX.Current() - icon.Margin.left;
  const float right = number.OffsetX.Current() + number.ContentSize().w + number.Margin.right;
  const float middle = shop->problemBar->x + (left + right) * 0.5f;
  EXPECT_NEAR(middle, shop->x + cottage.card->x + cottage.card->width * 0.5f, 1.0f);
}

TEST_F(ShopReports, TheDescriptionShowsOnlyOverAnOpenCardOfAFullyOpenShop) {
  ObjectShopInfo& cottage = Record(ShopDialog::kHousesPage, 0);
  // Entered while the shop still zooms open: nothing; entered once it is open: the bubble.
  CloseShop();
  ASSERT_TRUE(RunUntil([&] { return shop->Appear == 0.0f; }, 60, "the shop closed"));
  Click(kLotX, kLotY);
  Step();
  ASSERT_TRUE(shop->Opened);
  ASSERT_LT(shop->Appear, 1.0f);
  Hover(cottage);
  EXPECT_FALSE(shop->descriptionWindow);
  ASSERT_TRUE(RunUntil([&] { return shop->Appear == 1.0f; }, 60, "the shop open"));
  LeaveCards();
  Hover(cottage);
  ASSERT_TRUE(shop->descriptionWindow);
  const Game::ShopItemDescriptionWindow& bubble = *shop->descriptionWindow;
  EXPECT_EQ(bubble.shown, 1);
  EXPECT_LE(bubble.width, 250.0f + 20.0f);
  const Point middle = CardMiddle(cottage);
  EXPECT_FLOAT_EQ(bubble.x + bubble.width * 0.5f, middle.x);
  EXPECT_FLOAT_EQ(bubble.y + bubble.height + 10.0f, shop->y + cottage.card->y);

  // Leaving lets it go: it fades out and leaves the screen.
  const Handle<Game::ShopItemDescriptionWindow> kept = shop->descriptionWindow;
  LeaveCards();
  EXPECT_FALSE(shop->descriptionWindow);
  Step(10);
  EXPECT_EQ(kept->appear, -1.0f);

  // A locked card (the stone house comes on level 3) and the druid card show none.
  ObjectShopInfo& stoneHouse = Record(ShopDialog::kHousesPage, 2);
  ASSERT_FALSE(stoneHouse.card->Enabled);
  Hover(stoneHouse);
  EXPECT_FALSE(shop->descriptionWindow);
  shop->tabControl->selectedTab = shop->druidTab;
  Step();
  ObjectShopInfo& hut = Record(ShopDialog::kDruidPage, 0);
  ASSERT_TRUE(hut.card->Enabled);
  Hover(hut);
  EXPECT_FALSE(shop->descriptionWindow);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// A description missing from the texts: the bubble shows its key, as every text does.
TEST_F(ShopReports, ADescriptionMissingFromTheTextsShowsItsKey) {
  Game::StringsInfo& strings = Game::gGame->stringsInfo;
  const int32_t entry = strings.texts.IndexOf("shop house1 info");
  ASSERT_GE(entry, 0);
  strings.texts.RemoveAt(entry);
  Hover(Record(ShopDialog::kHousesPage, 0));
  ASSERT_TRUE(shop->descriptionWindow);
  const Game::FormattedText& text = *shop->descriptionWindow->text;
  const Handle<Game::FormattedText> key = Game::FormattedText::Create(u"shop house1 info", Game::gGame->defaultFont);
  EXPECT_EQ(text.Items.Count(), key->Items.Count());
  EXPECT_EQ(text.Width, key->Width);
  Step(10);
  EXPECT_EQ(shop->descriptionWindow->appear, 1.0f);
}

}  // namespace
