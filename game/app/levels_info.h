#pragma once
// Game::LevelsInfo: one record per level of the campaign, from the sheet "levels" of
// "data\settings\settings.ods": the resources the level starts with, the star time limits in the
// normal and the hardcore mode, how far houses and the main building may be upgraded, the chapter
// and level numbers shown to the player, and its goals, one column per goal kind.
//
// A row's position alone says which level it describes: rows 0, 1 and 2 are the tutorial levels
// -3, -2 and -1, row 3 is level 1 and each further row the next level; the row's name must be
// there for the row to count but is not read, so two rows named alike are two levels. A row named
// by the level number of another place is logged, one line for a run of rows off by as many places
// (a row left out above them), and read as the level of its place all the same. Every value
// is an integer cell (settings_sheet.h); the star times are whole seconds ("90.5" is refused).
// Star times that no level clock can work with are refused with one line: in each mode the three
// must be above 0 and rise, time1 < time2 < time3 (an empty cell counts as 0). The record of such
// a row stays in its place, so that the later rows keep their levels, but its level cannot be
// played: PlayableAt refuses it.
//
// A goal cell reads as: an optional target, then numbers tagged by what precedes them. "25" is a
// goal of 25 whose order number (its place in the goals panel) is 10000 plus its column's index;
// "25 #3" also has order number 3 ("N", "n" and the numero sign U+2116 tag it too); "1 #2 >1" has
// target 1, order number 2 and needs the goal of order number 1 done first. Numbers are runs of
// decimal digits (too long a run counts as the largest 32-bit value); a number after any other
// text ("5 abc7", "-5") is dropped, and text after the last number is ignored. Once a row is read
// its prerequisites become the goal kinds of those order numbers: the lowest kind of equal order
// numbers; one that names no goal of the row is dropped. A target of 0 means no goal of that kind.
//
// A value or goal column that the header lacks reads as empty (a goal column then gives no goal,
// and its order number -1 no prerequisite can name) and is named in one log line. Without the sheet
// there is no level record, and looking one up fails with GameError.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/goal_kind.h"
#include "game/app/settings_sheet.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

// The number of columns that the levels sheet knows.
inline constexpr int32_t kLevelColumnCount = 138;

// Every column of the levels sheet, in the order of Game::LevelsInfo's column indices.
inline constexpr std::string_view kLevelColumns[kLevelColumnCount] = {
    "wood_start", "stone_start", "silver_start", "food_start", "time1", "time2", "time3",
    "time1_hardcore", "time2_hardcore", "time3_hardcore", "wood goal", "stone goal", "silver goal",
    "food goal", "bridge goal", "long bridge goal", "deck goal", "road woods goal", "tree goal",
    "build house1 goal", "build house2 goal", "build house3 goal", "build house4 goal",
    "build house5 goal", "build house6 goal", "build foodfactory1 goal", "build woodfactory1 goal",
    "build stonefactory1 goal", "build foodfactory2 goal", "build woodfactory2 goal",
    "build stonefactory2 goal", "destroy house1 goal", "destroy house2 goal",
    "destroy house3 goal", "destroy house4 goal", "destroy house5 goal", "destroy house6 goal",
    "destroy foodfactory1 goal", "destroy woodfactory1 goal", "destroy stonefactory1 goal",
    "destroy foodfactory2 goal", "destroy woodfactory2 goal", "destroy stonefactory2 goal",
    "max house level", "light fire goal", "repair stair goal", "max main building level",
    "upgrade main building goal", "chapter_numeration", "level_numeration", "quest chest goal",
    "restore settlement goal", "upgrade house11 goal", "upgrade house21 goal",
    "upgrade house31 goal", "upgrade house41 goal", "upgrade house51 goal", "upgrade house61 goal",
    "upgrade house12 goal", "upgrade house22 goal", "upgrade house32 goal", "upgrade house42 goal",
    "upgrade house52 goal", "upgrade house62 goal", "talk fisherman", "talk fisherman complete",
    "talk fatmen", "talk fatmen complete", "repair fences", "talk druid", "find flowers",
    "talk druid complete", "feed and heal bear", "find secret path", "build druid hut",
    "activate totem", "find gate key", "open tutorial end gate", "find right path",
    "restore wheat field", "speak with warden", "collect statue fragments", "repair statue",
    "collect quest gem", "give money to warden", "speak with warden2", "repair shuttle",
    "drive away bear", "talk miner", "talk miner complete", "find tools", "talk woodman",
    "feed woodman", "remove cave obstacle", "feed yeti", "collect acorns", "restore trees",
    "speak with druid apprentice", "speak with druid apprentice complete", "talk santa",
    "talk elf", "repair santa house", "repair santa snowdeck", "care deers", "collect present",
    "decorate building", "decorate tree", "pontoon goal", "wall hole goal", "talk vendor",
    "collect quest ring", "collect crate boxes", "repair stone pillar", "repair tower",
    "activate snake altar", "find hidden sword key", "drive away spider",
    "restore cave magic tree", "pickup 1 crystal", "pickup 2 crystal", "pickup 3 crystal",
    "pickup 4 crystal", "setup 1 crystal", "setup 2 crystal", "setup 3 crystal", "setup 4 crystal",
    "repair keep wall hole", "speak with halfling", "find ring in chest", "bring chest back",
    "collect cole", "get sheep", "build ship", "build snowman", "remove spider nest", "remove web",
    "remove fire stone", "remove fire cave magic tree",
};

