// The settings load as a whole: what it does without the settings workbook, and the current
// screen taking up the new values (the experience points: expirience_manager_test.cpp).

#include <gtest/gtest.h>

#include "game/app/game_screen.h"
#include "tests/game/app/settings_fixture.h"

namespace {

using Game::ObjectKind;
using settings_test::MakeSheet;
using settings_test::SettingsTest;

// Writes the translation workbook but no settings workbook. The load must go on past the missing
// file: the settings tables end up cleared, the texts are read from the other workbook, and the
// log gets a single line.
TEST_F(SettingsTest, WithoutTheSettingsWorkbookObjectsStayAtZeroAndTheTextsStillLoad) {
  WriteTranslation({MakeSheet("strings", {"english"}, {{"loading", {{"english", "Loading..."}}}})});
  // Without this value a 0 after the load could not tell a cleared table from one that was not
  // touched.
  game->objectsInfo[ObjectKind::Tree].woodProfit = 7;  // from an earlier load
  game->LoadSettings();
  EXPECT_EQ(game->objectsInfo[ObjectKind::Tree].woodProfit, 0);
  EXPECT_EQ(game->objectsInfo[ObjectKind::Tree].peopelsCost, 0);
  EXPECT_EQ(game->objectsInfo[ObjectKind::House1].availableOnLevel, 0);
  EXPECT_EQ(game->levelsInfo.Count(), 0);
  EXPECT_EQ(game->stringsInfo.GetText("loading"), u"Loading...");
  EXPECT_EQ(LogLinesWith("data\\settings\\settings.ods is missing"), 1);
  EXPECT_EQ(LogLinesWith("has no sheet"), 0) << "a missing workbook is one line, not one per sheet";
}

// Names are compared without the blanks around them, so " action_build_farm " repeats
// "action_build_farm". The two rows named " " are alike too but give no line, which leaves three
// lines: tree, house2 and action_build_farm. Of the two tree rows the later one, data row 3, sets
// the profit to 10.
TEST_F(SettingsTest, ARowNameOnSeveralRowsOfASettingsSheetIsToldOnceWithItsRows) {
  WriteSettings({MakeSheet("objects", {"wood_profit"},
                           {{"tree", {{"wood_profit", "5"}}},
                            {"house1", {}},
                            {"tree", {{"wood_profit", "10"}}},
                            {"house2", {}},
                            {"house2", {}},
                            {"house2", {}}}),
                 MakeSheet("expirience", {"points"},
                           {{"action_build_farm", {{"points", "5"}}}, {" action_build_farm ", {{"points", "7"}}},
                            {" ", {}}, {" ", {}}})});
  game->LoadSettings();
  EXPECT_EQ(LogLinesWith("sheet \"objects\": the row \"tree\" stands on data rows 1 and 3; the last is read"), 1);
  EXPECT_EQ(LogLinesWith("sheet \"objects\": the row \"house2\" stands on data rows 4, 5 and 6"), 1);
  EXPECT_EQ(LogLinesWith("sheet \"expirience\": the row \"action_build_farm\" stands on data rows 1 and 2"), 1);
  EXPECT_EQ(LogLinesWith("stands on"), 3) << "blank names are no rows";
  EXPECT_EQ(game->objectsInfo[ObjectKind::Tree].woodProfit, 10) << "the last is read, as before";
}

// A screen that notes what the game's tables held when it was told to refresh.
class RefreshingScreen final : public Game::GameScreen {
 public:
  // Reads through gGame, so it needs the global game to be set whenever a load calls it.
  void RefreshInterface() override {
    ++refreshes;
    treeWoodProfit = Game::gGame->objectsInfo[ObjectKind::Tree].woodProfit;
    loadingText = Game::gGame->stringsInfo.GetText("loading");
  }
  int refreshes = 0;
  int32_t treeWoodProfit = 0;
  WString loadingText;
};

TEST_F(SettingsTest, TheCurrentScreenRefreshesAfterTheLoad) {
  WriteSettings({MakeSheet("objects", {"wood_profit"}, {{"tree", {{"wood_profit", "10"}}}})});
  WriteTranslation({MakeSheet("strings", {"english"}, {{"loading", {{"english", "Loading..."}}}})});
  // Has to get by with a null currentScreen.
  game->LoadSettings();  // without a screen: nothing to refresh
  // Made after the first load, so its count covers the second load alone.
  Handle<RefreshingScreen> screen = Create<RefreshingScreen>();
  game->currentScreen = screen;
  game->LoadSettings();
  // One refresh for the whole load, although two workbooks are read.
  EXPECT_EQ(screen->refreshes, 1);
  EXPECT_EQ(screen->treeWoodProfit, 10);
  EXPECT_EQ(screen->loadingText, u"Loading...");
  // Takes the screen out of the game again, so that nothing after this test's end can call it.
  game->currentScreen = nullptr;
}

}  // namespace
