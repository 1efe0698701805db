#pragma once
// Game::RoadPuddle: a puddle on a road (type id 21, row "road_puddle"), lying under everything on
// the ground: the workers walk to it carrying their loads and fill it ("action"), raising dust.
// Main thread only.

#include "game/actors/task.h"
#include "game/objects/road_obstacle_parts.h"

namespace Game {

class RoadPuddle final : public DustyObstacle {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\RoadObstacles\\RoadPuddle\\road_puddle";
  static constexpr const char* kInfoKey = "road puddle info";

  RoadPuddle();
  void OrderWork() override;

  // The base's, and the dust runs from the start of the work to its finish.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
};

}  // namespace Game
