#pragma once
// Game::Bridge: a broken bridge (type id 7) that workers repair so that the way across opens. For
// now what the job queue reads of it: its repair progress (BuildingView), 0 while unrepaired and
// 1 once repaired; a job on a bridge not yet begun is announced as a repair. Its pictures, stairs,
// lights and the repair itself come with the level objects.

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"

namespace Game {

class Bridge final : public MapObject, public BuildingView {
 public:
  Bridge() = default;
  ~Bridge() override = default;

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  float repairProgress{};  // 0..1; 0 while unrepaired
};

}  // namespace Game
