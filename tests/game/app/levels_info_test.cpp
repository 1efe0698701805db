// The levels sheet: goal cells, prerequisites, value cells, rows as levels, and what a header
// without some columns, or a workbook without the sheet, gives.

#include "game/app/levels_info.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <set>
#include <vector>

#include "runtime/error.h"
#include "tests/game/app/settings_fixture.h"

namespace {

using Game::GoalInfo;
using Game::GoalKind;
using Game::LevelInfo;
using Game::LevelsInfo;
using settings_test::MakeSheet;
using settings_test::SettingsTest;

// Goals lie in the order of their kinds, whatever the order of the sheet's columns, so the tests
// look them up by kind. Most tests here write a small sheet through the fixture, load the
// settings, take the record by its row position and then the goal through this helper. The result
// refers into the level's own array, so it must not be kept across another load, which may move or
// drop the record.
const GoalInfo& Goal(const LevelInfo& level, GoalKind kind) { return level.goals[static_cast<int32_t>(kind)]; }

// Copied into a vector so that one comparison covers the length, the values and their order, and a
// failure prints both lists.
std::vector<int32_t> Prerequisites(const GoalInfo& goal) {
  return {goal.prerequisites.begin(), goal.prerequisites.end()};
}

// Calls the cell reader directly, without a workbook. At this stage the prerequisites are still
// the order numbers written in the cell; turning them into kinds is a later step of the load,
// tested further down.
TEST(LevelGoalCells, TargetOrderNumberAndPrerequisites) {
  struct Case {
    const char16_t* cell;
    int32_t target;
    int32_t order;  // -1: 10000 + the column's index
    std::vector<int32_t> prerequisites;
  };
  // A bare number is the target, a number after #, N or the numero sign is the order, and one
  // after > is a prerequisite; blanks may stand between the mark and its number. Of several
  // targets or orders the last wins, so "3 4" gives 4, while prerequisites add up. A number stuck
  // to other letters or to a minus is skipped. Too large a number stops at INT_MAX: 4294967296 is
  // 2 to the power of 32 and would become 0 if it were cut to 32 bits.
  const Case cases[] = {
      {u"", 0, -1, {}},
      {u"25", 25, -1, {}},
      {u"  25  ", 25, -1, {}},
      {u"25 #3", 25, 3, {}},
      {u"1 #2 >1", 1, 2, {1}},
      {u"8 N4 >2 >3", 8, 4, {2, 3}},
      {u"n5", 0, 5, {}},
      {u"\u21165", 0, 5, {}},
      {u"7 \u2116 6", 7, 6, {}},
      {u"5 abc7", 5, -1, {}},
      {u"-5", 0, -1, {}},
      {u"3 #2 done", 3, 2, {}},
      {u"3 4", 4, -1, {}},
      {u"3 #1 #2", 3, 2, {}},
      {u"> 4 >5", 0, -1, {4, 5}},
      {u"99999999999999999999 #4294967296", INT_MAX, INT_MAX, {}},
      {u"\u0663\u0661", 31, -1, {}},         // Arabic-Indic digits
      {u"\uff11\uff12 #\uff13", 12, 3, {}},  // full-width digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(WString(c.cell).ToString().CStr()));
    GoalInfo goal;
    goal.prerequisites.Append(99);  // from an earlier read of the record
    LevelsInfo::ReadGoalCell(c.cell, 7, goal);
    EXPECT_EQ(goal.target, c.target);
    // The column index passed above is 7, so a cell without an order gets 10000 + 7.
    EXPECT_EQ(goal.order, c.order < 0 ? 10007 : c.order);
    // The 99 put in before the read must be gone: reading a cell replaces the list.
    EXPECT_EQ(Prerequisites(goal), c.prerequisites);
  }
}

TEST(LevelColumns, EveryColumnOnceAndGoalOnlyWhereTheSheetSaysIt) {
  std::set<std::string_view> columns(std::begin(Game::kLevelColumns), std::end(Game::kLevelColumns));
  // The 124 goal columns and the 14 value columns that ValueCellsAndTheirDefaults fills make 138.
  // The set drops repeats, so a name used twice in place of another would lower the count.
  EXPECT_EQ(columns.size(), 138u);
  for (int32_t k = 0; k < Game::kGoalKindCount; ++k) {
    const bool goalSuffix = Game::kGoalColumns[k].ends_with(" goal");
    // Pins which columns end in " goal": kinds 0 to 49, the stair among them, then the pontoon and
    // the wall hole. The other columns go without it, such as "decorate tree" for kind 92.
    EXPECT_EQ(goalSuffix, k <= 49 || k == 93 || k == 94) << Game::kGoalColumns[k];
    EXPECT_GE(Game::LevelColumnOf(Game::kGoalColumns[k]), 0) << Game::kGoalColumns[k];
  }
  EXPECT_EQ(Game::kGoalColumns[static_cast<int32_t>(GoalKind::Stair)], "repair stair goal");
  EXPECT_EQ(Game::kGoalColumns[static_cast<int32_t>(GoalKind::DecorateChristmasTree)], "decorate tree");
  EXPECT_EQ(Game::kGoalColumns[static_cast<int32_t>(GoalKind::RemoveFireCaveMagicTree)], "remove fire cave magic tree");
}

// Prerequisites can be turned into kinds only once the whole row is read, since a cell may name
// the order of a goal further right: the wood goal in column 0 waits for order 1, which the stone
// goal in column 1 holds.
TEST_F(SettingsTest, PrerequisitesBecomeTheKindsOfTheirOrderNumbers) {
  const std::vector<std::string> header = {"wood goal", "stone goal", "silver goal", "food goal", "tree goal"};
  WriteSettings({MakeSheet("levels", header,
                           {{"ordered",
                             {{"wood goal", "10 #2 >1 >7"},  // 7 names no goal: dropped
                              {"stone goal", "5 #1"},
                              {"silver goal", "3 #1"},       // shares 1 with the stone goal
                              {"food goal", "4 >2 >10004"},  // 10004: the empty tree goal's own number
                              {"tree goal", ""}}},
                            {"empty", {}}})});
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), 2);
  const LevelInfo& level = game->levelsInfo.At(0);
  // Orders 1 and 7 were asked for. Stone and silver both have order 1 and the stone goal alone is
  // taken; 7 matches nothing and leaves no entry.
  EXPECT_EQ(Prerequisites(Goal(level, GoalKind::Wood)), std::vector<int32_t>{static_cast<int32_t>(GoalKind::Stone)});
  // Order 2 is the wood goal. The tree cell is empty, but its column has index 4, so its order is
  // 10004 and it can still be named.
  EXPECT_EQ(Prerequisites(Goal(level, GoalKind::Food)),
            (std::vector<int32_t>{static_cast<int32_t>(GoalKind::Wood), static_cast<int32_t>(GoalKind::Tree)}));
  // The food cell has prerequisites but no order of its own, so it gets 10000 plus its column
  // index 3.
  EXPECT_EQ(Goal(level, GoalKind::Food).order, 10003);

  // Every goal cell empty: no goal, the order numbers of the columns.
  const LevelInfo& empty = game->levelsInfo.At(1);
  // Must stay in step with the header above, as the loop uses one index for both.
  const GoalKind kinds[] = {GoalKind::Wood, GoalKind::Stone, GoalKind::Silver, GoalKind::Food, GoalKind::Tree};
  for (int32_t column = 0; column < 5; ++column) {
    EXPECT_EQ(Goal(empty, kinds[column]).target, 0) << header[column];
    EXPECT_EQ(Goal(empty, kinds[column]).order, 10000 + column) << header[column];
  }
}

