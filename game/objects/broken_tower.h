#pragma once
// Game::BrokenTower (type 99): a ruined tower that the workers rebuild. Its template's variant
// picks the tower, pictures under "data\images\levels\level_30\":
//
//   variant  template                                     tower, ruin
//   0        "Objects\Buildings\BrokenTower\tower_0"      tower_0, tower_0_broken
//   1        "Objects\Buildings\BrokenTower\tower_1"      tower_1, tower_1_broken
//
// and "snow", the snow that settles on the rebuilt tower. Row "broken tower", text key "broken
// tower info", big rings.
//
// - A press orders the rebuilding (work_order.h): the row's Work cost, its "peopels_cost" workers,
//   "build" for "time_cost" seconds (the work-speed bonus shortens it). As the work starts the
//   tower takes no more clicks and its two dusts ("data\particles\build_dust.pyro" at the records
//   "Objects\BrokenTower\Build_dust_0" and "..._1", standalone, kept at the tower's middle) rise.
// - While it runs, the rebuilt tower rises from its base over the ruin: the bottom fraction of its
//   picture, as much as the work has done. The ruin shows until the work is done.
// - Done: the tower stands whole and blocks its cells (list 1, the map refreshed, walks
//   re-planned), the goal "repair tower" (kind 99) counts one, "work_finish" plays unless a voice
//   still does, the dusts stop, and its snow fades in over the next 10 s. No experience.
// - The job queue reads how far it is rebuilt (BuildingView): a job on a tower not yet begun is
//   announced as a repair.
//
// A template of any other variant has no pictures: the construction is refused (GameError; the
// loader leaves the tower out with a log line), as it is for a missing picture. Main thread only;
// the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/building_view.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class BrokenTower final : public MapObject, public BuildingView {
 public:
  static constexpr float kSnowSeconds = 10.0f;

  explicit BrokenTower(BrokenTowerEditor* towerTemplate);
  ~BrokenTower() override;

  void Init(const BrokenTowerEditor* towerTemplate);

  void ReleaseReferences() override;
  // The rectangle: the rebuilt tower's picture at the placement record's X and Y.
  void ApplyPlacement() override;
  // The map object's; the dusts follow the middle; the snow settles (or melts) by a tenth a second.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // BuildingView.
  float RepairProgress() const override { return repairProgress; }

  // The first worker's "build".
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Array<Handle<ParticlesObject>> dusts{};
  Handle<Animation> towerPicture{};
  Handle<Animation> ruinPicture{};
  Handle<Animation> snowPicture{};
  float repairProgress{};  // 0..1: how far the tower has risen; 1 once rebuilt
  float snowAlpha{};       // 0..1
};

}  // namespace Game
