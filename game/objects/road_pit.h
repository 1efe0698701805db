#pragma once
// Game::RoadPit: a pit in a road (type id 20), big, normal or small by its template's variant 0, 1
// or 2 (rows "road_pit_big", "road_pit", "road_pit_small"), lying under everything on the ground.
// The workers walk to it carrying their loads and fill it ("action"); a big pit raises dust while
// it is filled. A fallen tree, a snow drift or a wall hole's lake over it covers it (the level's
// pit pass): dimmed and unclickable until the cover is cleared. Another variant refuses the pit
// (GameError; the loader leaves it out with its log line).
// Main thread only.

#include "game/actors/task.h"
#include "game/objects/road_obstacle_parts.h"
#include "game/templates/editor_classes.h"

namespace Game {

class RoadPit final : public DustyObstacle {
 public:
  explicit RoadPit(RoadPitEditor* pitTemplate);
  void OrderWork() override;

  // The base's, and the dust of a big pit runs from the start of the work to its finish.
  void OnWorkStarted(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  bool IsBig() const;
};

}  // namespace Game
