// The objects sheet: which column fills which field, empty cells, integer and float cells, exact
// row names, and a header that lacks a column.

#include "game/app/objects_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

#include "runtime/error.h"
#include "tests/game/app/settings_fixture.h"

namespace {

using Game::ObjectInfo;
using Game::ObjectKind;
using settings_test::MakeSheet;
using settings_test::Row;
using settings_test::SettingsTest;

// Fields are read as double, which holds every int32_t and float exactly, so one table serves
// integer and float columns alike.
struct Column {
  const char* name;
  std::function<double(const ObjectInfo&)> field;
};

// The sheet's columns as the sheet spells them, each with the field it fills.
const std::vector<Column>& Columns() {
  // Static, because FieldOf hands out references into this table. The order matters too: a test
  // numbers the columns by their place, and AllColumns() writes headers in this order.
  static const std::vector<Column> columns = {
      {"time_cost", [](const ObjectInfo& o) { return o.timeCost; }},
      {"wood_cost", [](const ObjectInfo& o) { return o.woodCost; }},
      {"stone_cost", [](const ObjectInfo& o) { return o.stoneCost; }},
      {"silver_cost", [](const ObjectInfo& o) { return o.silverCost; }},
      {"food_cost", [](const ObjectInfo& o) { return o.foodCost; }},
      {"peopels_cost", [](const ObjectInfo& o) { return o.peopelsCost; }},
      {"wood_profit", [](const ObjectInfo& o) { return o.woodProfit; }},
      {"stone_profit", [](const ObjectInfo& o) { return o.stoneProfit; }},
      {"silver_profit", [](const ObjectInfo& o) { return o.silverProfit; }},
      {"food_profit", [](const ObjectInfo& o) { return o.foodProfit; }},
      {"time collect cost", [](const ObjectInfo& o) { return o.timeCollectCost; }},
      {"peoples collect cost", [](const ObjectInfo& o) { return o.peoplesCollectCost; }},
      {"food collect cost", [](const ObjectInfo& o) { return o.foodCollectCost; }},
      {"wood collect cost", [](const ObjectInfo& o) { return o.woodCollectCost; }},
      {"stone collect cost", [](const ObjectInfo& o) { return o.stoneCollectCost; }},
      {"silver collect cost", [](const ObjectInfo& o) { return o.silverCollectCost; }},
      {"time_update", [](const ObjectInfo& o) { return o.timeUpdate; }},
      {"demolition_time_cost", [](const ObjectInfo& o) { return o.demolitionTimeCost; }},
      {"demolition_wood_cost", [](const ObjectInfo& o) { return o.demolitionWoodCost; }},
      {"demolition_stone_cost", [](const ObjectInfo& o) { return o.demolitionStoneCost; }},
      {"demolition_silver_cost", [](const ObjectInfo& o) { return o.demolitionSilverCost; }},
      {"demolition_food_cost", [](const ObjectInfo& o) { return o.demolitionFoodCost; }},
      {"demolition_peopels_cost", [](const ObjectInfo& o) { return o.demolitionPeopelsCost; }},
      {"demolition_wood_profit", [](const ObjectInfo& o) { return o.demolitionWoodProfit; }},
      {"demolition_stone_profit", [](const ObjectInfo& o) { return o.demolitionStoneProfit; }},
      {"demolition_silver_profit", [](const ObjectInfo& o) { return o.demolitionSilverProfit; }},
      {"demolition_food_profit", [](const ObjectInfo& o) { return o.demolitionFoodProfit; }},
      {"slots_number", [](const ObjectInfo& o) { return o.slotsNumber; }},
      {"available_on_level", [](const ObjectInfo& o) { return o.availableOnLevel; }},
  };
  return columns;
}

// A name missing from the table is a mistake in a test case, so it throws std::logic_error, which
// GoogleTest reports as a failed test.
const std::function<double(const ObjectInfo&)>& FieldOf(std::string_view column) {
  for (const Column& c : Columns()) {
    if (c.name == column) return c.field;
  }
  throw std::logic_error("no column " + std::string(column));
}

std::vector<std::string> AllColumns() {
  std::vector<std::string> names;
  for (const Column& c : Columns()) names.push_back(c.name);
  return names;
}

// What a cell left empty in an existing row gives: 1 for the three people columns, -3 for
// available_on_level and 0 elsewhere. A kind without a row reads 0 in all of them,
// available_on_level included.
double EmptyCellValue(const std::string& column) {
  if (column == "peopels_cost" || column == "peoples collect cost" || column == "demolition_peopels_cost") return 1;
  return column == "available_on_level" ? -3 : 0;
}

TEST_F(SettingsTest, EachColumnFillsItsFieldAndEmptyCellsGiveTheirDefaults) {
  settings_test::Cells numbered;
  // Numbers start at 2, so none equals a default of 0, 1 or -3, and each column gets its own:
  // time_cost reads 2, wood_cost 3 and available_on_level, the last of 29, reads 30. Two swapped
  // columns would show.
  for (size_t i = 0; i < Columns().size(); ++i) numbered[Columns()[i].name] = std::to_string(i + 2);
  // tree has all its cells, house1 a row with none, and house2 no row: the three states the loop
  // below compares.
  WriteSettings({MakeSheet("objects", AllColumns(), {{"tree", numbered}, {"house1", {}}})});
  game->LoadSettings();

  const Game::ObjectsInfo& info = game->objectsInfo;
  for (size_t i = 0; i < Columns().size(); ++i) {
    const Column& c = Columns()[i];
    EXPECT_EQ(c.field(info[ObjectKind::Tree]), static_cast<double>(i + 2)) << c.name;
    EXPECT_EQ(c.field(info[ObjectKind::House1]), EmptyCellValue(c.name)) << c.name << ", an empty cell";
    EXPECT_EQ(c.field(info[ObjectKind::House2]), 0.0) << c.name << ", a kind without a row";
  }
  for (int32_t value : info[ObjectKind::Tree].unused) EXPECT_EQ(value, 0);
  EXPECT_EQ(LogLinesWith("\"objects\""), 0) << "no complaint about the sheet";
}

TEST_F(SettingsTest, IntegerCellsAreDigitsOnlyAndFloatCellsReadTheirNumberPrefix) {
  struct Case {
    const char* column;
    const char* cell;
    std::optional<double> value;  // none: the load fails
  };
  // An integer cell may hold a minus sign and digits, nothing else: "+3", a blank beside the
  // digits and a decimal point all fail. A cell of blanks alone counts as empty, so wood_cost
  // gives 0 and peopels_cost 1. A float cell takes a comma as decimal point, skips a leading
  // blank, ignores what follows the number and reads 0 when there is none.
  const Case cases[] = {
      {"wood_cost", "12", 12},
      {"wood_cost", "-5", -5},
      {"wood_cost", " 12", std::nullopt},
      {"wood_cost", "12 ", std::nullopt},
      {"wood_cost", "12.0", std::nullopt},
      {"wood_cost", "1e3", std::nullopt},
      {"wood_cost", "+3", std::nullopt},
      {"wood_cost", "   ", 0},
      {"peopels_cost", " ", 1},
      {"time_cost", "1,5", 1.5},
      {"time_cost", "1.5s", 1.5},
      {"time_cost", "abc", 0.0},
      {"time_cost", " 2.25", 2.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " \"" + c.cell + "\"");
    // Read directly: the cells keep their blanks exactly.
    const OdsSheet sheet =
        settings_test::Direct(MakeSheet("objects", AllColumns(), {{"warden", {}}, {"tree", {{c.column, c.cell}}}}));
    const Game::SheetReader reader(sheet, "data\\settings\\settings.ods", "objects");
    // The same object is read in each round, so the 0 of the blank wood_cost cell, coming after
    // the -5, shows that no older value survives a new read.
    Game::ObjectsInfo& info = game->objectsInfo;
    if (c.value) {
      info.ReadSheet(reader);
      EXPECT_EQ(FieldOf(c.column)(info[ObjectKind::Tree]), *c.value);
      continue;
    }
    try {
      info.ReadSheet(reader);
      ADD_FAILURE() << "the sheet was read";
    } catch (const GameError& error) {
      // Data rows count from 1 below the header: warden is row 1 and tree row 2. The column can
      // stand fixed in the text because every failing case uses wood_cost.
      const std::string expected = "settings: data\\settings\\settings.ods, sheet \"objects\", data row 2 \"tree\", "
                                   "column \"wood_cost\": \"" + std::string(c.cell) + "\" is not an integer";
      EXPECT_EQ(error.what(), expected);
    }
  }
}

TEST_F(SettingsTest, RowNamesMatchExactlyAndTheLastOfTwoRowsWins) {
  // The road rows with capital letters or a blank match no kind and are passed over, so only
  // "road_woods" counts and gives 3. Both tree rows match, and the later 5 replaces the 4.
  WriteSettings({MakeSheet("objects", {"wood_cost"},
                           {{"Road_Woods", {{"wood_cost", "1"}}},
                            {"road woods", {{"wood_cost", "2"}}},
                            {"road_woods", {{"wood_cost", "3"}}},
                            {"tree", {{"wood_cost", "4"}}},
                            {"tree", {{"wood_cost", "5"}}},
                            {"Statue_0", {{"wood_cost", "6"}}},
                            {"statue_1", {{"wood_cost", "7"}}}})});
  game->LoadSettings();
  const Game::ObjectsInfo& info = game->objectsInfo;
  EXPECT_EQ(info[ObjectKind::RoadWoods].woodCost, 3);
  EXPECT_EQ(info[ObjectKind::Tree].woodCost, 5);
  EXPECT_EQ(info[ObjectKind::Statue0].woodCost, 6);
  EXPECT_EQ(info[ObjectKind::Statue1].woodCost, 0) << "\"statue_1\" is not \"Statue_1\"";
  EXPECT_EQ(info[ObjectKind::RoadWoods].fromSheet, 1);
  EXPECT_EQ(info[ObjectKind::Statue1].fromSheet, 0) << "a kind the sheet lacks is marked";

  // The table: 147 distinct row names, spelled as the sheet spells them.
  static_assert(Game::kObjectKindCount == 32 + 12 + 103);
  // A set keeps a repeated name once, so two kinds with one row name would bring the size below
  // 147.
  std::set<std::string_view> names;
  for (int32_t i = 0; i < Game::kObjectKindCount; ++i) {
    names.insert(Game::ObjectsInfo::RowName(static_cast<ObjectKind>(i)));
  }
  EXPECT_EQ(names.size(), 147u);
  // The spellings follow no single rule: underscores, words run together, blanks, one capital. A
  // row name therefore cannot be worked out from the enumerator.
  const std::pair<ObjectKind, std::string_view> spelled[] = {
      {ObjectKind::RoadWoods, "road_woods"},
      {ObjectKind::FishingNet, "fishing_net"},
      {ObjectKind::StoneFactory2, "stonefactory2"},
      {ObjectKind::House1Up2, "house1up2"},
      {ObjectKind::House6Up3, "house6up3"},
      {ObjectKind::MainBuildingUp2, "main building up2"},
      {ObjectKind::Statue0, "Statue_0"},
      {ObjectKind::BigRoadWeb, "big road web"},
  };
  for (const auto& [kind, name] : spelled) {
    EXPECT_EQ(Game::ObjectsInfo::RowName(kind), name);
    // Checks the way back from name to kind. found starts as the kind of value 0, so the result
    // alone is not enough and the value is compared too.
    ObjectKind found{};
    EXPECT_TRUE(Game::ObjectsInfo::KindOfRow(name, found) && found == kind) << name;
  }
}

TEST_F(SettingsTest, AColumnTheHeaderLacksGivesItsDefaultWithOneLogLine) {
  std::vector<std::string> header = AllColumns();
  std::erase(header, "slots_number");
  std::erase(header, "peopels_cost");
  odswriter::Sheet sheet = MakeSheet("objects", header, {{"house1", {{"wood_cost", "8"}}}});
  // "wood_cost" named twice, first as the first column: the last one counts.
  sheet.rows[0].insert(sheet.rows[0].begin() + 1, "wood_cost");
  // The new cell goes behind the row name in both rows; without it the values of house1 would sit
  // one column off from their headings. The row then holds 7 under the first wood_cost and 8 under
  // the second.
  sheet.rows[1].insert(sheet.rows[1].begin() + 1, "7");
  WriteSettings({sheet});
  game->LoadSettings();
  const ObjectInfo& house = game->objectsInfo[ObjectKind::House1];
  EXPECT_EQ(house.slotsNumber, 0) << "not the first column's 7";
  // A missing column gives the same default as an empty cell, here 1.
  EXPECT_EQ(house.peopelsCost, 1);
  EXPECT_EQ(house.woodCost, 8);
  // Both missing columns share one line, which names them together.
  EXPECT_EQ(LogLinesWith("lacks"), 1);
  EXPECT_EQ(LogLinesWith("\"peopels_cost\", \"slots_number\""), 1);
}

}  // namespace
