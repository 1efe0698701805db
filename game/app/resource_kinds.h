#pragma once
// The kinds the level's stock and the objects' costs are counted in, beside LevelServices so that
// the objects below the level (game/actors/) can name them.
//
// ResourceKind: the level's resources, in the column order of the settings tables.
// CostKind: which cost columns of an object's row an action reads: Work (build or work: "wood_cost"
// .. "peopels_cost"), Demolition ("demolition_*_cost"), Collect ("* collect cost"), and DruidJob,
// which only the people check takes (the number of free druids against the row's Work people).

#include <cstdint>

namespace Game {

enum class ResourceKind : int32_t { Wood = 0, Stone = 1, Silver = 2, Food = 3, People = 4 };
inline constexpr int32_t kResourceKindCount = 5;

enum class CostKind : int32_t { Work = 0, Demolition = 1, Collect = 2, DruidJob = 3 };

// Amounts of the four resources, in the order the panels list them and their marks stack.
struct ResourceAmounts {
  int32_t food{};
  int32_t wood{};
  int32_t stone{};
  int32_t silver{};
};

}  // namespace Game
