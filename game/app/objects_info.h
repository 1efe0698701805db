#pragma once
// Game::ObjectInfo and Game::ObjectsInfo: the costs, profits, durations and limits of every kind of
// object on a level, from the sheet "objects" of "data\settings\settings.ods".
//
// The table holds one record per row name of object_kinds.def (147 kinds: road obstacles, trees,
// crossings, buildings and their upgrade steps, level objects and characters), reached by kind;
// objects and the shop keep plain pointers to records, so the table never moves and no lookup by
// name happens after loading. The settings load first sets every record to zero, then reads each
// row of the sheet whose name equals a row name exactly (case and blanks count: "Road_Woods" and
// "road woods" are not "road_woods") into its record; a later row of the same name overwrites the
// earlier. A kind without a row keeps every field at zero (no costs, no workers, offered from
// level 0) and is marked as such (fromSheet 0), so that what needs the row can refuse it. Cells
// are read as settings_sheet.h says; the empty-cell value of each field is in the column table of
// objects_info.cpp.

#include <cstdint>
#include <string_view>

#include "game/app/resource_kinds.h"
#include "game/app/settings_sheet.h"
#include "runtime/handle_table.h"

namespace Game {

enum class ObjectKind : int32_t {
#define KQ_OBJECT_ROW(kind, name) kind,
#include "game/app/object_kinds.def"
#undef KQ_OBJECT_ROW
};

inline constexpr int32_t kObjectKindCount = 0
#define KQ_OBJECT_ROW(kind, name) +1
#include "game/app/object_kinds.def"
#undef KQ_OBJECT_ROW
    ;

// The settings of one kind of object, or of one upgrade step. The three cost groups serve the
// action kinds of the level's cost operations: the main action (build, repair, gather), demolition
// and collecting.
class ObjectInfo : public BaseClass {
 public:
  float timeCost{};    // "time_cost": the main action's duration, seconds
  int32_t woodCost{};  // "wood_cost" ... "food_cost": paid for the main action
  int32_t stoneCost{};
  int32_t silverCost{};
  int32_t foodCost{};
  int32_t peopelsCost{};  // "peopels_cost": workers the main action takes
  int32_t woodProfit{};   // "wood_profit" ... "food_profit": gained by the main action, and by a
  int32_t stoneProfit{};  // house each production cycle
  int32_t silverProfit{};
  int32_t foodProfit{};
  float timeCollectCost{};       // "time collect cost": collecting's duration, seconds
  int32_t peoplesCollectCost{};  // "peoples collect cost": workers that collecting takes
  int32_t foodCollectCost{};     // "food collect cost" ... "silver collect cost": paid for collecting
  int32_t woodCollectCost{};
  int32_t stoneCollectCost{};
  int32_t silverCollectCost{};
  float timeUpdate{};            // "time_update": one production cycle (a food source's regrowth), seconds
  float demolitionTimeCost{};    // "demolition_time_cost", seconds
  int32_t demolitionWoodCost{};  // "demolition_wood_cost" ... "demolition_food_cost"
  int32_t demolitionStoneCost{};
  int32_t demolitionSilverCost{};
  int32_t demolitionFoodCost{};
  int32_t demolitionPeopelsCost{};  // "demolition_peopels_cost": workers demolition takes
  int32_t demolitionWoodProfit{};   // "demolition_wood_profit" ... "demolition_food_profit"
  int32_t demolitionStoneProfit{};
  int32_t demolitionSilverProfit{};
  int32_t demolitionFoodProfit{};
  int32_t unused[6]{};         // filled by no column; the row reader sets them to 0
  int32_t slotsNumber{};       // "slots_number": cycles a house stores before it is collected
  int32_t availableOnLevel{};  // "available_on_level": the first level on which the shop offers it
  uint8_t fromSheet{};         // 1 once a row of the sheet was read into it; 0: the sheet lacks the kind

  // The food, wood, stone and silver an action of the kind costs, and the workers it takes; a
  // druid's job pays nothing and takes the main action's people (in druids).
  ResourceAmounts Cost(CostKind kind) const;
  int32_t People(CostKind kind) const;
  // The seconds an action of the kind lasts: "time_cost" (a druid's job too), "demolition_time_cost"
  // or "time collect cost".
  float Time(CostKind kind) const;
  // What the main action (a house's cycle) and demolition gain.
  ResourceAmounts Profit() const { return {foodProfit, woodProfit, stoneProfit, silverProfit}; }
  ResourceAmounts DemolitionProfit() const {
    return {demolitionFoodProfit, demolitionWoodProfit, demolitionStoneProfit, demolitionSilverProfit};
  }
};

// The number of columns that the objects sheet knows.
inline constexpr int32_t kObjectColumnCount = 29;

class ObjectsInfo : public BaseClass {
 public:
  ObjectInfo& operator[](ObjectKind kind) { return records[static_cast<int32_t>(kind)]; }
  const ObjectInfo& operator[](ObjectKind kind) const { return records[static_cast<int32_t>(kind)]; }

  // The row name of a kind, as the sheet spells it.
  static std::string_view RowName(ObjectKind kind);
  // The kind whose row name is exactly `name`; false when none is.
  static bool KindOfRow(std::string_view name, ObjectKind& kind);

  // Every field of every record, and every column index, to zero.
  void Reset();
  // Reads the sheet "objects": its header into the column indices, then every row whose name is a
  // row name into that record (a name on two rows: the last, and the log says so). GameError on a
  // refused cell, with the records read so far kept.
  void ReadSheet(const SheetReader& sheet);
  // Reads one row of the sheet into a record, at the column indices found by ReadSheet.
  void ReadRow(const SheetReader& sheet, int32_t row, ObjectInfo& record) const;

  ObjectInfo records[kObjectKindCount];
  int32_t columns[kObjectColumnCount]{};  // per column of the table: its index in the sheet
};

}  // namespace Game
