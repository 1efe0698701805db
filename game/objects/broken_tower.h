#pragma once
// Game::BrokenTower: a ruined tower (type id 99) that workers repair. For now what the job queue
// reads of it: its repair progress (BuildingView), 0 while unrepaired; a job on a tower not yet
// begun is announced as a repair. Its pictures and the repair itself come with the level objects.

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"

namespace Game {

class BrokenTower final : public MapObject, public BuildingView {
 public:
  BrokenTower() = default;
  ~BrokenTower() override = default;

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  float repairProgress{};  // 0..1; 0 while unrepaired
};

}  // namespace Game
