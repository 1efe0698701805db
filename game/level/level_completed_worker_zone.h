#pragma once
// Game::LevelCompletedWorkerZone: an invisible gathering point (type id 98) that level designers
// place on a level; when the level is won, the level-completed scene sends one worker to each zone
// to cheer there (level_completed_manager.h). The zone is 20 x 20 at its placement record's X and
// Y; it neither draws nor updates, and the job queue never announces the jobs sent to it.
//
// Its gathering point is its position, truncated, plus the first enter point of its template:
// a zone template carries one. GatheringPoint says when it does not, and the scene skips the zone.
// Main thread only.

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "runtime/geometry.h"

namespace Game {

class LevelCompletedWorkerZone final : public MapObject, public BuildingView {
 public:
  static constexpr float kSize = 20.0f;

  LevelCompletedWorkerZone() {
    width = kSize;
    height = kSize;
  }
  ~LevelCompletedWorkerZone() override = default;

  // Position from the placement record, size 20 x 20.
  void ApplyPlacement() override;
  // Invisible and passive, whatever a map object does.
  void Update(float /*dt*/) override {}
  void Draw(QuadBatcher& /*batcher*/) override {}

  // The point workers gather at; false (and nothing written) when the template has no enter point.
  bool GatheringPoint(IntPoint& out) const;

  // BuildingView.
  bool IsWorkerZone() const override { return true; }
};

}  // namespace Game
