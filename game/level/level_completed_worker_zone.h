#pragma once
// Game::LevelCompletedWorkerZone: an invisible gathering point (type id 98) to which the
// level-completed scene sends workers to cheer. For now what the job queue reads of it: it is a
// worker zone (BuildingView), so the jobs that send workers there are never announced. Its place,
// size and the scene itself come with the level-completed sequence.

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"

namespace Game {

class LevelCompletedWorkerZone final : public MapObject, public BuildingView {
 public:
  LevelCompletedWorkerZone() = default;
  ~LevelCompletedWorkerZone() override = default;

  // BuildingView.
  bool IsWorkerZone() const override { return true; }
};

}  // namespace Game
