#pragma once
// Game::LokiEnd: Loki's end scene on a power-crystal level. A crystal's pick sets its reaction
// countdown; this is that countdown alone: it runs down and stops at 0, and nothing reacts yet.
// The level file makes none of it.
//
// Main thread only.

#include <algorithm>

#include "game/app/game_object.h"

namespace Game {

class LokiEnd : public GameObject {
 public:
  LokiEnd() = default;
  ~LokiEnd() override = default;

  void Update(float dt) override {
    GameObject::Update(dt);
    if (reactionCountdown > 0.0f) reactionCountdown = std::max(0.0f, reactionCountdown - dt);
  }

  float reactionCountdown = -1.0f;  // seconds until Loki reacts; below 0 none is set
};

}  // namespace Game
