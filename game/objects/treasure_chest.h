#pragma once
// Game::TreasureChest: a chest buried on a level (type id 41) until the nature totem reveals it.
// For now the least of it: revealing. A revealed chest is seen and takes clicks, and where the
// level has the druid's bear, it joins the end of the bear's list of chests to run to
// (game/actors/druid_bear.h). Its pictures, its work and its reward come with the level objects.

#include <cstdint>

#include "game/actors/map_object.h"

namespace Game {

class TreasureChest final : public MapObject {
 public:
  // Buried: not seen, takes no clicks.
  TreasureChest();
  ~TreasureChest() override = default;

  // The chest comes out of the ground (see the header comment); nothing for a chest already
  // revealed.
  void Reveal();

  uint8_t buried = 1;
};

}  // namespace Game
