#pragma once
// Game::MainBuilding: the settlement's base, standing on every level from the start (template
// type 11, made by the object factory from the level's layout). The workers live in it: it makes
// the first of them when it joins the level, one more with each upgrade, sends them out of its
// door and takes them back in, and what they bring home they hand in at it (the level's stock
// keeps it; the building keeps no stock of its own). It stands built from the start, under the
// waving flag "data\images\Flag", and is never demolished.
//
// - Residents. Joining a screen, it makes one worker (inside, not drawn) whose hot spot stands on
//   the building's door (GetEnterPoint) and puts it on the same screen; leaving the screen, it takes
//   its residents off it. Its workers counter (workers_counter.h) joins and leaves the screen with
//   it and stands at the building's corner, just in front of it.
// - The door (WorkerHome). A worker coming out opens it with "building_ppl_out", one going in shuts
//   it with "building_ppl_in", each sound played at the building. The door swings for half a second:
//   a second worker passing the same way within it only keeps it swinging, silently; a worker
//   passing the other way plays its sound at once.
// - Running. While a resident is busy or outside with a step that has a target, "people_run"
//   ("people_run_snow" on a snowy placement) loops, unless the game holds the objects' sounds.
// - Production. Every time_update seconds of its current row ("main building", then "main
//   building up2" .. "up6"), divided by the level's generation speed, the row's four profits go
//   into the stock, without a click; not while an upgrade runs. A row of no positive time_update
//   produces nothing.
// - Upgrades, up to the level's "max main building level" (6 at most; an empty cell is 1): the
//   upgrade icon (coloured when the stock can pay the next row, grey when not) shows over the
//   building while it is idle and the goals are not all met; a press orders the upgrade, which
//   pays the next row's Work cost and sends its peopels_cost workers to "build" at the enter
//   points for its time_cost. The first worker's strokes make the building pulse; when it ends the
//   next row is the current one, a new resident comes out of the door, the level's "upgrade main
//   building goal" counts one, "action_upgrade_main_building" earns experience and
//   "base_upgrade_finish" plays (tracked). Without an upgrade to order a press is refused
//   (SendWorkers).
// - Drawing: the building (pulsing while upgraded) and its covers, the flag's current frame 15
//   pixels left of and 35 above the building's corner, the ice, the upgrade's dust.
//
// Main thread only; the door and upgrade callbacks run inside the workers' updates.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/buildings/building_object.h"
#include "game/buildings/workers_counter.h"
#include "game/gui/info_icon.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

class QuadBatcher;

namespace Game {

class MainBuilding final : public BuildingObject, public WorkerHome {
 public:
  static constexpr int32_t kTopLevel = 6;

  MainBuilding(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord);
  ~MainBuilding() override = default;

  // The construction step: template and placement, the flag and the upgrade's dust, the "main
  // building" row and title, never demolishable, a blue ring, the layout and picture, built,
  // level 1 and its next row, the upgrade icons, the snow, the door's and the running sounds.
  void Init(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord);

  // The building's part, then the first resident, the upgrade icons and the dust.
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The building's part, then the icons, the dust and the residents leave the screen.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The upgrade when CanUpgrade, else the refused click; demolition mode is not its business.
  void OrderWork() override;
  // The current period's elapsed fraction; 0 for a row of no period.
  float GenerationProgress() override;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::MainBuilding; }

  const Array<Handle<Worker>>& Residents() const override { return residents; }
  void WorkerComesOut() override;
  void WorkerGoesIn() override;

  // The next row: "main building up<level + 1>" while level is under the level's cap, else none.
  void SelectUpgradeInfo();
  // Below the cap, and the stock pays the next row.
  bool CanUpgrade();
  // The coloured icon when the upgrade can be paid, the grey one when not; both hidden without a
  // next row, when `show` is false or when every goal is met.
  void ShowUpgradeIcon(bool show);
  // "max main building level" of the level's row: 1 .. 6.
  int32_t MaxLevel() const;

  // Each upgrading worker's walk: to enter point k while the template has one, staying outside
  // when it arrives.
  void WalkToDoor(int32_t worker, Task& walk, Task& chain);
  // The first worker's upgrade callbacks.
  void OnUpgradeStarted(Handle<Task> step);
  void OnUpgradeProgress(Handle<Task> step);
  void OnUpgraded(Handle<Task> step);

  // Fields, in order.
  Handle<Metadata::Base> metadata{};  // the "Base" record: UpOffset
  Handle<Animation> flag{};
  Handle<InfoIcon> upgradeIcon{};      // "data\images\gui\icons\upgrade"
  Handle<InfoIcon> upgradeGrayIcon{};  // "data\images\gui\icons\upgrade_gray"
  Handle<WorkersCounter> workersCounter{};  // over the building: who is at work, who waits inside
  Array<Handle<Worker>> residents{};   // the workers who live here
  ResourceRef<SoundEffect> outSound{};  // "building_ppl_out"
  ResourceRef<SoundEffect> inSound{};   // "building_ppl_in"
  ResourceRef<SoundEffect> runSound{};  // "people_run", or "people_run_snow" on snow
  ResourceRef<SoundInstance> runSoundInstance{};  // the running loop, while it plays
  Handle<ParticlesObject> smallDust{};  // the upgrade's dust, drawn by the building
  uint8_t doorOpen{};                   // the last worker through the door came out
  int32_t level = 1;                    // 1 .. the level's "max main building level"
  float pulseTime = 99.0f;              // seconds into the building pulse curve
  float doorTimer{};                    // seconds the door still swings
  uint8_t upgrading{};                  // an upgrade's work runs

 private:
  // A new resident whose hot spot stands on the door, on the screen.
  void AddResident(GameScreen* screen);
  void UpdateRunningSound();
  void StopRunning();
};

// The waving flag, "data\images\Flag", 0.05 s a frame.
Handle<Animation> MakeFlagAnimation();

}  // namespace Game
