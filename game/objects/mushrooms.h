#pragma once
// Game::Mushrooms: a mushroom field on a level (type id 100, "mushrooms info"), a food source
// (game/buildings/food_source.h) gathered on the berry bush's row "bush": its cost, time, workers,
// yield and regrowth. Pictures "field" with the "mushrooms" over it, both in the folder
// "data\images\objects\trees\mushrooms"; full at the start of the level. A missing picture
// throws GameError while the field is made (the loader leaves it out).
//
// Main thread only.

#include "game/buildings/food_source.h"

namespace Game {

class Mushrooms final : public FoodSource {
 public:
  Mushrooms();
  ~Mushrooms() override = default;

  // The pictures and the row.
  void Init();
};

}  // namespace Game
