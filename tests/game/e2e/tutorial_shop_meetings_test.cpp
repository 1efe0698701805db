// Where the shop meets the tutorial on level -2, as a player meets it: the pause menu opened over the
// shop and its shown item tip, and the house bought by the tip pulled down before its silver tip
// shows. A tip must neither hold the level for ever nor wait for ever on what is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/app/game.h"
#include "game/app/players_file.h"
#include "game/buildings/build_place.h"
#include "game/gui/pause_menu.h"
#include "game/buildings/house.h"
#include "game/hud/bonus.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/gui.h"
#include "game/templates/object_editor.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/level.h"
#include "game/shop/shop_dialog.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"

namespace {

using game_test::SampleKit;
using testing::IsEmpty;

// A current profile, with its tips on.
constexpr const char* kPlayer = "<players currentplayer=\"tester\"><player name=\"tester\"/></players>";

class TutorialShopMeetings : public game_test::GameHarness {
 protected:
  void SetUp() override {
    PutUserFile(Game::kPlayersFileName, kPlayer);
    ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Level(-2)));
    level = dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get());
    ASSERT_NE(level, nullptr);
    const std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(*level);
    ASSERT_FALSE(lots.empty());
    lot = lots[0];
  }
  void TearDown() override {
    level = nullptr;
    lot = nullptr;
    GameHarness::TearDown();
  }

  Game::TutorialManager& Tips() const { return dynamic_cast<Game::TutorialManager&>(*level->tutorial); }
  Game::GUI& Hud() const { return dynamic_cast<Game::GUI&>(*level->gui); }
  Game::ShopDialog& Shop() const { return *Hud().shop; }

  template <class T>
  T* AwaitTip(const char* what, int maxSteps = 3000) {
    T* tip = nullptr;
    RunUntil(
        [&] { return Tips().IsItemShown() && (tip = dynamic_cast<T*>(Tips().currentItem.Get())) != nullptr; },
        maxSteps, what);
    return tip;
  }
  void ClickAt(Point p, int button = 1) {
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
    Click(static_cast<int>(p.x), static_cast<int>(p.y), button);
    Step();
  }
  Point LotPoint() const {
    const Game::ObjectEditor* t = lot->objectTemplate;
    if (t && t->TouchWidth != 0.0f && t->TouchHeight != 0.0f) {
      return {lot->x + t->TouchX + t->TouchWidth / 2.0f, lot->y + t->TouchY + t->TouchHeight / 2.0f};
    }
    return {lot->x + lot->width / 2.0f, lot->y + lot->height / 2.0f};
  }
  Point TabPoint(const Game::TabItem& tab) const {
    return {Shop().x + tab.headerX + tab.headerWidth / 2.0f, Shop().y + tab.headerY + tab.headerHeight / 2.0f};
  }
  Point OnScreen(const Game::GameObject& control) const {
    return {Shop().x + control.x + control.width / 2.0f, Shop().y + control.y + control.height / 2.0f};
  }

  // Through the lot's tip into the shop, and through the tab tip to the shown item tip.
  Game::ShopItemTutorial* ToTheItemTip() {
    Game::MapObjectTutorial* lotTip = AwaitTip<Game::MapObjectTutorial>("the lot's tip");
    if (!lotTip) return nullptr;
    ClickAt(LotPoint());
    Game::ShopTabTutorial* tabTip = AwaitTip<Game::ShopTabTutorial>("the tab tip");
    if (!tabTip || !RunUntil([&] { return tabTip->visibility == 1.0f; }, 60, "the tab tip in full")) return nullptr;
    ClickAt(TabPoint(*Shop().housesTab));
    Game::ShopItemTutorial* itemTip = AwaitTip<Game::ShopItemTutorial>("the item tip");
    if (!itemTip || !RunUntil([&] { return itemTip->visibility == 1.0f; }, 60, "the item tip in full")) return nullptr;
    return itemTip;
  }

  Game::Level* level = nullptr;
  Game::BuildPlace* lot = nullptr;
};

