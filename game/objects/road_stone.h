#pragma once
// Game::RoadStone: a stone on a road (type id 86), small, normal or big by its template's variant
// 0, 1 or 2 (rows "road stone small", "road stone", "road stone big"), with snow on it on a snowy
// placement: the workers pick it apart ("pick") and every one of them carries a load to the main
// building. Another variant refuses the stone (GameError).
// Main thread only.

#include "game/objects/road_obstacle.h"
#include "game/templates/editor_classes.h"

namespace Game {

class RoadStone final : public RoadObstacle {
 public:
  static constexpr const char* kInfoKey = "road stone info";

  explicit RoadStone(RoadStoneEditor* stoneTemplate);
  void OrderWork() override;
};

}  // namespace Game
