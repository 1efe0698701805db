#pragma once
// Game::YetiCave: the yeti's home (type 74), invisible, 25 x 25 at its placement; the yeti walks
// into it once the stones before it are cleared (yeti_cave_obstacle.h). The cave's picture is a
// decoration of its own. It takes no clicks and draws nothing.

#include "game/actors/map_object.h"

class QuadBatcher;

namespace Game {

class YetiCave final : public MapObject {
 public:
  // Position 0, 0 and 25 x 25; no clicks, no hover.
  YetiCave();
  ~YetiCave() override = default;

  // Position the placement's X and Y, 25 x 25.
  void ApplyPlacement() override;
  void Draw(QuadBatcher& /*batcher*/) override {}
};

}  // namespace Game
