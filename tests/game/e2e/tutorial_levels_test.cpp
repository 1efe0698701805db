// The tutorial levels -3, -2 and -1, end to end: the sample runs headless through the game's own
// start-up on the fake clock at 17 ms steps, from a fixture "players.xml", and each level is played
// by doing what its tips ask, tip by tip, until it is won.
// - Level -3, from a new profile: the world map selects it, its start plays story comic 1 (skipped)
//   and the briefing leads in. Its tips: the welcome on the main building (any press closes it), a
//   tree to chop (the oak in zone 1: its click orders the felling and ends the tip), then the goals
//   band, the clock and the demolition button, each closed as it asks while the worker chops; a
//   tree more whenever the worker is free. The first tree's wood meets the wood goal, the third the
//   tree goal; won, the profile opens level -2.
// - Level -2 is reached as a player reaches it after level -3: the world map selects it, its start
//   plays story comic 2 and the briefing leads in. Its tips: the free lot (pressing it opens the shop
//   and ends the tip), the houses tab (ends on the tab's click), the first house (ends when its card
//   is clicked: the house goes up on the lot), the bonus (ends when the ringed button is clicked) and
//   the house's silver (ends when the house is clicked). Built and collected, the level is won; the
//   profile opens level -1, which the map then selects and whose briefing leads into it.
// - Level -1: the free lot, the resources tab, the sawmill's card, the pointer rested on the
//   sawmill, a collect from it, and a word on the main building once the wood has grown, which any
//   press closes. Its wood goal met, the gate key is chopped out of its ice in three orders and
//   picked up, and the great gate it unlocks is opened. Won, the profile opens level 1 and the map
//   selects it.
// No error line is logged on the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/actors/global_task.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_registry.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/buildings/wood_factory.h"
#include "game/frontend/briefing_screen.h"
#include "game/frontend/map.h"
#include "game/gui/commix.h"
#include "game/hud/bonus.h"
#include "game/hud/bonus_tutorial.h"
#include "game/hud/gui.h"
#include "game/hud/map_object_tutorial.h"
#include "game/hud/shop_tutorial.h"
#include "game/hud/tutorial_hud_tips.h"
#include "game/hud/tutorial_manager.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/level/level_completed_dialog.h"
#include "game/level/level_completed_manager.h"
#include "game/objects/frozen_key.h"
#include "game/objects/gate.h"
#include "game/objects/treasure.h"
#include "game/objects/tree.h"
#include "game/shop/shop_dialog.h"
#include "game/templates/object_editor.h"
#include "tests/game/harness/game_harness.h"
#include "tests/game/harness/screen_probes.h"
#include "tests/support/test_support.h"

namespace {

using game_test::SampleKit;
using testing::IsEmpty;

// A new normal-mode profile, current, that has played nothing; one with level -3 won and level -2
// open; and one with -2 won too.
constexpr const char* kFreshProfile =
    "<players currentplayer=\"tester\"><player name=\"tester\" selectedmode=\"1\"/></players>";
constexpr const char* kAfterLevelMinus3 =
    "<players currentplayer=\"tester\">"
    "<player name=\"tester\" selectedmode=\"1\">"
    "<normalstats level_rating_0=\"3\" level_rating_1=\"0\"/>"
    "</player></players>";
constexpr const char* kAfterLevelMinus2 =
    "<players currentplayer=\"tester\">"
    "<player name=\"tester\" selectedmode=\"1\">"
    "<normalstats level_rating_0=\"3\" level_rating_1=\"3\" level_rating_2=\"0\"/>"
    "</player></players>";

class TutorialLevelsTest : public game_test::GameHarness {
 protected:
  Game::Level* PlayedLevel() const { return dynamic_cast<Game::Level*>(Game::gGame->levelScreen.Get()); }
  Game::TutorialManager& Tips() const { return dynamic_cast<Game::TutorialManager&>(*PlayedLevel()->tutorial); }
  Game::GUI& Hud() const { return dynamic_cast<Game::GUI&>(*PlayedLevel()->gui); }
  Game::ShopDialog& Shop() const { return *Hud().shop; }