// A level row as the goals panel reads it: goals by kind, in order, the stair read from its own
// column, and Reset's star times overwritten by the row.
TEST_F(SettingsTest, ARowGivesEachKindItsGoal) {
  // The sheet starts with a column that is no goal, which shows that the index behind a default
  // order counts all columns of this header. The tree goal is the third goal but stands at index
  // 3, hence 10003 and not 10002.
  const std::vector<std::string> header = {"time1",     "wood goal",         "food goal",
                                           "tree goal", "repair stair goal", "upgrade house21 goal"};
  WriteSettings({MakeSheet("levels", header,
                           {{"1",
                             {{"wood goal", "10 #1"},
                              {"food goal", "20 #2 >1"},
                              {"repair stair goal", "2"},
                              {"upgrade house21 goal", "3"}}}})});
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), 1);
  const LevelInfo& level = game->levelsInfo.At(0);
  const GoalInfo& food = Goal(level, GoalKind::Food);
  EXPECT_EQ(food.target, 20);
  EXPECT_EQ(food.order, 2);
  EXPECT_EQ(Prerequisites(food), std::vector<int32_t>{static_cast<int32_t>(GoalKind::Wood)});
  EXPECT_EQ(Goal(level, GoalKind::Wood).order, 1);
  EXPECT_EQ(Goal(level, GoalKind::Tree).target, 0);
  EXPECT_EQ(Goal(level, GoalKind::Tree).order, 10003) << "10000 + its column's index";
  EXPECT_EQ(Goal(level, GoalKind::Stair).target, 2);
  EXPECT_EQ(Goal(level, GoalKind::Stair).order, 10004) << "after the goals with an order, in column order";
  EXPECT_EQ(Goal(level, GoalKind::UpgradeHouse21).target, 3);
  EXPECT_EQ(level.starTimes[0], 0.0f) << "an empty \"time1\" is 0, not Reset's 5.0";
}

