#pragma once
// For tests only: swaps the table of start buildings for an empty one while the object lives, so
// that a test registers its own buildings for any value; the registered table comes back after.

#include <array>

#include "game/buildings/start_buildings.h"

namespace Game {

namespace start_buildings_detail {
using Table = std::array<StartBuildingCreator, kLastStartBuilding + 1>;
Table& TheTable();
}  // namespace start_buildings_detail

class ScopedStartBuildings {
 public:
  ScopedStartBuildings() : saved_(start_buildings_detail::TheTable()) { start_buildings_detail::TheTable() = {}; }
  ~ScopedStartBuildings() { start_buildings_detail::TheTable() = saved_; }
  ScopedStartBuildings(const ScopedStartBuildings&) = delete;
  ScopedStartBuildings& operator=(const ScopedStartBuildings&) = delete;

 private:
  start_buildings_detail::Table saved_;
};

}  // namespace Game