  // The current tip once it is shown, as an item of kind T; null before.
  template <class T>
  T* ShownTip() const {
    return Tips().IsItemShown() ? dynamic_cast<T*>(Tips().currentItem.Get()) : nullptr;
  }
  template <class T>
  T* AwaitTip(const char* what, int maxSteps = 3000) {
    T* tip = nullptr;
    RunUntil([&] { return (tip = ShownTip<T>()) != nullptr; }, maxSteps, what);
    return tip;
  }
  // Whether the tip is no longer the current one (it finished, or the next one has taken its place).
  bool Gone(const Game::TutorialItem* tip) const {
    return Tips().currentItem.Get() != tip || !tip->open;
  }

  // The pointer goes to the point, rests a step, and clicks.
  void ClickAt(Point p) {
    Move(static_cast<int>(p.x), static_cast<int>(p.y));
    Step();
    Click(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // The middle of a map object's touch rectangle (of its own rectangle without one).
  static Point TouchPoint(const Game::GameObject& object) {
    const Game::ObjectEditor* t = object.objectTemplate;
    if (t && t->TouchWidth != 0.0f && t->TouchHeight != 0.0f) {
      return {object.x + t->TouchX + t->TouchWidth / 2.0f, object.y + t->TouchY + t->TouchHeight / 2.0f};
    }
    return {object.x + object.width / 2.0f, object.y + object.height / 2.0f};
  }
  // The first object of class T on the level; null without one.
  template <class T>
  static T* FirstOf(Game::Level& level) {
    const std::vector<T*> found = game_test::ObjectsOn<T>(level);
    return found.empty() ? nullptr : found[0];
  }
  static Point Middle(const Game::GameObject& object) {
    return {object.x + object.width / 2.0f, object.y + object.height / 2.0f};
  }
  Point TabPoint(const Game::TabItem& tab) const {
    return {Shop().x + tab.headerX + tab.headerWidth / 2.0f, Shop().y + tab.headerY + tab.headerHeight / 2.0f};
  }

  // The current profile of "players.xml" as the game left it on disk.
  Handle<Game::Player> SavedProfile() const {
    const std::string bytes = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
    Game::PlayersDocument document;
    if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), String("players.xml"), document)) return {};
    return document.current;
  }

  // A shop item tip, once shown in full: its card's click buys, closes the shop and ends the tip.
  void BuyByItemTip(const char* what) {
    Game::ShopItemTutorial* itemTip = AwaitTip<Game::ShopItemTutorial>(what);
    ASSERT_NE(itemTip, nullptr);
    ASSERT_TRUE(RunUntil([&] { return itemTip->visibility == 1.0f; }, 60, "the item tip in full"));
    const Game::GameObject& card = *itemTip->anchor;
    ClickAt({Shop().x + card.x + card.width / 2.0f, Shop().y + card.y + card.height / 2.0f});
    Step();
    EXPECT_TRUE(Gone(itemTip));
    EXPECT_FALSE(Hud().ShopOpen());
  }

