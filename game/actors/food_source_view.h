#pragma once
// Game::FoodSourceView: what the level reads of a map object that workers gather food from without
// a building (the fishing net and the other food sources of game/buildings/food_source.h): how full
// it is. Declared here, implemented by Game::FoodSource; the level's pointing out of resource
// sources finds it by dynamic_cast and passes over a source that is not full.
//
// It carries no data. Main thread only.

namespace Game {

class FoodSourceView {
 public:
  // 0 just gathered .. 1 full (only a full source can be gathered).
  virtual float Fill() const = 0;

 protected:
  ~FoodSourceView() = default;
};

}  // namespace Game
