#pragma once
// Game::Ray: a magic beam across a power-crystal level, which grows one step each time a crystal
// is set into a column. This is the beam's count of steps alone: it draws nothing yet, and the
// level file makes none of it.
//
// Main thread only.

#include <cstdint>

#include "game/app/game_object.h"

namespace Game {

class Ray : public GameObject {
 public:
  Ray() = default;
  ~Ray() override = default;

  // One step further.
  void Extend() { ++steps; }

  int32_t steps{};  // the steps grown so far
};

}  // namespace Game
