#pragma once
// Game::YetiCaveObstacle: the snowy stones before the yeti's cave (type 73), a road obstacle
// (road_obstacle.h) with the picture "data\images\objects\RoadObstacles\cave_obstacle", the row
// "cave obstacle", the big selection ring and the goal "remove cave obstacle" (kind 79) in place
// of the road obstacles' own.
//
// A press orders the removal: the row's Work cost is paid; each of its workers walks up, works
// "pick" for "time_cost" seconds and carries the stones home to the main building. The first
// worker's "pick" calls back: it takes no clicks from its start, fades with it, and at its end the
// road obstacle's removal runs (cells free, profits with "+N" marks, "action_remove_roadwoods",
// the goal counted once, "work_finish"); then the screen's first yeti goes home (YetiMapObject::
// GoToCave).
//
// A missing picture refuses the construction (GameError naming it). Main thread only.

#include "game/actors/task.h"
#include "game/objects/road_obstacle.h"

namespace Game {

class YetiCaveObstacle final : public RoadObstacle {
 public:
  static constexpr const char* kPicture = "data\\images\\objects\\RoadObstacles\\cave_obstacle";

  YetiCaveObstacle() { Init(); }
  ~YetiCaveObstacle() override = default;

  // The picture, the row, the info key, the big ring, the goal item of kind 79.
  void Init();

  void OrderWork() override;
  // The road obstacle's removal, then the yeti goes home.
  void OnRemoved(Handle<Task> step);
};

}  // namespace Game