// Escape under a shown item tip opens the pause menu over shop and tip; its continue button brings
// the player back to the tip, whose card still buys, and the level runs on once the tip is done.
TEST_F(TutorialShopMeetings, ThePauseMenuOverTheItemTipGivesTheTipBackOnContinue) {
  Game::ShopItemTutorial* itemTip = ToTheItemTip();
  ASSERT_NE(itemTip, nullptr);
  Key(27);
  Step(30);
  ASSERT_TRUE(Hud().pauseMenu && Hud().pauseMenu->Opened);
  EXPECT_TRUE(Hud().ShopOpen()) << "the shop waits under the menu";
  const Game::GameObject& resume = *Hud().pauseMenu->ContinueButton;
  ClickAt({Hud().pauseMenu->x + resume.x + resume.width / 2.0f, Hud().pauseMenu->y + resume.y + resume.height / 2.0f});
  ASSERT_TRUE(RunUntil([&] { return Hud().pauseMenu->Appear == 0.0f; }, 120, "the menu gone"));
  ASSERT_TRUE(Tips().IsItemShown());
  ClickAt(OnScreen(*itemTip->anchor));
  EXPECT_FALSE(lot->free) << "the card buys";
  EXPECT_FALSE(Hud().ShopOpen());
  EXPECT_TRUE(RunUntil([&] { return !level->halted; }, 60, "the level running on once the tip has faded"));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

// The house that the silver tip waits for is pulled down before the tip shows, and another is bought
// on the lot: the tip goes over to the new house and shows there once it holds silver.
TEST_F(TutorialShopMeetings, TheSilverTipOfADemolishedHouseGoesOverToTheNextHouse) {
  Game::ShopItemTutorial* itemTip = ToTheItemTip();
  ASSERT_NE(itemTip, nullptr);
  const Point card = OnScreen(*itemTip->anchor);
  ClickAt(card);
  ASSERT_FALSE(lot->free);
  Game::BonusTutorial* bonusTip = AwaitTip<Game::BonusTutorial>("the bonus tip");
  ASSERT_NE(bonusTip, nullptr);
  ASSERT_TRUE(RunUntil([&] { return bonusTip->visibility == 1.0f; }, 60, "the bonus tip in full"));
  const Game::GameObject& bonusButton = *dynamic_cast<Game::Bonus&>(*bonusTip->anchor).button;
  ClickAt({bonusButton.x + bonusButton.width / 2.0f, bonusButton.y + bonusButton.height / 2.0f});
  ASSERT_TRUE(RunUntil([&] { return !Tips().IsItemShown(); }, 100, "the bonus tip gone"));

  // Pulled down at once, before it holds silver.
  const std::vector<Game::House*> first = game_test::ObjectsOn<Game::House>(*level);
  ASSERT_EQ(first.size(), 1u);
  const Game::GameObject& demolish = *Hud().demolitionButton;
  ClickAt({demolish.x + demolish.width / 2.0f, demolish.y + demolish.height / 2.0f});
  ASSERT_TRUE(Hud().DemolitionMode());
  ClickAt(LotPoint());
  ASSERT_TRUE(RunUntil([&] { return lot->free; }, 3000, "the house pulled down"));
  EXPECT_FALSE(Tips().IsItemShown());

  // Another house on the lot, bought by hand once the workers are home.
  Step(120);
  ClickAt(LotPoint());
  ASSERT_TRUE(RunUntil([&] { return Shop().Appear >= 1.0f; }, 120, "the shop open"));
  ClickAt(card);
  ASSERT_FALSE(lot->free);
  const std::vector<Game::House*> second = game_test::ObjectsOn<Game::House>(*level);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return Tips().IsItemShown(); }, 3000, "the silver tip"));
  auto* silverTip = dynamic_cast<Game::MapObjectTutorial*>(Tips().currentItem.Get());
  ASSERT_NE(silverTip, nullptr);
  EXPECT_EQ(silverTip->anchor.Get(), second[0]);
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
