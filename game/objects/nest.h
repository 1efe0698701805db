#pragma once
// Game::Nest: a bird's nest on a level (type id 18, row "nest", "nest info"), a food source with a
// ground shadow (game/objects/bush.h): "nest_empty" with the "eggs" over it from
// "data\images\objects\nest\", its shadow "nest_shadow". It starts empty: the eggs come after a
// random 0.5 to 1.5 times the row's "time_update" (at once for a row of 0), and the nest is pointed
// out when they are complete; from then on it is gathered and grows its eggs again as every food
// source.
//
// Main thread only.

#include "game/objects/bush.h"

namespace Game {

class Nest final : public ShadedFoodSource {
 public:
  explicit Nest(Handle<GameScreen> screen);
  ~Nest() override = default;

  // The shadow on the screen, the pictures, the row, empty with its first eggs timed.
  void Init(Handle<GameScreen> screen);
};

}  // namespace Game