TEST_F(SettingsTest, ValueCellsAndTheirDefaults) {
  // Takes all known columns as the header, so the load has nothing to report as lacking and the
  // empty first row tests empty cells, not absent columns.
  std::vector<std::string> header(std::begin(Game::kLevelColumns), std::end(Game::kLevelColumns));
  WriteSettings({MakeSheet("levels", header,
                           {{"-3", {}},
                            {"-2",
                             {{"wood_start", "20"},
                              {"stone_start", "2"},
                              {"silver_start", "3"},
                              {"food_start", "4"},
                              {"time1", "90"},
                              {"time2", "120"},
                              {"time3", "150"},
                              {"time1_hardcore", "60"},
                              {"time2_hardcore", "80"},
                              {"time3_hardcore", "100"},
                              {"max house level", "3"},
                              {"max main building level", "4"},
                              {"chapter_numeration", "0"},
                              {"level_numeration", "999"}}}})});
  game->LoadSettings();
  EXPECT_EQ(LogLinesWith("lacks"), 0);
  // Empty star times make this level unplayable, as the star-time test below shows, yet At still
  // hands out its record.
  const LevelInfo& empty = game->levelsInfo.At(0);
  EXPECT_EQ(empty.woodStart + empty.stoneStart + empty.silverStart + empty.foodStart, 0);
  // An empty limit becomes 1, not 0, while an empty chapter or level number becomes -1. That keeps
  // "not given" apart from a written 0, which the second row uses for its chapter.
  EXPECT_EQ(empty.maxHouseLevel, 1);
  EXPECT_EQ(empty.maxMainBuildingLevel, 1);
  EXPECT_EQ(empty.chapter, -1);
  EXPECT_EQ(empty.levelNumbering, -1);
  EXPECT_EQ(empty.starTimes, (std::array<float, 6>{})) << "an empty time cell is 0, not Reset's 5.0";
  EXPECT_EQ(empty.goals.Count(), Game::kGoalKindCount);

  const LevelInfo& full = game->levelsInfo.At(1);
  EXPECT_EQ(std::vector<int32_t>({full.woodStart, full.stoneStart, full.silverStart, full.foodStart}),
            std::vector<int32_t>({20, 2, 3, 4}));
  // The three normal times come first and the three hardcore times after them, so index 3 is
  // "time1_hardcore".
  EXPECT_EQ(full.starTimes, (std::array<float, 6>{90, 120, 150, 60, 80, 100}));
  EXPECT_EQ(full.maxHouseLevel, 3);
  EXPECT_EQ(full.maxMainBuildingLevel, 4);
  EXPECT_EQ(full.chapter, 0);
  EXPECT_EQ(full.levelNumbering, 999);

  // A value cell must be a whole number. "90.5" is neither cut nor rounded but fails the load, and
  // the message leads to the cell by sheet, row, column and text.
  WriteSettings({MakeSheet("levels", {"time1"}, {{"-3", {{"time1", "90.5"}}}})});
  ExpectLoadFailure({"sheet \"levels\"", "data row 1 \"-3\"", "column \"time1\"", "\"90.5\" is not an integer"});
}

