// Experience points: the sheet "expirience" read into the table of points per action, faulty rows
// passed over with a line each, and the points credited to the profile and the two totals.

#include "game/app/expirience_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "game/app/player.h"
#include "tests/game/app/settings_fixture.h"
#include "tests/game/harness/game_harness.h"

namespace {

namespace fs = std::filesystem;

using Game::GameMode;
using settings_test::Direct;
using settings_test::MakeSheet;
using settings_test::Row;
using settings_test::SettingsTest;

// Works on the experience manager of the fixture's own game. Tests fill its table through Read and
// then look at the table, at PointsOf and at the captured log.
class Experience : public SettingsTest {
 protected:
  // Reads an "expirience" sheet whose cells keep their text exactly.
  void Read(const std::vector<std::string>& header, const std::vector<Row>& rows) {
    // The path and sheet name given on to ReadSheet are the ones that the expected error lines
    // quote, so a change here has to be made in those texts too.
    const OdsSheet sheet = Direct(MakeSheet("expirience", header, rows));
    // Emptied first, so that a test reading twice sees the rows of its second sheet alone.
    // FaultyRowsArePassedOverWithALineEach depends on this when it expects an empty table after
    // its second Read.
    game->experience->points.Clear();
    game->experience->ReadSheet(Game::SheetReader(sheet, "data\\settings\\settings.ods", "expirience"));
  }

  // Gives the keys in the table's own order of iteration, without sorting them, so an ElementsAre
  // on the result checks that order as well as the names.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : game->experience->points) keys.push_back(entry.key.Std());
    return keys;
  }

  // A profile in hardcore mode, made the current one.
  Handle<Game::Player> Hardcore() {
    Handle<Game::Player> player = Game::Player::Create();
    player->selectedMode = GameMode::Hardcore;
    game->currentPlayer = player;
    return player;
  }
  // The statistics are indexed by the numeric value of the mode, so one player carries separate
  // experience points for Normal, Relax and Hardcore.
  static int32_t ExperienceIn(const Game::Player& player, GameMode mode) {
    return player.stats.At(static_cast<int32_t>(mode))->experiencePoints;
  }
};

TEST_F(Experience, KeysAreTrimmedNamesAndPointsTheFirstCell) {
  // The second column shows that the first one counts: the farm row has 5 under "points" and 7
  // under "note", and 5 is what it earns. Its name stands between blanks and is stored without
  // them.
  Read({"points", "note"}, {{" action_build_farm ", {{"points", "5"}, {"note", "7"}}},
                            {"   ", {{"points", "9"}}},  // no name: skipped, points or not
                            {"event_goal_completed", {}},
                            {"action_gather_wood", {{"points", "-3"}}}});
  // The sheet has event_goal_completed before action_gather_wood, the table has them the other way
  // round: the keys come out in ascending order, not in the order of the rows.
  EXPECT_THAT(Keys(), testing::ElementsAre("action_build_farm", "action_gather_wood", "event_goal_completed"));
  EXPECT_EQ(game->experience->PointsOf("action_build_farm"), 5);
  // The row has no value under an existing column. It still enters the table, with 0 points,
  // unlike a row in a sheet that has no column at all.
  EXPECT_EQ(game->experience->PointsOf("event_goal_completed"), 0) << "an empty cell";
  EXPECT_EQ(game->experience->PointsOf("action_gather_wood"), -3);
  // Neither the nameless row nor the empty cell nor the negative number counts as a fault.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Experience, AnActionCreditsTheProfileInItsModeAndBothTotals) {
  Read({"points"}, {{" action_build_farm ", {{"points", "5"}}}, {"event_level_good", {{"points", "25"}}}});
  Handle<Game::Player> player = Hardcore();
  Game::ExpirienceManager& experience = *game->experience;
  // The level total starts at 10 and the other total at 0, so the two sums can be told apart: 5
  // points make them 15 and 5.
  experience.levelTotal = 10;  // from earlier on this level

  experience.AddExperience("action_build_farm");
  EXPECT_EQ(ExperienceIn(*player, GameMode::Hardcore), 5);
  EXPECT_EQ(ExperienceIn(*player, GameMode::Normal), 0);
  EXPECT_EQ(ExperienceIn(*player, GameMode::Relax), 0);
  EXPECT_EQ(experience.total, 5);
  EXPECT_EQ(experience.levelTotal, 15);

  // Names are trimmed when the sheet is read, but not when an action is credited. A capital letter
  // or a trailing blank therefore misses the entry, and a miss changes no sum.
  for (const char* unknown : {"Action_build_farm", "action_build_farm ", "unknown", ""}) {
    experience.AddExperience(unknown);
  }
  EXPECT_EQ(ExperienceIn(*player, GameMode::Hardcore), 5) << "keys match exactly";
  EXPECT_EQ(experience.total, 5);

  // The mode is looked up when the points are credited, so switching it sends the next 25 points
  // to Relax. The totals run on over all modes: 5 + 25 = 30 and 15 + 25 = 40.
  player->selectedMode = GameMode::Relax;
  experience.AddExperience("event_level_good");
  EXPECT_EQ(ExperienceIn(*player, GameMode::Relax), 25);
  EXPECT_EQ(experience.total, 30);
  EXPECT_EQ(experience.levelTotal, 40);

  // Clearing the current player must not stop the count: the total still goes from 30 to 35.
  game->currentPlayer = nullptr;
  experience.AddExperience("action_build_farm");
  EXPECT_EQ(experience.total, 35) << "without a profile only the totals grow";
}

