#pragma once
// Game::SheepEndZone: where the sheep of a herding level walk to and leave it (type id 129). For
// now the least the route planning needs: a map object of its own class, whose enter points any
// number of sheep may head for at once (they are never held). Its sheep and its update come with
// the level objects.

#include "game/actors/map_object.h"

namespace Game {

class SheepEndZone final : public MapObject {
 public:
  SheepEndZone() = default;
  ~SheepEndZone() override = default;
};

}  // namespace Game