// Star times no level clock can work with refuse their row with one line: the record keeps its
// place (the rows after it keep their levels) and its level cannot be played.
TEST_F(SettingsTest, StarTimesThatDoNotRiseFromAbove0RefuseTheirRowWithOneLine) {
  struct Case {
    const char* what;
    std::array<const char*, 6> times;  // time1 .. time3, then time1_hardcore .. time3_hardcore
    const char* refused;                // what the line says; nullptr for a playable row
  };
  // Both modes are checked on their own, and one bad mode is enough to refuse the row. "below 0,
  // rising" breaks just the rule of being above 0, "two alike" just the rule that the times must
  // rise. With empty cells both modes are 0, 0, 0, but the single line names the normal mode
  // alone.
  const Case cases[] = {
      {"rising", {"60", "90", "120", "45", "70", "100"}, nullptr},
      {"rising by one", {"1", "2", "3", "1", "2", "3"}, nullptr},
      {"0 and below", {"0", "-10", "-20", "45", "70", "100"}, "normal mode (0, -10, -20)"},
      {"a first time of 0", {"0", "90", "120", "45", "70", "100"}, "normal mode (0, 90, 120)"},
      {"below 0, rising", {"-30", "-20", "-10", "45", "70", "100"}, "normal mode (-30, -20, -10)"},
      {"two alike", {"60", "60", "120", "45", "70", "100"}, "normal mode (60, 60, 120)"},
      {"falling", {"120", "90", "60", "45", "70", "100"}, "normal mode (120, 90, 60)"},
      {"the hardcore mode's", {"60", "90", "120", "45", "100", "70"}, "hardcore mode (45, 100, 70)"},
      {"empty cells", {"", "", "", "", "", ""}, "normal mode (0, 0, 0)"},
  };
  // Entries 4 to 9 of kLevelColumns are used as the six time columns, in the order of Case::times.
  // A column put in before them would shift the range, and the times would land in the wrong
  // cells.
  const std::vector<std::string> header(std::begin(Game::kLevelColumns) + 4, std::begin(Game::kLevelColumns) + 10);
  std::vector<settings_test::Row> rows;
  for (const Case& c : cases) {
    settings_test::Cells cells;
    for (size_t i = 0; i < 6; ++i) cells[header[i]] = c.times[i];
    // The description doubles as the row's name. It is no number, so the load logs no line about a
    // level standing in another place, which would upset the count of one line per refused row.
    rows.push_back({c.what, cells});
  }
  WriteSettings({MakeSheet("levels", header, rows)});
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), static_cast<int32_t>(std::size(cases))) << "every row keeps its place";
  for (int32_t row = 0; row < game->levelsInfo.Count(); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.what);
    // Data rows count from 1 and records from 0: record 2 is data row 3, "0 and below".
    const std::string where = "data row " + std::to_string(row + 1) + " \"" + c.what + "\"";
    if (!c.refused) {
      EXPECT_NO_THROW(game->levelsInfo.PlayableAt(row));
      EXPECT_EQ(LogLinesWith(where), 0);
      continue;
    }
    EXPECT_EQ(LogLinesWith(where), 1) << "one line";
    EXPECT_EQ(LogLinesWith(where + ": its star times of the " + c.refused +
                           " are refused: they must be above 0 and rise, time1 < time2 < time3; the level cannot "
                           "be played"),
              1);
    // Caught by hand because the message matters: it has to name the same mode and times as the
    // log line. If nothing is thrown, ADD_FAILURE marks the test as failed and the loop goes on.
    try {
      game->levelsInfo.PlayableAt(row);
      ADD_FAILURE() << "played";
    } catch (const GameError& error) {
      EXPECT_NE(std::string(error.what()).find(c.refused), std::string::npos) << error.what();
    }
    EXPECT_NO_THROW(game->levelsInfo.At(row)) << "the record itself stays readable";
  }
}