TEST_F(Experience, SumsStopAtTheEndsOfTheRange) {
  // Either value fits into 32 bits, but two of them make 4,000,000,000 in size, beyond both ends
  // of the range. A plain addition would overflow; the sums have to stay at the end they reach.
  Read({"points"}, {{"big", {{"points", "2000000000"}}}, {"fine", {{"points", "-2000000000"}}}});
  Handle<Game::Player> player = Hardcore();
  for (int i = 0; i < 2; ++i) game->experience->AddExperience("big");
  EXPECT_EQ(ExperienceIn(*player, GameMode::Hardcore), INT_MAX);
  EXPECT_EQ(game->experience->total, INT_MAX);
  EXPECT_EQ(game->experience->levelTotal, INT_MAX);
  // Set back to 0 so that the lower end is really reached. From INT_MAX two credits of
  // -2,000,000,000 would end at -1,852,516,353, still inside the range.
  game->experience->total = 0;
  for (int i = 0; i < 2; ++i) game->experience->AddExperience("fine");
  EXPECT_EQ(game->experience->total, INT_MIN);
}

// A faulty row costs that row alone: one error line naming it, and the rest of the sheet is read.
TEST_F(Experience, FaultyRowsArePassedOverWithALineEach) {
  // The sound row stands last, behind the duplicate and the bad number, so finding it in the table
  // proves that reading went on after both faults.
  Read({"points"}, {{"action_build_farm", {{"points", "5"}}},
                    {"action_build_farm", {{"points", "6"}}},
                    {"action_gather_food", {{"points", "12a"}}},
                    {"action_gather_wood", {{"points", "4"}}}});
  EXPECT_THAT(Keys(), testing::ElementsAre("action_build_farm", "action_gather_wood"));
  EXPECT_EQ(game->experience->PointsOf("action_build_farm"), 5) << "the first row keeps its points";
  // Both lines are compared in full and in order. Row numbers count the data rows from 1 and leave
  // out the header, so the duplicate pair is rows 1 and 2 and "12a" is row 3.
  EXPECT_THAT(log.Lines(),
              testing::ElementsAre(
                  "settings: error: data\\settings\\settings.ods, sheet \"expirience\": the row \"action_build_farm\" "
                  "stands on data rows 1 and 2; the first row's points stay",
                  "settings: error: data\\settings\\settings.ods, sheet \"expirience\", data row 3 "
                  "\"action_gather_food\", column \"points\": \"12a\" is not an integer; the action earns nothing"));

  log.Clear();
  // The blank name in the middle gets no line of its own but still takes a number, which is why
  // event_level_completed is reported as data row 3 and not 2.
  Read({}, {{"action_build_farm", {}}, {"  ", {}}, {"event_level_completed", {}}});  // a header without columns
  EXPECT_TRUE(game->experience->points.IsEmpty());
  EXPECT_THAT(log.Lines(), testing::ElementsAre(testing::EndsWith("data row 1 \"action_build_farm\": the action has "
                                                                  "no points cell; it earns nothing"),
                                                testing::HasSubstr("data row 3 \"event_level_completed\"")));
}

// Through the settings load: an earlier table is replaced, and a sheet without rows or a workbook
// without the sheet leaves it empty.
TEST_F(Experience, EachLoadReplacesTheTable) {
  // "chop" has an empty cell under an existing column, so it is a key with 0 points and both names
  // are in the table.
  WriteSettings({MakeSheet("expirience", {"points"}, {{"build", {{"points", "5"}}}, {"chop", {}}})});
  game->LoadSettings();
  EXPECT_THAT(Keys(), testing::ElementsAre("build", "chop"));

  // A sheet with a header and no rows is valid: it clears what the load before put in and logs
  // nothing.
  WriteSettings({MakeSheet("expirience", {"points"}, {})});
  game->LoadSettings();
  EXPECT_TRUE(game->experience->points.IsEmpty());
  EXPECT_EQ(LogLinesWith("expirience"), 0);

  // A workbook that lacks the sheet also leaves the table empty, but this time one line says that
  // no action earns experience.
  WriteSettings({MakeSheet("objects", {"wood_cost"}, {})});
  game->LoadSettings();
  EXPECT_TRUE(game->experience->points.IsEmpty());
  EXPECT_EQ(LogLinesWith("has no sheet \"expirience\"; no action earns experience"), 1);
}

