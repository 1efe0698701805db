#pragma once
// Game::SheepEndZone (type id 129, "Objects\sheep_end_zone"): where the sheep of a herd walk to and
// leave the level (sheep.h). The sheep of a spawn head for the first enter point of the end zone of
// the spawn's "order". Any number of them may stand there at once: the zone frees its enter points
// every step, and the route planning never holds them (task.h).
//
// Main thread only.

#include "game/objects/sheep_marker.h"

namespace Game {

class SheepEndZone final : public SheepMarker {
 public:
  SheepEndZone() = default;
  ~SheepEndZone() override = default;

  // The marker's, then every enter point free again.
  void Update(float dt) override;
};

}  // namespace Game
