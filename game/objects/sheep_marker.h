#pragma once
// Game::SheepMarker: what the three invisible markers of a herding level share (the spawn, the end
// zone and the pen: sheep_spawn.h, sheep_end_zone.h, sheep_plant.h). Each is a 40 x 40 map object
// at its placement point that draws nothing and takes no hover and no click, in play or in the
// demolition mode. Its template's enter points say where the sheep appear, leave or are penned;
// its placement's "order" pairs it with the spawn, feeders and pens of the same herd.
//
// Main thread only.

#include "game/actors/map_object.h"

namespace Game {

class SheepMarker : public MapObject {
 public:
  static constexpr float kSize = 40.0f;

  SheepMarker();
  ~SheepMarker() override = default;

  // At the placement record's X and Y, 40 x 40.
  void ApplyPlacement() override;
  // The map object's, then again no hover and no click.
  void Update(float dt) override;
  void Draw(QuadBatcher& /*batcher*/) override {}
};

}  // namespace Game