TEST_F(SettingsTest, RowsAreLevelsByPositionAndASecondLoadKeepsOneRecordPerRow) {
  const auto rows = [](int n) {
    std::vector<settings_test::Row> out;
    for (int i = 0; i < n; ++i) {
      // The wood value shows both the load and the row: 20 rows give 200 to 219, 3 rows give 30 to
      // 32. The goal names its own order as prerequisite, so its list becomes the single kind 0,
      // wood.
      out.push_back({"same name", {{"wood_start", std::to_string(n * 10 + i)}, {"wood goal", "5 #1 >1"}}});
    }
    return out;
  };
  WriteSettings({MakeSheet("levels", {"wood_start", "wood goal"}, rows(20))});  // the array grows past 16
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), 20) << "rows named alike are levels of their own";
  EXPECT_EQ(game->levelsInfo.At(3).woodStart, 203) << "row 3 is level 1";
  for (const LevelInfo& level : game->levelsInfo.levels) {
    EXPECT_EQ(Prerequisites(Goal(level, GoalKind::Wood)), std::vector<int32_t>{0}) << "moved with the records";
  }
  // Changes a copy and then looks at the original; if the two shared one list, the record in the
  // table would hold two prerequisites here.
  LevelInfo copy = game->levelsInfo.At(19);
  copy.goals[0].prerequisites.Append(5);
  EXPECT_EQ(game->levelsInfo.At(19).goals[0].prerequisites.Count(), 1) << "a copy holds goals of its own";

  // The shorter sheet must shrink the table from 20 records to 3 and read those three afresh.
  WriteSettings({MakeSheet("levels", {"wood_start", "wood goal"}, rows(3))});
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    const LevelInfo& level = game->levelsInfo.At(i);
    EXPECT_EQ(level.woodStart, 30 + i);
    EXPECT_FALSE(level.stale);
    EXPECT_EQ(Prerequisites(Goal(level, GoalKind::Wood)), std::vector<int32_t>{0}) << "read anew, not added to";
  }
  // Position 3 was valid after the first load and must be out of range now.
  EXPECT_THROW(game->levelsInfo.At(3), GameError);
}

// A column missing from the header is not the same as an empty cell. A missing goal gets the order
// -1, whereas an empty cell gets 10000 plus its column index and can still be a prerequisite.
TEST_F(SettingsTest, ColumnsTheHeaderLacksGiveTheirDefaultsWithOneLogLine) {
  WriteSettings(
      {MakeSheet("levels", {"wood_start", "food goal"}, {{"-3", {{"wood_start", "20"}, {"food goal", "6 >10"}}}})});
  game->LoadSettings();
  const LevelInfo& level = game->levelsInfo.At(0);
  EXPECT_EQ(level.woodStart, 20);
  EXPECT_EQ(level.maxHouseLevel, 1) << "not the first column's 20";
  EXPECT_EQ(level.starTimes[0], 0.0f);
  EXPECT_EQ(Goal(level, GoalKind::Food).target, 6);
  for (int32_t k = 0; k < Game::kGoalKindCount; ++k) {
    if (k == static_cast<int32_t>(GoalKind::Food)) continue;
    EXPECT_EQ(level.goals[k].target, 0) << Game::kGoalColumns[k] << " reads as empty, not as the first column";
    EXPECT_EQ(level.goals[k].order, -1) << Game::kGoalColumns[k];
  }
  EXPECT_TRUE(Goal(level, GoalKind::Food).prerequisites.IsEmpty()) << "a missing goal is no prerequisite";
  // 138 known columns less the 2 in this header, told in one line and not in 136.
  EXPECT_EQ(LogLinesWith("the header lacks 136 columns"), 1);
}