  // The won level's result dialog, once landed: 3 stars, saved in the profile with the next level
  // open; its next button leads over the world map, which selects the next level, into it (through
  // its story comic when it has one).
  void GoOnFromTheResult(Game::Level& level, int32_t nextLevel, bool comic = false) {
    Game::LevelCompletedDialog* dialog = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
          auto* completion = dynamic_cast<Game::LevelCompletedManager*>(level.completion.Get());
          dialog = completion ? completion->dialog.Get() : nullptr;
          return dialog && dialog->landed;
        },
        1000, "the result dialog"));
    EXPECT_EQ(dialog->stars, 3);
    const Handle<Game::Player> saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetCurrentStats()->levels[Game::LevelSlotForLevel(level.levelNumber)]->rating, 3);
    EXPECT_EQ(saved->GetCurrentStats()->levels[Game::LevelSlotForLevel(nextLevel)]->rating, 0) << "the next level open";
    const Point next = Middle(*dialog->nextButton);
    ClickAt({dialog->x + next.x, dialog->y + next.y});
    ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(nextLevel, comic));
  }

  // From the world map through the start button (and the story comic, skipped), the briefing and a
  // key into the level the map selected.
  void StartSelectedLevel(int32_t expected, bool comic) {
    const auto reach = [this](Game::ScreenKind kind, const char* what) {
      return RunUntil(
          [&] {
            const Handle<Game::GameScreen>& screen = Game::gGame->currentScreen;
            return screen && screen->kind == kind && Game::gGame->fade < 0.0f;
          },
          300, what);
    };
    ASSERT_TRUE(reach(Game::ScreenKind::Map, "the world map"));
    const auto map = Handle<Game::Map>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(map);
    ASSERT_EQ(map->selectedLevel, expected);
    ClickAt(Middle(*map->startButton));
    if (comic) {
      ASSERT_TRUE(reach(Game::ScreenKind::Comic, "the story comic"));
      const auto story = Handle<Game::Commix>::DynamicCast(Game::gGame->currentScreen);
      ASSERT_TRUE(story);
      ClickAt(Middle(*story->skipButton));
    }
    ASSERT_TRUE(reach(Game::ScreenKind::Briefing, "the briefing"));
    const auto briefing = Handle<Game::BriefingScreen>::DynamicCast(Game::gGame->currentScreen);
    ASSERT_TRUE(briefing);
    EXPECT_EQ(briefing->level, expected);
    ASSERT_TRUE(RunUntil([&] { return briefing->bar->Progress >= 1.0f; }, 300, "a full bar"));
    Key(' ');
    ASSERT_TRUE(reach(Game::ScreenKind::Level, "the level"));
    ASSERT_NE(PlayedLevel(), nullptr);
    ASSERT_EQ(PlayedLevel()->levelNumber, expected);
  }
};

