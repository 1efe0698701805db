/*
 * Keeps one table from lot value to building creator, written by registrations and read by
 * lookups, both of which check the bounds before they index it, so registration never fills slot
 * 0.
 */
#include "game/buildings/start_buildings.h"

#include "game/buildings/start_buildings_testing.h"
#include "runtime/log.h"

namespace Game {

namespace start_buildings_detail {

Table& TheTable() {
  // Built on the first call, so registrations run by static initialisers find it ready whichever
  // source's come first.
  static Table table{};
  return table;
}

}  // namespace start_buildings_detail

bool RegisterStartBuilding(int32_t first, int32_t last, StartBuildingCreator creator, const char* name) {
  if (first < kFirstStartBuilding || last > kLastStartBuilding || first > last || !creator) {
    kqLog("buildings", "the start building %s for lot values %d..%d is refused: values run from %d to %d", name, first,
          last, kFirstStartBuilding, kLastStartBuilding);
    return false;
  }
  start_buildings_detail::Table& table = start_buildings_detail::TheTable();
  for (int32_t value = first; value <= last; ++value) {
    // With 4 already taken, registering 1..6 fills 1 to 3, then stops.
    if (table[value]) {
      kqLog("buildings", "the lot value %d has a start building already; %s is refused for it", value, name);
      return false;
    }
    table[value] = creator;
  }
  return true;
}

StartBuildingCreator FindStartBuilding(int32_t value) {
  if (value < kFirstStartBuilding || value > kLastStartBuilding) return nullptr;
  return start_buildings_detail::TheTable()[value];
}

}  // namespace Game
