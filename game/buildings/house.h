#pragma once
// Game::House: a dwelling that produces a batch of resources each period, which the workers then
// collect. For now what the map objects read of it: it is a house; what waits to be collected
// stands in the four profits of its `ownInfo` and its next upgrade's row in `upgradeInfo` (null at
// the last level). Production, collecting and upgrading come with the houses.
//
// Main thread only.

#include "game/actors/building_view.h"
#include "game/buildings/building_object.h"

namespace Game {

class House : public BuildingObject {
 public:
  House() = default;
  ~House() override = default;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::House; }
};

}  // namespace Game
