#pragma once
// Game::MainBuilding: the settlement's base, standing on every level from the start (template
// type 11, made by the object factory from the level's layout). The workers live in it: it makes
// the first of them when it joins the level, sends them out of its door and takes them back in,
// and what they bring home they hand in at it (the level's stock keeps it; the building keeps no
// stock of its own). It stands built from the start, under the waving flag "data\images\Flag".
//
// - Residents. Joining a screen, it makes one worker (inside, not drawn) whose hot spot stands on
//   the building's door (GetEnterPoint) and puts it on the same screen; leaving the screen, it takes
//   its residents off it.
// - The door (WorkerHome). A worker coming out opens it with "building_ppl_out", one going in shuts
//   it with "building_ppl_in", each sound played at the building. The door swings for half a second:
//   a second worker passing the same way within it only keeps it swinging, silently; a worker
//   passing the other way plays its sound at once. The half second counts down in the building's
//   update.
// - Drawing: the finished picture (the "Base" record's layout), then the flag's current frame 15
//   pixels left of and 35 above the building's corner, where it stands on the lean-to.
//
// Upgrades, production, the workers counter and the running sound join it with the buildings.
// Main thread only.

#include <cstdint>

#include "data/metadata/metadata_views.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/buildings/building_object.h"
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
  MainBuilding(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord);
  ~MainBuilding() override = default;

  // The construction step: template and placement, the flag, the "main building" row and title,
  // never demolishable, a blue ring, the layout and picture, built, level 1, the door's sounds,
  // shut and still.
  void Init(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord);

  // The map object's part, then the first resident (see the header comment).
  void AttachToScreen(Handle<GameScreen> screen) override;
  // The map object's part, then the residents leave the screen and the building.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The flag waves; the door's half second runs down.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // BuildingView.
  BuildingClass Class() const override { return BuildingClass::MainBuilding; }

  const Array<Handle<Worker>>& Residents() const override { return residents; }
  void WorkerComesOut() override;
  void WorkerGoesIn() override;

  // Fields, in order.
  Handle<Metadata::Base> metadata{};  // the "Base" record
  Handle<Animation> flag{};
  Array<Handle<Worker>> residents{};  // the workers who live here
  ResourceRef<SoundEffect> outSound{};  // "building_ppl_out"
  ResourceRef<SoundEffect> inSound{};   // "building_ppl_in"
  uint8_t doorOpen{};                   // the last worker through the door came out
  int32_t level = 1;                    // 1 .. the level's "max main building level"
  float doorTimer{};                    // seconds the door still swings
};

// The waving flag, "data\images\Flag", 0.05 s a frame.
Handle<Animation> MakeFlagAnimation();

}  // namespace Game
