// The shop dialog on the sample's level 2, booted as the program runs: the layout of its pages and
// cards, the cards' availability by the level's rank, the cost and profit rows of the item records
// (which pieces show, centred, red where the stock falls short), closing by the second button and
// Escape, a purchase through a click on a card (on the lot pressed last), the locked card and the
// card a script locks, the hover held to the tutorial tip's target, and a card picture missing
// from the data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/app/screen_id.h"
#include "game/buildings/build_place.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/level/tutorial_services.h"
#include "game/shop/object_shop_info.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_dialog.h"
#include "presentation/sprite_animation.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/game/shop/shop_level.h"

namespace {

using Game::BuildPlace;
using Game::ObjectShopInfo;
using Game::ShopButton;
using Game::ShopDialog;

class ShopTest : public shop_test::ShopLevel {
 protected:
  ShopButton& Card(const Game::TabItem& tab, int32_t n) {
    return *Handle<ShopButton>::DynamicCast(tab.Children.At(n));
  }
  // The free lot, the shop opened on it.
  BuildPlace& OpenShopOnLot() {
    ShopLevel::OpenShopOnLot();
    return *lot;
  }
};

TEST_F(ShopTest, InitCentresTheDialogAndPlacesTheCardsOfEachPageOnItsGrid) {
  const ShopButton& first = Card(*shop->housesTab, 0);
  ASSERT_EQ(first.width, 230.0f) << "the sample's selected frame";
  ASSERT_EQ(first.height, 272.0f);
  // W = 3bw + 100, H = 2bh + 112.5, at 462 - 1.5bw and 328 - bh.
  EXPECT_EQ(shop->width, 790.0f);
  EXPECT_EQ(shop->height, 656.5f);
  EXPECT_EQ(shop->x, 117.0f);
  EXPECT_EQ(shop->y, 56.0f) << "55.75 rounds up";
  EXPECT_EQ(shop->layer, ShopDialog::kLayer);
  EXPECT_EQ(shop->tabControl->Children.Count(), 3);
  EXPECT_EQ(shop->resourcesTab->headerX, shop->housesTab->headerX + shop->housesTab->headerWidth + 10.0f);
  EXPECT_EQ(shop->druidTab->headerX, shop->resourcesTab->headerX + shop->resourcesTab->headerWidth + 10.0f);
  EXPECT_NE(shop->druidTab->pagePicture, nullptr);

  // Columns 27 + c (bw + 20), rows 68.75 + r (bh + 17.5), rounded with halves down.
  const float xs[] = {27.0f, 277.0f, 527.0f}, ys[] = {69.0f, 358.0f};
  for (const Game::TabItem* tab : {shop->housesTab.Get(), shop->resourcesTab.Get()}) {
    ASSERT_EQ(tab->Children.Count(), 6);
    for (int32_t k = 0; k < 6; ++k) {
      const ShopButton& card = Card(*tab, k);
      EXPECT_EQ(card.x, xs[k % 3]) << k;
      EXPECT_EQ(card.baseY, ys[k / 3]) << k;
      EXPECT_EQ(card.tag, k);
      EXPECT_EQ(card.druidText, 0);
    }
  }
  ASSERT_EQ(shop->druidTab->Children.Count(), 1);
  const ShopButton& druid = Card(*shop->druidTab, 0);
  EXPECT_EQ(druid.x, 277.0f) << "bw + 47";
  EXPECT_EQ(druid.baseY, 213.0f) << "bh / 2 + 77.5";
  EXPECT_EQ(druid.druidText, 1);
  EXPECT_EQ(druid.y, 213.0f - 75.0f) << "an open druid card stands 75 higher";
  EXPECT_EQ(Record(2, 0).infoKey, "druid hut info");
  EXPECT_EQ(Record(1, 3).objectInfo, &Game::gGame->objectsInfo[Game::ObjectKind::FoodFactory2]);
}

TEST_F(ShopTest, ACardIsOpenFromTheLevelItsRowNamesRankedAboveFortyByTenTimesTheNumberLessFourHundred) {
  const struct {
    int32_t number, rank;
  } ranks[] = {{-3, -3}, {5, 5}, {40, 40}, {41, 10}, {45, 50}};
  for (const auto& r : ranks) EXPECT_EQ(ShopDialog::LevelRank(r.number), r.rank) << r.number;

  // Level 2: houses 1, 2 and 4 open; 3, 5 and 6 from levels 3, 4 and 5.
  const bool open[] = {true, true, false, true, false, false};
  for (int32_t k = 0; k < 6; ++k) {
    const ShopButton& card = Card(*shop->housesTab, k);
    EXPECT_EQ(card.Enabled != 0, open[k]) << k;
    EXPECT_EQ(card.availableLevel, Record(0, k).objectInfo->availableOnLevel);
  }
  ShopButton& locked = Card(*shop->housesTab, 2);
  EXPECT_EQ(locked.AvailabilityText(), u"From level 3 onwards");
  locked.availableLevel = 7;
  EXPECT_EQ(locked.AvailabilityText(), u"From level 7 onwards");
  ShopButton& scripted = Card(*shop->druidTab, 0);  // locked by a script past its level
  scripted.Enabled = 0;
  EXPECT_EQ(scripted.AvailabilityText(), u"Not available now");
}

TEST_F(ShopTest, TheRowsShowOnlyThePartsOfThePriceAndTheProfitsThereAreCentredOnTheCard) {
  ObjectShopInfo& record = Record(0, 0);
  Game::ObjectInfo woodOnly;
  woodOnly.woodCost = 25;
  record.objectInfo = &woodOnly;
  const Handle<ObjectShopInfo> item = Handle<ObjectShopInfo>::FromIndexCounted(record.selfIndex);
  shop->RefreshItem(item, true);
  shop->ShowItemInfo(item, true);
  shop->RefreshItem(item, false);
  const Array<Handle<Game::TextInfo>>& cost = record.rows.At(ObjectShopInfo::kCostRow);
  std::vector<int32_t> shown;
  for (int32_t i = 0; i < cost.Count(); ++i) {
    if (cost[i]->Shown) shown.push_back(i);
  }
  EXPECT_THAT(shown, testing::ElementsAre(0, 5, 6)) << "the label, the wood icon and amount";
  // Centred: the label's left and the amount's right stand as far from the card's edges (to the
  // whole pixel).
  const float left = cost[0]->OffsetX.target;
  const float right = cost[6]->OffsetX.target + cost[6]->ContentSize().w + cost[6]->Margin.right;
  EXPECT_NEAR(left, 230.0f - right, 1.0f);
  EXPECT_EQ(cost[5]->OffsetX.target, left + cost[0]->ContentSize().w + 10.0f);
  const Array<Handle<Game::TextInfo>>& profit = record.rows.At(ObjectShopInfo::kProfitRow);
  for (int32_t i = 0; i < profit.Count(); ++i) EXPECT_EQ(profit[i]->Shown, 0) << "no profit: nothing shows, " << i;
  EXPECT_EQ(profit[0]->Alpha.target, 0.0f);

  // A profit brings the label back with its pair.
  woodOnly.silverProfit = 3;
  shop->RefreshItem(item, true);
  shop->ShowItemInfo(item, true);
  EXPECT_EQ(profit[0]->Shown, 1);
  EXPECT_EQ(profit[ObjectShopInfo::kProfitSilver]->Shown, 1);
  EXPECT_EQ(profit[ObjectShopInfo::kProfitWood]->Shown, 0);
}

// Every card of the sample, as the open shop lays it out: each row of the price and the gains stays
// inside its card, and no piece runs into the next one (a picture is drawn from its frame's
// offset, so its whole frame counts, not only its box in the atlas).
TEST_F(ShopTest, EveryCardsRowsStayOnTheCardAndNoIconCoversItsAmount) {
  constexpr float kEdge = 6.0f;  // the card's rim and a little air
  OpenShopOnLot();
  Step(10);
  for (int32_t page = 0; page < shop->pages.Count(); ++page) {
    for (int32_t cell = 0; cell < shop->pages.At(page).Count(); ++cell) {
      const ObjectShopInfo& record = Record(page, cell);
      const float cardWidth = record.card->width;
      for (const int32_t r : {ObjectShopInfo::kCostRow, ObjectShopInfo::kProfitRow}) {
        const Array<Handle<Game::TextInfo>>& row = record.rows.At(r);
        float lastRight = -1.0e6f;
        for (int32_t i = 0; i < row.Count(); ++i) {
          const Game::TextInfo& piece = *row[i];
          if (!piece.Shown) continue;
          float left = piece.OffsetX.target, right = left + piece.ContentSize().w;
          if (piece.Picture) {
            const SpriteAnimation& sprite = *piece.Picture->spriteAnimation;
            left += sprite.boxLeft;
            right = left + sprite.boxWidth;
          } else {
            right = left + static_cast<float>(piece.Layout->Width);
          }
          const std::string where = record.infoKey.CStr() + std::string(" row ") + std::to_string(r) + " piece " +
                                    std::to_string(i);
          EXPECT_GE(left, kEdge) << where;
          EXPECT_LE(right, cardWidth - kEdge) << where;
          EXPECT_GE(left, lastRight) << where << " runs into the piece before it";
          lastRight = right;
        }
      }
    }
  }
}

TEST_F(ShopTest, AnAmountTurnsRedWhileTheStockFallsShortAndGreyAgainWhenItGrows) {
  OpenShopOnLot();
  ObjectShopInfo& record = Record(0, 1);  // the timber house: 30 wood, 10 stone
  Game::ValueObject& wood = Counter(Game::ResourceKind::Wood);
  wood.baseAmount = 10 - static_cast<int32_t>(wood.change.target);
  Step();
  const Array<Handle<Game::TextInfo>>& cost = record.rows.At(ObjectShopInfo::kCostRow);
  const Game::TextInfo& woodAmount = *cost[ObjectShopInfo::kCostWood];
  EXPECT_EQ(woodAmount.TextColor.target, Game::kShopRed);
  EXPECT_EQ(cost[ObjectShopInfo::kCostStone]->TextColor.target, Game::kShopGrey);
  EXPECT_EQ(cost[ObjectShopInfo::kCostWood - 1]->TextColor.target, (Color{255, 255, 255, 255})) << "icons stay white";
  wood.baseAmount += 25;
  Step();
  EXPECT_EQ(woodAmount.TextColor.target, Game::kShopGrey);
  for (int32_t i = 2; i <= 8; i += 2) {
    EXPECT_NE(record.rows.At(ObjectShopInfo::kProfitRow)[i]->TextColor.target, Game::kShopRed) << i;
  }
}

TEST_F(ShopTest, TheSecondButtonAndEscapeCloseItAPrimaryPressOnItsEmptyAreaDoesNot) {
  const auto emptyArea = [&] { return Point{shop->x + 5.0f, shop->y + shop->height - 5.0f}; };
  const struct {
    const char* what;
    std::function<void()> act;
    bool closes;
  } cases[] = {
      {"primary press on empty area", [&] { shop->OnPress(emptyArea(), 0); }, false},
      {"second button", [&] { shop->OnPress(emptyArea(), -1); }, true},
      {"another key", [&] { shop->OnKeyDown(13, 0); }, false},
      {"Escape", [&] { shop->OnKeyDown(27, 0); }, true},
  };
  for (const auto& c : cases) {
    shop->Show();
    c.act();
    EXPECT_EQ(shop->Opened == 0, c.closes) << c.what;
    shop->Hide();
  }
}

TEST_F(ShopTest, AClickOnAnAffordableCardBuildsOnTheLotPaysAtOnceAndClosesTheShop) {
  BuildPlace& lot = OpenShopOnLot();
  ASSERT_TRUE(shop->Opened);
  ASSERT_EQ(shop->targetBuildPlace.Get(), &lot);
  const int32_t wood = Counter(Game::ResourceKind::Wood).Amount();
  ClickCard(Card(*shop->housesTab, 0));  // the cottage: 20 wood, one worker
  EXPECT_FALSE(shop->Opened);
  EXPECT_EQ(lot.free, 0);
  EXPECT_EQ(Counter(Game::ResourceKind::Wood).Amount(), wood - 20);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(ShopTest, AnUnaffordableCardLeavesTheLotAndTheStockAndTheShopOpen) {
  BuildPlace& lot = OpenShopOnLot();
  Game::ValueObject& wood = Counter(Game::ResourceKind::Wood);
  wood.baseAmount = 5 - static_cast<int32_t>(wood.change.target);
  Step();
  ClickCard(Card(*shop->housesTab, 0));
  EXPECT_TRUE(shop->Opened);
  EXPECT_EQ(lot.free, 1);
  EXPECT_EQ(wood.Amount(), 5);
}

TEST_F(ShopTest, ALockedCardIgnoresTheClickAndThePointer) {
  BuildPlace& lot = OpenShopOnLot();
  ShopButton& locked = Card(*shop->housesTab, 2);
  ASSERT_FALSE(locked.Enabled);
  ClickCard(locked);
  Step(15);
  EXPECT_TRUE(shop->Opened);
  EXPECT_EQ(lot.free, 1);
  EXPECT_EQ(locked.isHovered, 0);
  EXPECT_EQ(locked.OverFade, 0.0f);
}

TEST_F(ShopTest, AScriptLockedCardIsNotAvailableNowAndUnlockedOpensByItsLevel) {
  BuildPlace& lot = OpenShopOnLot();
  shop->tabControl->selectedTab = shop->druidTab;
  Step();
  ShopButton& hut = Card(*shop->druidTab, 0);
  ASSERT_TRUE(hut.Enabled);
  Hover(hut);
  ASSERT_EQ(hut.isHovered, 1);

  // Locked under the pointer: the light goes and the card takes nothing.
  shop->SetCardLocked(Game::ObjectKind::DruidHut, true);
  EXPECT_FALSE(hut.Enabled);
  EXPECT_EQ(hut.isHovered, 0);
  EXPECT_EQ(hut.AvailabilityText(), u"Not available now");
  ClickCard(hut);
  Step(15);
  EXPECT_EQ(hut.OverFade, 0.0f);
  EXPECT_TRUE(shop->Opened);
  EXPECT_EQ(lot.free, 1);
  EXPECT_FALSE(shop->problemBar) << "no purchase and no report";

  // Rows without a card change nothing.
  std::vector<uint8_t> before;
  for (const auto& page : shop->pages) {
    for (const Handle<ObjectShopInfo>& item : page) before.push_back(item->card->Enabled);
  }
  shop->SetCardLocked(Game::ObjectKind::Tree, true);
  shop->SetCardLocked(static_cast<Game::ObjectKind>(-1), true);
  std::vector<uint8_t> after;
  for (const auto& page : shop->pages) {
    for (const Handle<ObjectShopInfo>& item : page) after.push_back(item->card->Enabled);
  }
  EXPECT_EQ(after, before);

  // Unlocked: open again, and lit by the pointer once it comes back.
  shop->SetCardLocked(Game::ObjectKind::DruidHut, false);
  EXPECT_TRUE(hut.Enabled);
  Move(static_cast<int>(shop->x) + 20, static_cast<int>(shop->y) + 600);
  Step();
  Hover(hut);
  EXPECT_EQ(hut.isHovered, 1);

  // Unlocking keeps the level's rule: the stone house stays locked before level 3.
  shop->SetCardLocked(Game::ObjectKind::House3, false);
  EXPECT_FALSE(Card(*shop->housesTab, 2).Enabled);
  shop->SetCardLocked(Game::ObjectKind::House1, true);
  shop->SetCardLocked(Game::ObjectKind::House1, false);
  EXPECT_TRUE(Card(*shop->housesTab, 0).Enabled);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

TEST_F(ShopTest, APressOnAnotherFreeLotWhileTheShopIsOpenMovesThePurchaseThere) {
  BuildPlace& first = OpenShopOnLot();
  BuildPlace* second = nullptr;
  for (BuildPlace* candidate : game_test::ObjectsOn<BuildPlace>(*level)) {
    if (candidate->placement->X == 190 && candidate->placement->Y == 430) second = candidate;
  }
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->reachable, 1);
  second->OnPress({}, 0);
  Step();
  EXPECT_TRUE(shop->Opened);
  EXPECT_EQ(shop->targetBuildPlace.Get(), second);
  ClickCard(Card(*shop->housesTab, 0));  // the cottage
  EXPECT_FALSE(shop->Opened);
  EXPECT_EQ(second->free, 0);
  EXPECT_EQ(first.free, 1);
  EXPECT_THAT(LogErrors(), testing::IsEmpty());
}

// A tutorial that shows a tip pointing at one control.
class ShownTip final : public Game::GameObject, public Game::TutorialServices {
 public:
  void Start() override {}
  bool IsItemShown() const override { return true; }
  GameObject* AllowedTarget() const override { return target; }
  GameObject* target = nullptr;
};

TEST_F(ShopTest, WhileATipIsShownOnlyTheControlItPointsAtGetsTheHover) {
  OpenShopOnLot();
  const Handle<ShownTip> tip = ::Create<ShownTip>();
  level->tutorial = tip;
  ShopButton& first = Card(*shop->housesTab, 0);
  ShopButton& second = Card(*shop->housesTab, 1);
  tip->target = &second;
  const auto over = [&](const ShopButton& card) {  // near its bottom right corner
    return Point{shop->x + card.x + card.width - 5.0f, shop->y + card.y + card.height - 5.0f};
  };
  shop->OnHover(over(first));
  EXPECT_EQ(first.isHovered, 0) << "not the tip's card";
  shop->OnHover(over(second));
  EXPECT_EQ(second.isHovered, 1);
  level->tutorial = nullptr;
  shop->OnHover(over(first));
  EXPECT_EQ(first.isHovered, 1) << "no tip: every card";
}

// The sample's shop pictures without the card's lock: the shop cannot be made, so the level is
// refused with its reason in the log and in the message to the player, and play goes back to the
// map.
class ShopArtTest : public game_test::GameHarness {};

TEST_F(ShopArtTest, ACardPictureMissingRefusesTheLevelAndGoesBackToTheMap) {
  std::ifstream in(game_test::SampleKit::FullSample().base() / "data" / "images" / "shop.xml", std::ios::binary);
  const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const size_t from = whole.find(R"(<animation name="gui\shop\item_lock">)");
  ASSERT_NE(from, std::string::npos) << "the lock is in the sample";
  const std::string end = "</animation>";
  const size_t to = whole.find(end, from);
  ASSERT_NE(to, std::string::npos);
  const std::string withoutLock = whole.substr(0, from) + whole.substr(to + end.size());
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample().File("data\\images\\shop.xml", withoutLock),
                               game_test::BootTo::Screen(Game::ScreenId::Map)));
  Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + 2);
  ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && Game::gGame->pendingScreen == Game::ScreenId::None; },
                       240, "the level or the map"));
  ASSERT_TRUE(Game::gGame->currentScreen);
  EXPECT_EQ(Game::gGame->currentScreen->kind, Game::ScreenKind::Map);
  EXPECT_FALSE(Game::gGame->levelScreen);
  const std::vector<std::string> errors = LogErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_THAT(errors[0], testing::HasSubstr("level screen (id 102) cannot be shown"));
  EXPECT_THAT(errors[0], testing::HasSubstr("item_lock"));
  EXPECT_THAT(LogLines(), testing::Contains(testing::HasSubstr("Level 2 cannot be played")))
      << "the message box, logged when headless";
}

}  // namespace
