// The checks of a level's set-up: each data fault that lets a level open and never be won, or that
// its objects take without a word, is found once, as data and as one error line, and the level
// opens all the same; every level of the sample campaign is found sound.

#include "game/objects/level_set_up.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/app/screen_id.h"
#include "game/level/level.h"
#include "game/objects/sheep.h"
#include "tests/game/harness/game_harness.h"
#include "tests/support/test_support.h"
#include "tools/odswriter/ods_writer.h"

namespace {

using Game::SetUpFault;
using game_test::BootTo;
using game_test::GameHarness;
using game_test::SampleKit;
using testing::HasSubstr;

// Null when no level screen is up or when the screen is not a Level. The pointer is only borrowed:
// it must not be used after End() or after a change of screen.
Game::Level* ShownLevel() { return Handle<Game::Level>::DynamicCast(Game::gGame->levelScreen).Get(); }

// A source file of the sample campaign (its text form), with `from` replaced by `to` once.
std::string SampleSource(const std::string& file, const std::string& from = "", const std::string& to = "") {
  // The text form has .xml added to the full name, so level_10.bin is read from level_10.bin.xml.
  // Binary mode keeps the line ends as they are, which matters for a `from` that runs over several
  // lines.
  std::ifstream in(std::string(KQ_SOURCE_DIR "/sample/tree/") + file + ".xml", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Without `from` the whole text comes back unchanged. With `from` alone it is cut out, since
  // `to` is empty by default.
  if (from.empty()) return text;
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << file << " holds no " << from;
  // A text that is not found has already failed the test above. The guard keeps replace() from
  // throwing on npos, so the test goes on with the unchanged text.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The full sample whose levels sheet has `value` in the cell of level `level`'s row (the row of its
// place) and column `column`.
game_test::SampleTree WithLevelsCell(int32_t level, const std::string& column, const std::string& value) {
  // The workbook is one file, so changing a single cell means building it anew from the text of
  // its three sheets.
  const std::filesystem::path sheets = testing_support::SourceDir() / "sample/tree/data/settings/settings.ods.d";
  std::vector<odswriter::Sheet> workbook;
  for (const char* name : {"expirience", "levels", "objects"}) {
    workbook.push_back({name, odswriter::ParseTsv(testing_support::ReadFile(sheets / (std::string(name) + ".tsv")))});
  }
  // Index 1 is the levels sheet, by the order of the names in the loop above.
  std::vector<std::vector<std::string>>& rows = workbook[1].rows;
  // The place of the column is looked up in the header row, so the callers name the column and do
  // not depend on its position.
  const size_t at = std::find(rows.front().begin(), rows.front().end(), column) - rows.front().begin();
  std::vector<std::string>& row = rows.at(static_cast<size_t>(Game::RowOfLevel(level)) + 1);  // after the header
  // Checks that the row found by its place really is this level's row; a sheet in another order
  // would otherwise have a different level changed.
  EXPECT_EQ(row.front(), std::to_string(level));
  // A row can be shorter than the header. With `at` 12 and a row of 9 cells, it grows to 13 so
  // that the cell exists; a longer row keeps its length.
  row.resize(std::max(row.size(), at + 1));
  row.at(at) = value;
  const std::vector<uint8_t> bytes = odswriter::OdsBytes(workbook);
  return SampleKit::FullSample().File("data\\settings\\settings.ods", std::string(bytes.begin(), bytes.end()));
}

// The full sample with `from` replaced by `to` once in the layout `file`.
game_test::SampleTree Moved(const std::string& file, const std::string& from, const std::string& to) {
  // The same name serves for reading the source and for replacing the file in the sample, so an
  // edit cannot land in another layout.
  return SampleKit::FullSample().File(file, SampleSource(file, from, to));
}

// Looks for the text anywhere in a line and keeps the lines in their logged order.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

using LevelSetUp = GameHarness;

// Each case boots its own game from a sample with one thing changed, and expects exactly that one
// fault, both from FindSetUpFaults and in the log.
TEST_F(LevelSetUp, EachFaultIsFoundOnceAsDataAndAsOneLineAndTheLevelOpens) {
  const std::string layoutMinus3 = "data/settings/levels/level_-3.bin";
  // This has to match the layout's text to the letter, attribute order and spaces included, as it
  // is searched for as plain text.
  const std::string mainBuilding = "<Editor Name=\"Objects\\MainBuilding\" Type=\"3\" X=\"170\" Y=\"250\"/>";
  std::string withoutTrees = SampleSource(layoutMinus3);
  // Cuts every tree element out, from its opening to the end of its "/>", which is what the 2 is
  // for. The search starts afresh each round because the erase moves the text behind it, and it
  // ends when no tree is left.
  for (size_t at; (at = withoutTrees.find("<Editor Name=\"Objects\\Trees\\")) != std::string::npos;) {
    withoutTrees.erase(at, withoutTrees.find("/>", at) + 2 - at);
  }
  const std::string layout10 = "data/settings/levels/level_10.bin";
  const std::string layout13 = "data/settings/levels/level_13.bin";
  const std::string layout37 = "data/settings/levels/level_37.bin";
  // Used in two ways: cut out alone it leaves the yeti two waypoints, and as the end of the block
  // below it helps to leave none.
  const std::string waypoint3 = "<Editor Name=\"Objects\\YetiWaypoint\" Type=\"3\" X=\"720\" Y=\"455\" order=\"3\"/>";
  // The three elements are cut out as one piece, so the line breaks and the two spaces between
  // them must be those of the layout.
  const std::string waypoints =
      "<Editor Name=\"Objects\\YetiWaypoint\" Type=\"3\" X=\"330\" Y=\"455\" order=\"1\"/>\n"
      "  <Editor Name=\"Objects\\YetiWaypoint\" Type=\"3\" X=\"520\" Y=\"455\" order=\"2\"/>\n  " + waypoint3;
  // `goal` is -1 where the fault belongs to no goal. `said` need only be a part of the finding's
  // text.
  struct Case {
    const char* what;
    int32_t level;
    game_test::SampleTree tree;
    SetUpFault fault;
    int32_t goal;
    const char* said;
  };
  // The places in the texts are those of doors and enter points, not of the placements. The main
  // building's door lies 80 right of its placement and 134 below it: X -900, Y 250 gives (-820,
  // 384), and X 627, Y 517 gives (707, 651). A sheep marker's enter point lies 20 right and 20
  // below, so the end zone moved to (30, 800) is reported at (50, 820). A changed template offset
  // changes these texts too.
  const Case cases[] = {
      {"no walk map", -3, SampleKit::FullSample().Without("data\\images\\levels\\level_-3.map"),
       SetUpFault::WalkMapBlocked, -1, "has no cell that can be walked"},
      {"no main building", -3, SampleKit::FullSample().File(layoutMinus3, SampleSource(layoutMinus3, mainBuilding)),
       SetUpFault::MainBuildingMissing, -1, "it has no main building"},
      {"the door off the map", -3,
       SampleKit::FullSample().File(
           layoutMinus3, SampleSource(layoutMinus3, mainBuilding,
                                      "<Editor Name=\"Objects\\MainBuilding\" Type=\"3\" X=\"-900\" Y=\"250\"/>")),
       SetUpFault::MainBuildingOffMap, -1, "its main building's door at (-820, 384) lies off the walk map"},
      {"the door in the pool", -3,
       SampleKit::FullSample().File(
           layoutMinus3, SampleSource(layoutMinus3, mainBuilding,
                                      "<Editor Name=\"Objects\\MainBuilding\" Type=\"3\" X=\"627\" Y=\"517\"/>")),
       SetUpFault::MainBuildingUnreachable, -1, "its main building's door at (707, 651) leads nowhere"},
      {"no tree for the tree goal", -3, SampleKit::FullSample().File(layoutMinus3, withoutTrees),
       SetUpFault::GoalWithoutObject, static_cast<int32_t>(Game::GoalKind::Tree),
       "its goal \"tree goal\" has no object on the level that can count for it (a Tree)"},
      {"a goal above the objects that count for it", 20, WithLevelsCell(20, "bridge goal", "99999 #1"),
       SetUpFault::GoalAboveObjects, static_cast<int32_t>(Game::GoalKind::Bridge),
       "its goal \"bridge goal\" asks for 99999, and only 4 objects on the level can count for it (a Bridge or "
       "RopeBridge): it can never be met"},
      {"one web too few", 37,
       SampleKit::FullSample().File(
           layout37, SampleSource(layout37, "<Editor Name=\"Objects\\bigweb_37_0\" Type=\"3\" X=\"615\" Y=\"442\"/>")),
       SetUpFault::GoalAboveObjects, static_cast<int32_t>(Game::GoalKind::RemoveWeb),
       "its goal \"remove web\" asks for 5, and only 4 objects on the level can count for it (a RoadWeb)"},
      {"a yeti without its waypoints", 13, SampleKit::FullSample().File(layout13, SampleSource(layout13, waypoints)),
       SetUpFault::YetiWithoutWaypoints, -1,
       "its yeti placed at (310, 475) has 0 waypoints (with an \"order\" below 9999): it needs 2 or more to walk "
       "on, and it can never be fed"},
      {"a yeti with a waypoint too few for its goal", 13,
       SampleKit::FullSample().File(layout13, SampleSource(layout13, waypoint3)), SetUpFault::GoalAboveObjects,
       static_cast<int32_t>(Game::GoalKind::FeedYeti),
       "its goal \"feed yeti\" asks for 2, and its yeti's 2 waypoints let it be fed once, one time fewer: it can never "
       "be met"},
      {"a sheep spawn off the map", 10,
       Moved(layout10, "sheep_spawn\" Type=\"3\" X=\"960\"", "sheep_spawn\" Type=\"3\" X=\"1100\""),
       SetUpFault::SheepMarkerOffMap, -1,
       "its sheep spawn of order 0 has its enter point at (1120, 580), off the walk map, which runs from (0, 0) to "
       "(1024, 768): no sheep comes from it"},
      {"a sheep end zone off the map", 10,
       Moved(layout10, "sheep_end_zone\" Type=\"3\" X=\"30\" Y=\"640\"",
             "sheep_end_zone\" Type=\"3\" X=\"30\" Y=\"800\""),
       SetUpFault::SheepMarkerOffMap, -1,
       "its sheep end zone of order 0 has its enter point at (50, 820), off the walk map, which runs from (0, 0) to "
       "(1024, 768): no sheep can walk to it"},
      {"no vendor to talk to", 17,
       SampleKit::FullSample().File("data/settings/levels/level_17.bin",
                                    SampleSource("data/settings/levels/level_17.bin",
                                                 "<Editor Name=\"Objects\\NPC\\Vendor\" Type=\"3\" X=\"420\" Y=\"170\"/>")),
       SetUpFault::QuestGiverMissing, static_cast<int32_t>(Game::GoalKind::TalkVendor),
       "its goal \"talk vendor\" has no Vendor on the level to give it"},
      {"a ferry link of one point", 14,
       SampleKit::FullSample().File(
           "data/settings/levels/level_metadata_14.bin",
           SampleSource("data/settings/levels/level_metadata_14.bin",
                        "<SimpleField Value=\"640;392\"/>\n          <SimpleField Value=\"548;385\"/>", "")),
       SetUpFault::SplineTooShort, -1, "the ferry's link \"shuttle_back_1\" has 1 point: it needs 2 or more"},
      {"a ship's path of one point", 14,
       SampleKit::FullSample().File(
           "data/settings/levels/level_metadata_14.bin",
           SampleSource("data/settings/levels/level_metadata_14.bin",
                        "<SimpleField Value=\"560;606\"/>\n          <SimpleField Value=\"760;640\"/>\n          "
                        "<SimpleField Value=\"1000;650\"/>\n          <SimpleField Value=\"1300;650\"/>",
                        "")),
       SetUpFault::SplineTooShort, -1, "the ship's path \"ship_path_1\" has 1 point"},
      {"a huge spline point", 14,
       SampleKit::FullSample().File("data/settings/levels/level_metadata_14.bin",
                                    SampleSource("data/settings/levels/level_metadata_14.bin",
                                                 "<SimpleField Value=\"300;380\"/>",
                                                 "<SimpleField Value=\"300;2000000000\"/>")),
       SetUpFault::ValueOutOfRange, -1,
       "its spline \"road\" has the point (300, 2000000000), more than 10000 pixels from the origin"},
      {"stone falls rolling every step", 8,
       SampleKit::FullSample().File("data/settings/levels/level_metadata_08.bin",
                                    SampleSource("data/settings/levels/level_metadata_08.bin",
                                                 "<SimpleField Name=\"Time\" Value=\"20\"/>",
                                                 "<SimpleField Name=\"Time\" Value=\"-1\"/>")),
       SetUpFault::ValueOutOfRange, -1, "its stone falls roll every step: their \"Time\" is -1"},
      {"stone falls whose time is no number", 8,
       SampleKit::FullSample().File("data/settings/levels/level_metadata_08.bin",
                                    SampleSource("data/settings/levels/level_metadata_08.bin",
                                                 "<SimpleField Name=\"Time\" Value=\"20\"/>",
                                                 "<SimpleField Name=\"Time\" Value=\"nan\"/>")),
       SetUpFault::ValueOutOfRange, -1, "its stone falls roll every step: their \"Time\" is nan"},
      {"a chance above always", 8,
       SampleKit::FullSample().File("data/settings/levels/level_metadata_08.bin",
                                    SampleSource("data/settings/levels/level_metadata_08.bin",
                                                 "<SimpleField Name=\"Chance\" Value=\"101\"/>",
                                                 "<SimpleField Name=\"Chance\" Value=\"150\"/>")),
       SetUpFault::ValueOutOfRange, -1, "its stone falls' \"Chance\" is 150, above 101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stops the test if a boot fails, as the checks below need a running game.
    ASSERT_NO_FATAL_FAILURE(Boot(c.tree, BootTo::Level(c.level)));
    Game::Level* level = ShownLevel();
    ASSERT_NE(level, nullptr) << "the level opens";
    // Asks for the findings directly on the level that has already opened. The log is read after
    // this call, so a line written by it on top of the one from the opening would break the count
    // below.
    const std::vector<Game::SetUpFinding> findings = Game::FindSetUpFaults(*level);
    // Collected only to show in the failure message which faults were found when there is not
    // exactly one.
    std::vector<std::string> texts;
    for (const Game::SetUpFinding& finding : findings) texts.push_back(finding.text);
    ASSERT_EQ(findings.size(), 1u) << testing::PrintToString(texts);
    EXPECT_EQ(findings[0].fault, c.fault);
    EXPECT_EQ(findings[0].goal, c.goal);
    EXPECT_THAT(findings[0].text, HasSubstr(c.said));
    // For level -3 this is "level -3: ". Only the lines of the set-up are counted this way, and
    // other errors that a broken sample may log do not disturb the count.
    const std::string prefix = "level " + std::to_string(c.level) + ": ";
    const std::vector<std::string> lines = LinesWith(LogErrors(), prefix);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(LogErrors());
    EXPECT_THAT(lines[0], HasSubstr(prefix + findings[0].text));
    // The level must stay on the screen for these steps; the same pointer afterwards shows it was
    // neither left nor loaded again.
    Step(30);  // and plays on
    EXPECT_EQ(ShownLevel(), level);
    // Closes this game before the next case boots another. `level` and the findings' level are not
    // used past this point.
    End();
  }
}

// A spawn placed off the walk map, or its only end zone: the route planning would take either for
// the nearest edge cell. The spawn makes no sheep, and the set-up line is the only one.
TEST_F(LevelSetUp, ASheepSpawnOrEndZoneOffTheMapMakesNoSheepWithOneLine) {
  const std::string layout10 = "data/settings/levels/level_10.bin";
  const struct {
    const char* what;
    std::string from, to;
  } cases[] = {
      {"the spawn", "<Editor Name=\"Objects\\sheep_spawn\" Type=\"3\" X=\"960\" Y=\"560\"",
       "<Editor Name=\"Objects\\sheep_spawn\" Type=\"3\" X=\"960\" Y=\"-300\""},
      {"the end zone", "<Editor Name=\"Objects\\sheep_end_zone\" Type=\"3\" X=\"30\"",
       "<Editor Name=\"Objects\\sheep_end_zone\" Type=\"3\" X=\"-2000\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(Moved(layout10, c.from, c.to), BootTo::Level(10)));
    Game::Level* level = ShownLevel();
    ASSERT_NE(level, nullptr) << "the level opens";
    // Turns 15 seconds of play into steps; with a step of 17 ms that is 882. A shorter run could
    // pass just because no sheep was due yet.
    Step(15000 / static_cast<int>(kStepMs));  // past the longest wait for a sheep
    int32_t sheep = 0;
    for (const Handle<Game::GameObject>& object : level->objects) {
      // The comparison adds 1 for each object that is a Sheep, or of a class derived from it, and
      // 0 for the others.
      sheep += dynamic_cast<const Game::Sheep*>(object.Get()) != nullptr;
    }
    EXPECT_EQ(sheep, 0);
    // Here the whole log is counted, not only the lines of the set-up: an error repeated while the
    // level runs would fail it. The next check makes sure that the one line is about the sheep.
    EXPECT_EQ(LogErrors().size(), 1u) << testing::PrintToString(LogErrors());
    EXPECT_EQ(LinesWith(LogErrors(), "level 10: its sheep ").size(), 1u);
    End();
  }
}

// One game is booted and goes through the levels one after another by way of the map, as a player
// would, so faults are also looked for after earlier levels have been open.
TEST_F(LevelSetUp, EveryLevelOfTheSampleCampaignIsFoundSound) {
  ASSERT_NO_FATAL_FAILURE(Boot(SampleKit::FullSample(), BootTo::Screen(Game::ScreenId::Map)));
  // Without a least number of rows, an empty sheet would let the loop below pass with nothing
  // checked.
  ASSERT_GE(Game::gGame->levelsInfo.Count(), 47) << "the tutorial and the campaign";
  std::vector<int32_t> levels;
  // Rows are places in the sheet, while the screens go by level number, so each row is translated
  // first.
  for (int32_t row = 0; row < Game::gGame->levelsInfo.Count(); ++row) levels.push_back(Game::LevelOfRow(row));
  for (const int32_t n : levels) {
    SCOPED_TRACE("level " + std::to_string(n));
    // The level number is added to the base as it is, so a tutorial level such as -3 lies three
    // below it.
    Game::gGame->RequestScreen(Game::ScreenId::LevelScreenBase + n);
    // The request only starts a change of screen. The fade falls below zero once it is over, and
    // only then is the level looked at.
    ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && ShownLevel(); }, 120, "the level"));
    // A failure is added without stopping, so one run names every fault in all the levels.
    for (const Game::SetUpFinding& finding : Game::FindSetUpFaults(*ShownLevel())) ADD_FAILURE() << finding.text;
    Game::gGame->RequestScreen(Game::ScreenId::Map);
    // Waits until the level screen is really gone. Otherwise ShownLevel() could still give the old
    // level on the next round, and that one would be checked twice in place of the new one.
    ASSERT_TRUE(RunUntil([] { return Game::gGame->fade < 0.0f && !Game::gGame->levelScreen; }, 120, "the map"));
  }
  // Looks for the bare word "level" and not for a prefix with a number, so any error line holding
  // that word counts, from whichever level it came.
  EXPECT_TRUE(LinesWith(LogErrors(), "level").empty()) << testing::PrintToString(LogErrors());
}

}  // namespace
