#pragma once
// Game::RoadIce: ice on a road (type id 77, row "road ice"): the workers pick it away.
// Main thread only.

#include "game/objects/road_obstacle.h"

namespace Game {

class RoadIce final : public RoadObstacle {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\RoadObstacles\\Road_ice";
  static constexpr const char* kInfoKey = "road ice info";

  RoadIce();
  // "pick" for the row's time.
  void OrderWork() override;
};

}  // namespace Game
