#pragma once
// Game::Fire: a fire place on a level (type id 19) that workers light. For now what the level
// reads of it: a burning fire gives light (its lightSource flag), and on a night level the pointer
// reaches only what lies within 0.6 x its placement's "range" of it. Its pictures, flames, burn
// time and work order come with the level objects.

#include "game/actors/map_object.h"

namespace Game {

class Fire final : public MapObject {
 public:
  Fire() = default;
  ~Fire() override = default;

  // The fire catches or goes out; it gives light while it burns.
  void SetBurning(bool on) {
    burning = on;
    lightSource = on ? 1 : 0;
  }

  bool burning{};
};

}  // namespace Game