// The index of a column name in kLevelColumns, or -1.
constexpr int32_t LevelColumnOf(std::string_view name) {
  for (int32_t i = 0; i < kLevelColumnCount; ++i) {
    if (kLevelColumns[i] == name) return i;
  }
  return -1;
}

// The tutorial's levels take the sheet's first rows; the campaign's levels follow from level 1 on.
inline constexpr int32_t kTutorialLevelCount = 3;

// The level that a row of the sheet describes by its place: -3, -2, -1 for rows 0 to 2, then 1, 2, ...
constexpr int32_t LevelOfRow(int32_t row) { return row < kTutorialLevelCount ? row - kTutorialLevelCount : row - 2; }
// The row of a level's place (level 0 has none: it gives row 2, level -1's); held at the largest
// int32 for the last two level numbers, which no sheet reaches.
constexpr int32_t RowOfLevel(int32_t level) {
  if (level < 0) return level + kTutorialLevelCount;
  return level > INT32_MAX - 2 ? INT32_MAX : level + 2;
}

// The levels that a sheet of `rows` rows holds, as a player reads them: "the tutorial is -3 to -1
// and the campaign runs from 1 to 44".
std::string LevelsThatExist(int32_t rows);

// One kind of goal on one level.
class GoalInfo : public BaseClass {
 public:
  int32_t target{};  // the amount to reach; 0: not a goal of this level (never shown, never counted)
  // Its place in the goals panel, smaller first; a cell without one gives 10000 + its column's
  // index, so such goals follow the others in the sheet's column order. Prerequisites name a goal
  // by it while the row is read.
  int32_t order{};
  // While a row is read, the order numbers after ">"; then the goal kinds that must be completed
  // before this goal counts, in the order the cell lists them.
  Array<int32_t> prerequisites;
};

// The star time limits of a level: three for the normal mode, then three for the hardcore mode.
inline constexpr int32_t kStarTimeCount = 6;

// The settings of one level, one row of the sheet "levels".
class LevelInfo : public BaseClass {
 public:
  // A fresh record, before the settings reader fills it: stale mark clear, start amounts 0, the
  // six star times 5.0, and the goals rebuilt as one empty goal (target 0, order 0, no
  // prerequisites) per entry of GoalKindNames, none while that table is empty. The chapter, the
  // level number and both upgrade limits keep their values.
  void Reset();

  int32_t chapter{};         // "chapter_numeration": the chapter shown; 0 marks a tutorial level
  int32_t levelNumbering{};  // "level_numeration": the level number shown; 999 marks a bonus level
  FixedArray<GoalInfo> goals;  // one per GoalKind, indexed by the kind
  int32_t woodStart{};         // "wood_start" ... "food_start": what the level starts with
  int32_t stoneStart{};
  int32_t silverStart{};
  int32_t foodStart{};
  int32_t maxHouseLevel{};         // "max house level": a house upgrades only while below it
  int32_t maxMainBuildingLevel{};  // "max main building level": likewise the main building
  // "time1", "time2", "time3", then "time1_hardcore", "time2_hardcore", "time3_hardcore": the star
  // time limits in seconds, of the normal mode, then of the hardcore mode.
  std::array<float, kStarTimeCount> starTimes{};
  bool stale{};  // set while a load runs, for records that no row reaches
  String refusal;  // why the row's level cannot be played; empty for a playable level
};

class LevelsInfo : public BaseClass {
 public:
  LevelsInfo() { levels.SetGrowStep(16); }

  int32_t Count() const { return levels.Count(); }
  // Record `record` (0 for level -3, 3 for level 1); GameError outside 0 .. Count() - 1.
  const LevelInfo& At(int32_t record) const;
  // At, for a level about to be shown: GameError with the reason for a refused row too.
  const LevelInfo& PlayableAt(int32_t record) const;

  // Reads the sheet "levels" of the settings workbook: one record per row, in row order; the
  // records that a row reaches again are read anew, the others removed. Without the sheet no
  // record is left. A row name on two rows is logged (both are read, each in its place). GameError
  // on a refused cell, with the records read so far kept.
  void ReadSheet(const SettingsWorkbook& settings);
  // Reads one row into a record, at the column indices found by ReadSheet, then resolves the
  // goals' prerequisites. GameError when the record holds fewer goals than there are goal kinds.
  void ReadRow(const SheetReader& sheet, int32_t row, LevelInfo& record) const;
  // Reads the text of a goal cell of column index `column` (kMissingColumn: none) into a goal.
  static void ReadGoalCell(std::u16string_view text, int32_t column, GoalInfo& goal);

  Array<LevelInfo> levels;
  int32_t columns[kLevelColumnCount]{};  // per column of kLevelColumns: its index in the sheet
};

}  // namespace Game
