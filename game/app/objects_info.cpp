/*
 * Fills a fixed table of object records from a settings sheet and answers what an action costs,
 * how many workers it takes and how long it lasts. ReadSheet first resolves the header into column
 * indices, then matches each row's name to a kind and hands the row to ReadRow, which relies on
 * those indices. The cost, people and time queries only select among the fields of one record.
 */
#include "game/app/objects_info.h"

namespace Game {

namespace {

using Info = ObjectInfo;

// The columns of the objects sheet, in the order of the record's fields, with what an empty cell
// gives. Note the sheet's own spellings: "peopels" in two columns, "peoples" in a third.
constexpr SheetValue<Info> kObjectColumns[kObjectColumnCount] = {
    FloatValue("time_cost", &Info::timeCost),
    IntValue("wood_cost", &Info::woodCost),
    IntValue("stone_cost", &Info::stoneCost),
    IntValue("silver_cost", &Info::silverCost),
    IntValue("food_cost", &Info::foodCost),
    IntValue("peopels_cost", &Info::peopelsCost, 1),
    IntValue("wood_profit", &Info::woodProfit),
    IntValue("stone_profit", &Info::stoneProfit),
    IntValue("silver_profit", &Info::silverProfit),
    IntValue("food_profit", &Info::foodProfit),
    FloatValue("time collect cost", &Info::timeCollectCost),
    IntValue("peoples collect cost", &Info::peoplesCollectCost, 1),
    IntValue("food collect cost", &Info::foodCollectCost),
    IntValue("wood collect cost", &Info::woodCollectCost),
    IntValue("stone collect cost", &Info::stoneCollectCost),
    IntValue("silver collect cost", &Info::silverCollectCost),
    FloatValue("time_update", &Info::timeUpdate),
    FloatValue("demolition_time_cost", &Info::demolitionTimeCost),
    IntValue("demolition_wood_cost", &Info::demolitionWoodCost),
    IntValue("demolition_stone_cost", &Info::demolitionStoneCost),
    IntValue("demolition_silver_cost", &Info::demolitionSilverCost),
    IntValue("demolition_food_cost", &Info::demolitionFoodCost),
    IntValue("demolition_peopels_cost", &Info::demolitionPeopelsCost, 1),
    IntValue("demolition_wood_profit", &Info::demolitionWoodProfit),
    IntValue("demolition_stone_profit", &Info::demolitionStoneProfit),
    IntValue("demolition_silver_profit", &Info::demolitionSilverProfit),
    IntValue("demolition_food_profit", &Info::demolitionFoodProfit),
    IntValue("slots_number", &Info::slotsNumber),
    IntValue("available_on_level", &Info::availableOnLevel, -3),
};

// Expanded from the same list as the ObjectKind enum, so the name at index i belongs to the kind
// of value i.
constexpr std::string_view kRowNames[kObjectKindCount] = {
#define KQ_OBJECT_ROW(kind, name) name,
#include "game/app/object_kinds.def"
#undef KQ_OBJECT_ROW
};

}  // namespace

std::string_view ObjectsInfo::RowName(ObjectKind kind) { return kRowNames[static_cast<int32_t>(kind)]; }

// Compares names one by one; when none matches, `kind` is left as the caller had it.
bool ObjectsInfo::KindOfRow(std::string_view name, ObjectKind& kind) {
  for (int32_t i = 0; i < kObjectKindCount; ++i) {
    if (kRowNames[i] == name) {
      kind = static_cast<ObjectKind>(i);
      return true;
    }
  }
  return false;
}

void ObjectsInfo::Reset() {
  // Zero is not the empty-cell value: a kind without a row keeps peopelsCost 0 and
  // availableOnLevel 0, while a row with those cells empty gives 1 and -3.
  for (ObjectInfo& record : records) record = ObjectInfo();
  for (int32_t& column : columns) column = 0;
}

void ObjectsInfo::ReadSheet(const SheetReader& sheet) {
  // Must come before the rows, because ReadRow takes its cell positions from `columns`.
  sheet.FindColumns(kObjectColumns, columns);
  sheet.LogRepeatedRows("the last is read");
  for (int32_t row = 0; row < sheet.RowCount(); ++row) {
    ObjectKind kind;
    // Rows with an unknown name are skipped without an error. Going down the sheet in order is
    // what makes the last of two equal names win.
    if (KindOfRow(sheet.Sheet().GetKey(row), kind)) ReadRow(sheet, row, (*this)[kind]);
  }
}

void ObjectsInfo::ReadRow(const SheetReader& sheet, int32_t row, ObjectInfo& record) const {
  // Entry i of both arrays describes the same column, so the indices must come from a FindColumns
  // call with this very table.
  for (int32_t i = 0; i < kObjectColumnCount; ++i) sheet.ReadValue(row, columns[i], kObjectColumns[i], record);
  for (int32_t& value : record.unused) value = 0;
  // Set last, so a record whose first read throws at a refused cell is not marked as read.
  record.fromSheet = 1;
}

// The amounts go in the order food, wood, stone, silver, while the fields of the main and
// demolition costs start with wood; keep the order here when adding a case.
ResourceAmounts ObjectInfo::Cost(CostKind kind) const {
  switch (kind) {
    case CostKind::Work: return {foodCost, woodCost, stoneCost, silverCost};
    case CostKind::Demolition:
      return {demolitionFoodCost, demolitionWoodCost, demolitionStoneCost, demolitionSilverCost};
    case CostKind::Collect: return {foodCollectCost, woodCollectCost, stoneCollectCost, silverCollectCost};
    // Leaves the switch for the empty result below, so a druid's job has no resource cost although
    // People and Time give it the main action's figures.
    case CostKind::DruidJob: break;
  }
  return {};
}

int32_t ObjectInfo::People(CostKind kind) const {
  switch (kind) {
    case CostKind::Work:
    case CostKind::DruidJob: return peopelsCost;
    case CostKind::Demolition: return demolitionPeopelsCost;
    case CostKind::Collect: return peoplesCollectCost;
  }
  // Reached only by a value that none of the cases names.
  return 0;
}

float ObjectInfo::Time(CostKind kind) const {
  switch (kind) {
    case CostKind::Work:
    case CostKind::DruidJob: return timeCost;
    case CostKind::Demolition: return demolitionTimeCost;
    case CostKind::Collect: return timeCollectCost;
  }
  return 0.0f;
}

}  // namespace Game