TEST_F(TutorialLevelsTest, LevelMinus3IsWonByChoppingItsTreesAsItsTipsSayFromANewProfile) {
  PutUserFile(Game::kPlayersFileName, kFreshProfile);
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(-3, true));
  Game::Level& level = *PlayedLevel();
  const std::vector<Game::Tree*> trees = game_test::ObjectsOn<Game::Tree>(level);
  ASSERT_EQ(trees.size(), 5u) << "the oaks and pines east of the main building";
  for (const Game::Tree* tree : trees) {
    EXPECT_EQ(tree->standing, 1);
    EXPECT_EQ(tree->reachable, 1);
  }

  // The welcome on the main building: any press closes it.
  Game::MapObjectTutorial* welcome = AwaitTip<Game::MapObjectTutorial>("the welcome");
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(welcome->anchor.Get(), level.mainBuilding.Get());
  ASSERT_TRUE(RunUntil([&] { return welcome->visibility == 1.0f; }, 60, "the welcome in full"));
  ClickAt({700.0f, 600.0f});
  Step();
  EXPECT_TRUE(Gone(welcome));

  // A tree to chop: the oak in zone 1, whose click orders the felling and ends the tip.
  Game::MapObjectTutorial* chopTip = AwaitTip<Game::MapObjectTutorial>("the tree's tip");
  ASSERT_NE(chopTip, nullptr);
  auto* oak = dynamic_cast<Game::Tree*>(chopTip->anchor.Get());
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(oak->placement->X, 430);
  EXPECT_EQ(oak->placement->Y, 380);
  ASSERT_TRUE(RunUntil([&] { return chopTip->visibility == 1.0f; }, 60, "the tree tip in full"));
  const int32_t wood = level.StockAmount(Game::ResourceKind::Wood);
  ClickAt(TouchPoint(*oak));
  Step();
  EXPECT_TRUE(Gone(chopTip));
  EXPECT_GE(oak->workProgress, 0.0f) << "the felling is ordered";

  // The HUD's tips as they come, each closed as it asks, while the worker fells the oak and then,
  // whenever it is free again, the next tree.
  std::vector<std::string> tips;
  const Game::GlobalTaskManager& jobs = *level.workerTasks;
  for (int step = 0; step < 6000 && !level.completion; ++step) {
    Game::TutorialItem* tip = Tips().IsItemShown() ? Tips().currentItem.Get() : nullptr;
    if (!tip && jobs.queue.IsEmpty() && jobs.inProgress.IsEmpty()) {
      for (Game::Tree* tree : trees) {
        if (tree->standing && tree->workProgress < 0.0f) {
          ClickAt(TouchPoint(*tree));
          EXPECT_GE(tree->workProgress, 0.0f) << "the next felling is ordered";
          break;
        }
      }
    }
    if (tip && tip->visibility == 1.0f) {
      if (dynamic_cast<Game::TutorialItemGoals*>(tip)) {
        tips.push_back("goals");
        ClickAt({512.0f, Game::TutorialItemGoals::BandTop() + 8.0f});
      } else if (dynamic_cast<Game::TutorialItemTime*>(tip)) {
        tips.push_back("time");
        ClickAt(Middle(*tip->anchor));
      } else if (dynamic_cast<Game::TutorialItemDemolition*>(tip)) {
        tips.push_back("demolition");
        ClickAt(Middle(*Hud().demolitionButton));
        Step();
        EXPECT_TRUE(Hud().demolitionMode) << "the button's click goes through";
        ClickAt(Middle(*Hud().demolitionButton));
        EXPECT_FALSE(Hud().demolitionMode);
      } else {
        ADD_FAILURE() << "a tip nobody expected";
        break;
      }
      Step();
      EXPECT_TRUE(Gone(tip)) << tips.back();
    }
    Step();
  }
  ASSERT_TRUE(level.completion) << "level -3 was not won";
  const int32_t felled = static_cast<int32_t>(
      std::count_if(trees.begin(), trees.end(), [](const Game::Tree* tree) { return tree->standing == 0; }));
  EXPECT_EQ(felled, 3) << "the tree goal's three";
  EXPECT_EQ(oak->standing, 0) << "the first of them";
  EXPECT_EQ(level.StockAmount(Game::ResourceKind::Wood), wood + 10 * felled) << "their wood delivered";
  EXPECT_TRUE(Hud().goalsPanel->GoalOfKind(Game::GoalKind::Wood)->IsCompleted());
  EXPECT_TRUE(Hud().goalsPanel->GoalOfKind(Game::GoalKind::Tree)->IsCompleted());
  EXPECT_EQ(tips, (std::vector<std::string>{"goals", "time", "demolition"})) << "in their order";

  ASSERT_NO_FATAL_FAILURE(GoOnFromTheResult(level, -2, true));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(TutorialLevelsTest, LevelMinus2IsPlayedByItsTipsFromTheLotOverTheShopAndTheBonusToTheHousesSilver) {
  PutUserFile(Game::kPlayersFileName, kAfterLevelMinus3);
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(-2, true));
  Game::Level& level = *PlayedLevel();
  const std::vector<Game::BuildPlace*> lots = game_test::ObjectsOn<Game::BuildPlace>(level);
  ASSERT_EQ(lots.size(), 2u);
  Game::BuildPlace& lot = *lots[0];

  // The free lot: pressing it opens the shop, which ends the tip.
  Game::MapObjectTutorial* lotTip = AwaitTip<Game::MapObjectTutorial>("the lot's tip");
  ASSERT_NE(lotTip, nullptr);
  EXPECT_EQ(lotTip->anchor.Get(), &lot);
  EXPECT_TRUE(level.halted) << "a shown tip holds the level";
  ClickAt(TouchPoint(lot));
  EXPECT_TRUE(Hud().ShopOpen());
  EXPECT_EQ(Shop().targetBuildPlace.Get(), &lot);
  Step();
  EXPECT_TRUE(Gone(lotTip));

  // The houses tab: shown once the shop is open, it ends on the tab's click.
  Game::ShopTabTutorial* tabTip = AwaitTip<Game::ShopTabTutorial>("the houses tab's tip");
  ASSERT_NE(tabTip, nullptr);
  EXPECT_EQ(tabTip->anchor.Get(), Shop().housesTab.Get());
  ASSERT_TRUE(RunUntil([&] { return tabTip->visibility == 1.0f; }, 60, "the tab tip in full"));
  ClickAt(TabPoint(*Shop().housesTab));
  Step();
  EXPECT_TRUE(Gone(tabTip));

  // The first house: its card's click buys it for the lot, closes the shop and ends the tip.
  ASSERT_NO_FATAL_FAILURE(BuyByItemTip("the first house's tip"));
  ASSERT_FALSE(lot.free) << "the house goes up on the lot";
  const std::vector<Game::House*> houses = game_test::ObjectsOn<Game::House>(level);
  ASSERT_EQ(houses.size(), 1u);
  Game::House& house = *houses[0];

  // The bonus, once it is ready: the ringed button's click starts it and ends the tip.
  Game::BonusTutorial* bonusTip = AwaitTip<Game::BonusTutorial>("the bonus tip");
  ASSERT_NE(bonusTip, nullptr);
  auto& bonus = dynamic_cast<Game::Bonus&>(*bonusTip->anchor);
  ASSERT_TRUE(RunUntil([&] { return bonusTip->visibility == 1.0f; }, 60, "the bonus tip in full"));
  ClickAt(Middle(*bonus.button));
  Step();
  EXPECT_TRUE(Gone(bonusTip));
  EXPECT_TRUE(bonus.active);

  // The house's silver: the tip waits until there is some to collect; the house's click ends it.
  Game::MapObjectTutorial* houseTip = AwaitTip<Game::MapObjectTutorial>("the house's tip");
  ASSERT_NE(houseTip, nullptr);
  EXPECT_EQ(houseTip->anchor.Get(), &house);
  EXPECT_GT(house.ownInfo.Profit().silver, 0);
  ASSERT_TRUE(RunUntil([&] { return houseTip->visibility == 1.0f; }, 60, "the house tip in full"));
  ClickAt(TouchPoint(house));
  Step();
  EXPECT_TRUE(Gone(houseTip));
  EXPECT_GE(house.workProgress, 0.0f) << "the collect is ordered";

  // Built and collected: the level is won, the result saved with level -1 open, which the map selects.
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(level.completion); }, 2000, "the win"));
  ASSERT_NO_FATAL_FAILURE(GoOnFromTheResult(level, -1));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(TutorialLevelsTest, LevelMinus1IsPlayedByItsTipsFromTheLotOverTheSawmillToTheKeyAndTheGate) {
  PutUserFile(Game::kPlayersFileName, kAfterLevelMinus2);
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(-1, false));
  Game::Level& level = *PlayedLevel();
  Game::BuildPlace& lot = *game_test::ObjectsOn<Game::BuildPlace>(level).at(0);

  // The lot opens the shop; the resources tab; the sawmill's card, its second.
  Game::MapObjectTutorial* lotTip = AwaitTip<Game::MapObjectTutorial>("the lot's tip");
  ASSERT_NE(lotTip, nullptr);
  ClickAt(TouchPoint(lot));
  Game::ShopTabTutorial* tabTip = AwaitTip<Game::ShopTabTutorial>("the resources tab's tip");
  ASSERT_NE(tabTip, nullptr);
  EXPECT_EQ(tabTip->anchor.Get(), Shop().resourcesTab.Get());
  ASSERT_TRUE(RunUntil([&] { return tabTip->visibility == 1.0f; }, 60, "the tab tip in full"));
  EXPECT_EQ(Shop().tabControl->selectedTab.Get(), Shop().resourcesTab.Get()) << "the tip selects its tab";
  ClickAt(TabPoint(*Shop().resourcesTab));
  ASSERT_NO_FATAL_FAILURE(BuyByItemTip("the sawmill's tip"));
  const std::vector<Game::WoodFactory*> mills = game_test::ObjectsOn<Game::WoodFactory>(level);
  ASSERT_EQ(mills.size(), 1u) << "the sawmill goes up on the lot";
  Game::WoodFactory& mill = *mills[0];

  // Once it stands: the pointer rested on it a second ends the first tip, a click the second.
  Game::MapObjectTutorial* hoverTip = AwaitTip<Game::MapObjectTutorial>("the sawmill's hover tip");
  ASSERT_NE(hoverTip, nullptr);
  EXPECT_EQ(hoverTip->anchor.Get(), &mill);
  EXPECT_TRUE(hoverTip->mouseOver);
  const Point onMill = TouchPoint(mill);
  Move(static_cast<int>(onMill.x), static_cast<int>(onMill.y));
  ASSERT_TRUE(RunUntil([&] { return Gone(hoverTip); }, 90, "the hover tip's end"));
  EXPECT_LT(mill.workProgress, 0.0f) << "resting the pointer orders nothing";
  Game::MapObjectTutorial* collectTip = AwaitTip<Game::MapObjectTutorial>("the sawmill's click tip");
  ASSERT_NE(collectTip, nullptr);
  EXPECT_EQ(collectTip->anchor.Get(), &mill);
  ClickAt(onMill);
  Step();
  EXPECT_TRUE(Gone(collectTip));
  EXPECT_GE(mill.workProgress, 0.0f) << "the collect is ordered";

  // Collecting on whenever the sawmill is idle: at 25 wood the word on the stock shows after its
  // delay and a press anywhere closes it. Once the wood goal is met, the key is chopped out of its
  // ice in three orders, picked up, and the gate it unlocks opened: then the level is won.
  Game::FrozenKey& ice = *game_test::ObjectsOn<Game::FrozenKey>(level).at(0);
  Game::Gate& gate = *game_test::ObjectsOn<Game::Gate>(level).at(0);
  Game::GoalsPanel& goals = *Hud().goalsPanel;
  EXPECT_FALSE(gate.CanOpen()) << "locked until the key is found";
  Game::MapObjectTutorial* stockTip = nullptr;
  float stockReached = -1.0f, stockShown = -1.0f;
  int32_t chopOrders = 0, keysPicked = 0, gateOrders = 0;
  for (int step = 0; step < 12000 && !level.completion; ++step) {
    if (stockReached < 0.0f && level.StockAmount(Game::ResourceKind::Wood) >= 25) stockReached = level.levelTime;
    if (Game::MapObjectTutorial* tip = ShownTip<Game::MapObjectTutorial>(); tip && tip->visibility == 1.0f) {
      stockTip = tip;
      stockShown = level.levelTime;
      EXPECT_EQ(tip->anchor.Get(), level.mainBuilding.Get());
      ClickAt({700.0f, 600.0f});
      Step();
      EXPECT_TRUE(Gone(tip)) << "an Info tip closes on any press";
    }
    if (!Tips().IsItemShown()) {
      const bool woodMet = goals.GoalOfKind(Game::GoalKind::Wood)->IsCompleted();
      if (woodMet && ice.chops < Game::FrozenKey::kChops && ice.workProgress < 0.0f) {
        ClickAt(TouchPoint(ice));
        chopOrders += ice.workProgress >= 0.0f ? 1 : 0;
      } else if (Game::TreasureKey* key = FirstOf<Game::TreasureKey>(level); key && key->active && key->resting) {
        ClickAt(Middle(*key));
        keysPicked += key->active ? 0 : 1;
      } else if (gate.CanOpen() && gate.interactive && gate.workProgress < 0.0f) {
        ClickAt(TouchPoint(gate));
        gateOrders += gate.workProgress >= 0.0f ? 1 : 0;
      } else if (mill.workProgress < 0.0f) {
        ClickAt(onMill);
      }
    }
    Step();
  }
  ASSERT_TRUE(level.completion) << "level -1 was not won";
  EXPECT_NE(stockTip, nullptr) << "the stock's tip";
  EXPECT_GE(stockShown - stockReached, 2.0f) << "its delay after the stock first reached 25";
  EXPECT_EQ(chopOrders, 3) << "the key chopped free in three orders";
  EXPECT_EQ(keysPicked, 1);
  EXPECT_EQ(gateOrders, 1);
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::FindGateKey)->IsCompleted());
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::OpenTutorialEndGate)->IsCompleted());
  EXPECT_EQ(gate.variant, 1u) << "the road open";

  ASSERT_NO_FATAL_FAILURE(GoOnFromTheResult(level, 1));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
