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

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/player.h"
#include "game/app/players_file.h"
#include "game/app/screen_registry.h"
#include "game/buildings/build_place.h"
#include "game/buildings/house.h"
#include "game/buildings/wood_factory.h"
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
#include "tests/game/e2e/campaign/campaign_player.h"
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

class TutorialLevelsTest : public campaign::CampaignPlayer {
 protected:
  // The current profile of "players.xml" as the game left it on disk.
  Handle<Game::Player> SavedProfile() const {
    const std::string bytes = testing_support::ReadFile(std::filesystem::path(UserFolder()) / Game::kPlayersFileName);
    Game::PlayersDocument document;
    if (!Game::ReadPlayersDocument(bytes.data(), bytes.size(), String("players.xml"), document)) return {};
    return document.current;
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
  const int32_t wood = level.StockAmount(Game::ResourceKind::Wood);

  // The tips in the order they show: the welcome on the main building, the oak in zone 1, then
  // the HUD's goals band, clock and demolition button.
  std::vector<std::string> tips;
  Game::Tree* firstTree = nullptr;
  bool demolitionSeen = false;
  const Game::TutorialItem* last = nullptr;
  WatchSteps([&] {
    Game::TutorialItem* tip = ShownTip<Game::TutorialItem>(level);
    demolitionSeen = demolitionSeen || Hud(level).demolitionMode;
    if (!tip || !tip->open) last = nullptr;
    if (!tip || !tip->open || tip == last) return;
    last = tip;
    if (auto* onObject = dynamic_cast<Game::MapObjectTutorial*>(tip)) {
      tips.push_back(onObject->anchor.Get() == level.mainBuilding.Get() ? "welcome" : "tree");
      if (!firstTree) firstTree = dynamic_cast<Game::Tree*>(onObject->anchor.Get());
    } else if (dynamic_cast<Game::TutorialItemGoals*>(tip)) {
      tips.push_back("goals");
    } else if (dynamic_cast<Game::TutorialItemTime*>(tip)) {
      tips.push_back("time");
    } else if (dynamic_cast<Game::TutorialItemDemolition*>(tip)) {
      tips.push_back("demolition");
    }
  });
  ASSERT_TRUE(PlayLevel(-3, level));
  EXPECT_EQ(tips, (std::vector<std::string>{"welcome", "tree", "goals", "time", "demolition"})) << "in their order";
  ASSERT_NE(firstTree, nullptr);
  EXPECT_EQ(firstTree->placement->X, 430) << "the oak in zone 1";
  EXPECT_EQ(firstTree->placement->Y, 380);
  EXPECT_EQ(firstTree->standing, 0) << "the first felled";
  EXPECT_TRUE(demolitionSeen) << "the demolition button's click goes through";
  EXPECT_FALSE(Hud(level).demolitionMode) << "and its second click leaves the mode";
  const int32_t felled = static_cast<int32_t>(
      std::count_if(trees.begin(), trees.end(), [](const Game::Tree* tree) { return tree->standing == 0; }));
  EXPECT_EQ(felled, 3) << "the tree goal's three";
  EXPECT_EQ(level.StockAmount(Game::ResourceKind::Wood), wood + 10 * felled) << "their wood delivered";
  EXPECT_TRUE(Hud(level).goalsPanel->GoalOfKind(Game::GoalKind::Wood)->IsCompleted());
  EXPECT_TRUE(Hud(level).goalsPanel->GoalOfKind(Game::GoalKind::Tree)->IsCompleted());

  WatchSteps({});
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

  // What each tip is about and what its end left: the lot's tip holds the level and its press opens
  // the shop for that lot; the tab tip selects the houses; the bonus's click starts it; the house's
  // tip waits until it has silver to collect.
  const Game::TutorialItem* last = nullptr;
  std::vector<std::string> tips;
  bool heldByLotTip = false, shopForLot = false, bonusStarted = false, silverAtTip = false;
  WatchSteps([&] {
    shopForLot = shopForLot || (Hud(level).ShopOpen() && Shop(level).targetBuildPlace.Get() == &lot);
    for (Game::Bonus* bonus : game_test::ObjectsOn<Game::Bonus>(level)) bonusStarted = bonusStarted || bonus->active;
    Game::TutorialItem* tip = ShownTip<Game::TutorialItem>(level);
    if (!tip || !tip->open) last = nullptr;
    if (!tip || !tip->open || tip == last) return;
    last = tip;
    if (auto* onObject = dynamic_cast<Game::MapObjectTutorial*>(tip)) {
      if (onObject->anchor.Get() == &lot) {
        tips.push_back("lot");
        heldByLotTip = level.halted;
      } else if (auto* house = dynamic_cast<Game::House*>(onObject->anchor.Get())) {
        tips.push_back("house");
        silverAtTip = house->ownInfo.Profit().silver > 0;
      }
    } else if (auto* tab = dynamic_cast<Game::ShopTabTutorial*>(tip)) {
      tips.push_back(tab->anchor.Get() == Shop(level).housesTab.Get() ? "houses tab" : "another tab");
    } else if (dynamic_cast<Game::ShopItemTutorial*>(tip)) {
      tips.push_back("house card");
    } else if (dynamic_cast<Game::BonusTutorial*>(tip)) {
      tips.push_back("bonus");
    }
  });
  ASSERT_TRUE(PlayLevel(-2, level));
  EXPECT_EQ(tips, (std::vector<std::string>{"lot", "houses tab", "house card", "bonus", "house"}));
  EXPECT_TRUE(heldByLotTip) << "a shown tip holds the level";
  EXPECT_TRUE(shopForLot) << "the lot's press opens the shop for it";
  EXPECT_TRUE(bonusStarted);
  EXPECT_TRUE(silverAtTip) << "the house's tip waits for its silver";
  EXPECT_FALSE(lot.free) << "the house went up on the lot";
  EXPECT_EQ(game_test::ObjectsOn<Game::House>(level).size(), 1u);

  // Built and collected: the level is won, the result saved with level -1 open, which the map selects.
  WatchSteps({});
  ASSERT_NO_FATAL_FAILURE(GoOnFromTheResult(level, -1));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

TEST_F(TutorialLevelsTest, LevelMinus1IsPlayedByItsTipsFromTheLotOverTheSawmillToTheKeyAndTheGate) {
  PutUserFile(Game::kPlayersFileName, kAfterLevelMinus2);
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), game_test::BootTo::Screen(Game::ScreenId::Map)));
  ASSERT_NO_FATAL_FAILURE(StartSelectedLevel(-1, false));
  Game::Level& level = *PlayedLevel();
  Game::FrozenKey& ice = *game_test::ObjectsOn<Game::FrozenKey>(level).at(0);
  Game::Gate& gate = *game_test::ObjectsOn<Game::Gate>(level).at(0);
  EXPECT_FALSE(gate.CanOpen()) << "locked until the key is found";

  // The tab tip selects its tab; the sawmill's hover tip ends on a rested pointer, which orders
  // nothing; at 25 wood the word on the stock shows on the main building after its delay; the key
  // is chopped free in three orders, and the gate opened in one.
  const Game::TutorialItem* last = nullptr;
  bool tabSelected = false, hoverOrdered = false;
  float stockReached = -1.0f, stockShown = -1.0f;
  int32_t chopOrders = 0, gateOrders = 0;
  bool chopping = false, opening = false;
  WatchSteps([&] {
    if (stockReached < 0.0f && level.StockAmount(Game::ResourceKind::Wood) >= 25) stockReached = level.levelTime;
    const bool chopNow = ice.workProgress >= 0.0f, openNow = gate.workProgress >= 0.0f;
    chopOrders += chopNow && !chopping ? 1 : 0;
    gateOrders += openNow && !opening ? 1 : 0;
    chopping = chopNow;
    opening = openNow;
    Game::TutorialItem* tip = ShownTip<Game::TutorialItem>(level);
    if (auto* tab = dynamic_cast<Game::ShopTabTutorial*>(tip); tab && tab->visibility == 1.0f) {
      tabSelected = tabSelected || Shop(level).tabControl->selectedTab.Get() == Shop(level).resourcesTab.Get();
    }
    if (!tip || !tip->open) last = nullptr;
    if (!tip || !tip->open || tip == last) return;
    if (auto* hover = dynamic_cast<const Game::MapObjectTutorial*>(last); hover && hover->mouseOver) {
      for (Game::WoodFactory* mill : game_test::ObjectsOn<Game::WoodFactory>(level)) {
        hoverOrdered = hoverOrdered || mill->workProgress >= 0.0f;
      }
    }
    last = tip;
    auto* onObject = dynamic_cast<Game::MapObjectTutorial*>(tip);
    if (onObject && onObject->anchor.Get() == level.mainBuilding.Get()) stockShown = level.levelTime;
  });
  ASSERT_TRUE(PlayLevel(-1, level));
  EXPECT_TRUE(tabSelected) << "the tip selects its tab";
  EXPECT_FALSE(hoverOrdered) << "resting the pointer orders nothing";
  ASSERT_EQ(game_test::ObjectsOn<Game::WoodFactory>(level).size(), 1u) << "the sawmill went up on the lot";
  EXPECT_GE(stockShown - stockReached, 2.0f) << "the stock's tip after its delay from the first 25 wood";
  EXPECT_EQ(chopOrders, 3) << "the key chopped free in three orders";
  EXPECT_EQ(gateOrders, 1);
  EXPECT_TRUE(game_test::ObjectsOn<Game::TreasureKey>(level).empty() ||
              !game_test::ObjectsOn<Game::TreasureKey>(level)[0]->active)
      << "the key picked up";
  Game::GoalsPanel& goals = *Hud(level).goalsPanel;
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::FindGateKey)->IsCompleted());
  EXPECT_TRUE(goals.GoalOfKind(Game::GoalKind::OpenTutorialEndGate)->IsCompleted());
  EXPECT_EQ(gate.variant, 1u) << "the road open";

  WatchSteps({});
  ASSERT_NO_FATAL_FAILURE(GoOnFromTheResult(level, 1));
  EXPECT_THAT(LogErrors(), IsEmpty());
}

}  // namespace