TEST_F(SettingsTest, WithoutTheLevelsSheetThereIsNoLevelRecord) {
  // Loads one record first, so that the empty table further down shows that the old record was
  // dropped.
  WriteSettings({MakeSheet("levels", {"wood_start"}, {{"-3", {}}})});
  game->LoadSettings();
  ASSERT_EQ(game->levelsInfo.Count(), 1);

  // The workbook is there and has another sheet, so the line to expect is about the sheet and not
  // about a missing workbook.
  WriteSettings({MakeSheet("objects", {"wood_cost"}, {})});
  game->LoadSettings();
  EXPECT_EQ(game->levelsInfo.Count(), 0);
  EXPECT_EQ(LogLinesWith("has no sheet \"levels\""), 1);
  try {
    game->levelsInfo.At(0);
    ADD_FAILURE() << "a level record without the sheet";
  } catch (const GameError& error) {
    EXPECT_STREQ(error.what(), "levels: there is no level record 0; the sheet \"levels\" gave 0");
  }
}

// The goals of a record are sized from GoalKindNames, so with that table empty a record has 0
// goals. The load has to stop with a message before a goal cell is stored past the end of that
// array.
TEST_F(SettingsTest, ARecordNeedsAGoalPerGoalKind) {
  GoalKindNames.Reset();  // the goal-kind table that start-up allocates is missing
  WriteSettings({MakeSheet("levels", {"wood_start"}, {{"-3", {}}})});
  ExpectLoadFailure({"data row 1 \"-3\"", "holds 0 goals, fewer than the 124 goal kinds"});
}

// A row named by the level number of another place is said, one line for a run of rows off by as
// many places, and read as the level of its place all the same; a name that is no number is a
// label and says nothing.
TEST_F(SettingsTest, ARowNamedForTheLevelOfAnotherPlaceIsSaidOnceForItsRun) {
  // Places run -3, -2, -1, 1, 2 and so on, with no level 0, so data row 6 is level 3. A run lasts
  // while the gap between name and place stays the same. With "3" left out, rows 6 to 8 are all
  // one ahead and share a line. In the last case rows 5 and 6 are one behind, row 7 is right and
  // ends the run, and row 8 is two behind and gets its own line. The largest 32-bit number is
  // 2147483650 away from place -3, more than 32 bits can hold.
  const struct {
    const char* what;
    std::vector<const char*> names;
    std::vector<std::string> said;  // one line each, in order
  } cases[] = {
      {"in their places", {"-3", "-2", "-1", "1", "2", "3", " 4 "}, {}},
      {"labels", {"tutorial a", "tutorial b", "tutorial c", "first", "1b"}, {}},
      {"the farthest numbers",
       {"2147483647", "-2147483648"},
       {"data row 1 \"2147483647\": named for level 2147483647, it stands in the place of level -3",
        "data row 2 \"-2147483648\": named for level -2147483648, it stands in the place of level -2"}},
      {"a row left out",
       {"-3", "-2", "-1", "1", "2", "4", "5", "6"},
       {"data row 6 \"4\": named for level 4, it stands in the place of level 3, and the rows are read by their "
        "places: level 3 gets this row's settings and goals, and the 2 rows after it are off their levels alike (is "
        "a row missing above it?)"}},
      {"a row twice, and two swapped",
       {"-3", "-2", "-1", "1", "1", "2", "4", "3"},
       {"data row 5 \"1\": named for level 1, it stands in the place of level 2, and the rows are read by their "
        "places: level 2 gets this row's settings and goals, and the row after it is off its level alike (does a "
        "row above it stand twice?)",
        "data row 8 \"3\": named for level 3, it stands in the place of level 5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<settings_test::Row> rows;
    for (size_t i = 0; i < c.names.size(); ++i) rows.push_back({c.names[i], {{"wood_start", std::to_string(i)}}});
    WriteSettings({MakeSheet("levels", {"wood_start"}, rows)});
    // Lines from the case before would otherwise be counted for this one.
    log.Clear();
    game->LoadSettings();
    ASSERT_EQ(game->levelsInfo.Count(), static_cast<int32_t>(c.names.size())) << "every row keeps its place";
    for (int32_t row = 0; row < game->levelsInfo.Count(); ++row) EXPECT_EQ(game->levelsInfo.At(row).woodStart, row);
    // The total catches lines that should not be there; the loop after it checks the wording of
    // the expected ones.
    EXPECT_EQ(LogLinesWith("named for level"), static_cast<int>(c.said.size()));
    for (const std::string& line : c.said) EXPECT_EQ(LogLinesWith(line), 1) << line;
  }
}

}  // namespace
