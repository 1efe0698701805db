#pragma once
// Game::Factory: the base of the food, wood and stone factories, buildings whose products the
// workers collect. For now what the map objects read of it: it is a factory, and it takes a collect
// order while no collection runs (its work is idle). Production, the products and the collect
// itself come with the factories.
//
// Main thread only.

#include "game/actors/building_view.h"
#include "game/buildings/building_object.h"

namespace Game {

class Factory : public BuildingObject {
 public:
  Factory() = default;
  ~Factory() override = default;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::Factory; }
  bool CanCollect() override { return workProgress < 0.0f; }
};

}  // namespace Game
