#pragma once
// Game::SheepPlant (type id 130, "Objects\sheep_plant"): a pen into which a worker carries a caught
// sheep (sheep_map_object.h). The sheep stands on the pen's hot spot and grazes there until it
// breaks out (sheep.h). A pen holds one sheep: `occupied` is set when a catching job reserves it and
// cleared when that job is withdrawn or cancelled, or when its sheep breaks out. A pen whose
// template has no enter point cannot be reached by a worker and is never chosen (logged once).
//
// Main thread only.

#include <cstdint>

#include "game/objects/sheep_marker.h"

namespace Game {

class SheepPlant final : public SheepMarker {
 public:
  SheepPlant() = default;
  ~SheepPlant() override = default;

  // Whether a catching job may take the pen now: free and with an enter point (a pen without one
  // says so in the log, once).
  bool CanTake();

  // Fields, in order.
  uint8_t occupied{};
  uint8_t toldNoEnterPoint{};
};

}  // namespace Game
