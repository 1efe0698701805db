#pragma once
// Game::RoadObstacle: the base of the things that block a level's roads until workers clear them
// (fallen trees, thorns, stones, snow drifts, puddles, pits, webs). For now what the level's cover
// pass of road pits and puddles writes: `available`, cleared while another obstacle covers the pit
// or puddle, and `brightness` (0.5..1), the alpha with which it is drawn, which drops to half at
// once when it is covered. Its picture, clearing and blocking come with the road obstacles.
//
// Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/level/cover_view.h"

namespace Game {

class RoadObstacle : public MapObject, public CoveredObstacle {
 public:
  static constexpr float kCoveredBrightness = 0.5f;

  RoadObstacle() = default;
  ~RoadObstacle() override = default;

  // CoveredObstacle.
  bool IsUncovered() const override { return available != 0; }
  void SetUncovered(bool uncovered) override {
    available = uncovered ? 1 : 0;
    if (!uncovered) brightness = kCoveredBrightness;
  }

  uint8_t available = 1;    // may be worked on: nothing covers it
  float brightness = 1.0f;  // 0.5..1: the drawing's alpha factor
};

}  // namespace Game