// The sample's settings workbook with its sheet "expirience" replaced.
std::string SampleSettingsWithExperience(const std::string& tsv) {
  testing_support::TempDir folder;
  const fs::path sheets = folder.path() / "settings.ods.d";
  // The folder is copied before one sheet is overwritten, so the other sheets stay those of the
  // sample. In the reverse order fs::copy, called without an overwrite option, would report an
  // error on the file already there.
  fs::copy(testing_support::SourceDir() / "sample/tree/data/settings/settings.ods.d", sheets);
  folder.Write("settings.ods.d/expirience.tsv", tsv);
  // An empty string stands for a failed conversion. Callers have to check for it before they boot
  // with the result.
  if (!odswriter::ConvertFolder(sheets, folder.path() / "settings.ods")) return {};
  return testing_support::ReadFile(folder.path() / "settings.ods");
}

using ExperienceAtStartUp = game_test::GameHarness;

// No sheet of experience points stops the start-up: the game starts, every faulty row is named.
TEST_F(ExperienceAtStartUp, ABadSheetNeverStopsTheStart) {
  // The fault counts follow from the rows. The first case has one duplicate and one "12a", and
  // wood keeps the 5 of its first row. Without a points column both rows are faulty. A sheet with
  // no rows has nothing to complain about, and wood earns 0.
  const struct {
    const char* name;
    std::string tsv;
    size_t faults;
    int32_t woodPoints;  // what "action_gather_wood" earns afterwards
  } cases[] = {
      {"duplicate and not a number",
       "table_start\tpoints\naction_gather_wood\t5\naction_gather_wood\t6\naction_build_farm\t12a\n", 2, 5},
      {"no points column", "table_start\naction_gather_wood\naction_build_farm\n", 2, 0},
      {"no rows", "table_start\tpoints\n", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string settings = SampleSettingsWithExperience(c.tsv);
    ASSERT_FALSE(settings.empty());
    // A fatal failure inside Boot leaves Boot alone. The macro makes it end this test too, before
    // the lines below read a game that did not start.
    ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::Minimal().File("data\\settings\\settings.ods", settings)));
    const std::vector<std::string> errors = LogErrors();
    EXPECT_EQ(errors.size(), c.faults) << testing::PrintToString(errors);
    // Each also holds for an empty list, as in the case without rows, so the number of errors is
    // checked separately above.
    EXPECT_THAT(errors, testing::Each(testing::HasSubstr("sheet \"expirience\"")));
    ASSERT_NE(Game::gGame, nullptr);
    EXPECT_EQ(Game::gGame->experience->PointsOf("action_gather_wood"), c.woodPoints);
    // Called by hand between the cases; googletest calls it once more after the test, so it has to
    // bear being repeated.
    TearDown();  // the next case in a fresh folder
  }
}

// The sample campaign rewards every action and event that the game awards experience for.
TEST_F(ExperienceAtStartUp, TheSampleRewardsEveryAction) {
  std::vector<std::string> keys;
  // Twelve names, from "action_build_house1" to "action_demolish_house6".
  for (const char* what : {"build_house", "demolish_house"}) {
    for (int type = 1; type <= 6; ++type) keys.push_back(std::string("action_") + what + std::to_string(type));
  }
  // Twelve more, with the type before the level: type 4 raised to level 2 is
  // "action_upgrade_house4_2". There is no name for level 1.
  for (int level = 2; level <= 3; ++level) {
    for (int type = 1; type <= 6; ++type) {
      keys.push_back("action_upgrade_house" + std::to_string(type) + "_" + std::to_string(level));
    }
  }
  for (const char* key :
       {"action_upgrade_main_building", "action_build_druid_hut", "action_build_farm", "action_demolish_farm",
        "action_build_improved_farm", "action_demolish_improved_farm", "action_build_lumbermill",
        "action_build_improved_lumbermill", "action_demolish_lumbermill",
        "action_demolish_improved_lumbermill", "action_build_stonepit", "action_demolish_stonepit",
        "action_build_improved_stonepit", "action_demolish_improved_stonepit", "action_collect_resources",
        "action_gather_food", "action_gather_wood", "action_repair_bridge", "action_repair_long_bridge",
        "action_repair_small_bridge", "action_repair_stair", "action_remove_roadwoods", "action_light_my_fire",
        "action_activate_totem", "event_goal_completed", "event_quest_item_earned", "event_level_completed",
        "event_level_brilliant", "event_level_good"}) {
    keys.push_back(key);
  }
  ASSERT_NO_FATAL_FAILURE(Boot(game_test::SampleKit::FullSample()));
  const Game::ExpirienceManager& experience = *Game::gGame->experience;
  // PointsOf answers 0 for a name that is not in the table as well as for an empty cell, so asking
  // for more than 0 catches both.
  for (const std::string& key : keys) EXPECT_GT(experience.PointsOf(key), 0) << key;
  // With 12 + 12 + 29 names this expects 53 entries. A new rewarded action needs its name in the
  // lists above, and a name listed twice would break the count.
  EXPECT_EQ(experience.points.Count(), static_cast<int32_t>(keys.size())) << "no other key";
}

}  // namespace
