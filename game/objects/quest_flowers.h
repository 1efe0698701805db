#pragma once
// Game::QuestFlowers: a clump of flowers that a forest druid's quest asks the workers to gather
// (type id 34). For now what the level's cover pass of quest flowers writes: `free`, cleared while
// another object lies over the clump, and `brightness` (0.5..1), which drops to half at once when
// it is covered. Its picture, sparkle and picking come with the quest objects.
//
// Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/level/cover_view.h"

namespace Game {

class QuestFlowers final : public MapObject, public CoveredObstacle {
 public:
  static constexpr float kCoveredBrightness = 0.5f;

  QuestFlowers() = default;
  ~QuestFlowers() override = default;

  // CoveredObstacle.
  bool IsUncovered() const override { return free != 0; }
  void SetUncovered(bool uncovered) override {
    free = uncovered ? 1 : 0;
    if (!uncovered) brightness = kCoveredBrightness;
  }

  float brightness = 1.0f;  // 0.5..1: the drawing's alpha factor
  uint8_t free = 1;         // no other object covers the clump
};

}  // namespace Game
