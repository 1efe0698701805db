#pragma once
// Game::StartBuildings: which building a lot starts the level with. A lot's placement record names
// it by a value of 1..26 in "building": 1-13 a standing building, 14-26 the same thirteen broken
// (14 is 1 broken, 26 is 13 broken):
//
//   1-6 houses of types 0-5, 7 farm, 8 sawmill, 9 stone pit, 10 improved farm, 11 improved sawmill,
//   12 improved stone pit, 13 druid's hut
//
// Each building class registers, from its own .cpp, the values it serves and its creator, which
// makes the building for the lot (not yet on a screen; the lot breaks it for the broken values,
// finishes it and puts it on itself):
//
//   KQ_START_BUILDING(1, 6, &MakeStartHouse);     // Handle<BuildingObject> (BuildPlace&, int32_t)
//   KQ_START_BUILDING(14, 19, &MakeStartHouse);
//
// A registration outside 1..26, or of a value already served, is refused with a log line.
// Registrations run before main (the game library is linked whole); the table is a function-local
// static. Main thread only.

#include <cstdint>

#include "runtime/handle_table.h"

namespace Game {

class BuildPlace;
class BuildingObject;

using StartBuildingCreator = Handle<BuildingObject> (*)(BuildPlace& lot, int32_t value);

inline constexpr int32_t kFirstStartBuilding = 1;
inline constexpr int32_t kLastStartBuilding = 26;
inline constexpr int32_t kStandingStartBuildings = 13;  // 14.. are 1.. broken

// Whether a record value names a broken building (14..26).
constexpr bool IsBrokenStartValue(int32_t value) {
  return value > kStandingStartBuildings && value <= kLastStartBuilding;
}
// The standing value of a record value: 1..13 for 1..26 (a house's type is this - 1).
constexpr int32_t StandingStartValue(int32_t value) {
  return IsBrokenStartValue(value) ? value - kStandingStartBuildings : value;
}

// Registers `creator` for the values first..last; false, with a log line, for a value outside
// 1..26 or one registered already (the values before it stay registered).
bool RegisterStartBuilding(int32_t first, int32_t last, StartBuildingCreator creator, const char* name);
// The creator of a value; null for a value nobody registered and outside 1..26.
StartBuildingCreator FindStartBuilding(int32_t value);

#define KQ_START_BUILDING_JOIN2(a, b) a##b
#define KQ_START_BUILDING_JOIN(a, b) KQ_START_BUILDING_JOIN2(a, b)
#define KQ_START_BUILDING(first, last, creator)                                                   \
  [[maybe_unused]] static const bool KQ_START_BUILDING_JOIN(kStartBuilding, __LINE__) =           \
      ::Game::RegisterStartBuilding((first), (last), static_cast<::Game::StartBuildingCreator>(creator), \
                                    #creator)

}  // namespace Game
