#pragma once
// Game::KeepWallHole: a hole in a keep wall that workers repair, one of the level's goals (template
// type 114, a Game::KeepWallHoleEditor; the catalogue's "Objects\keep_wall_hole_0" and "_1" give
// the variants 0 and 1). A plain map object, not a building: its rectangle is the wall picture's
// frame at the placement record's X and Y.
//
//   variant  wall picture                                patch                                  row
//   0        "data\images\levels\level_30\keep_wall_0"   "data\images\levels\level_30\patch_6"   "keep wall hole1"
//   1        "data\images\levels\level_30\keep_wall_1"   none                                    "keep wall hole2"
//
// - A press orders the repair (OrderWork): the row's Work cost is paid (the marks rise over the
//   main building) and one job for its "peopels_cost" workers is queued: each "carry"s to the hole
//   and works there with "build" for "time_cost" seconds. Only the first worker's step calls back.
// - While they work the hole takes no clicks, the build dust rises and the wall piece (and the
//   patch, a screen object of layer 1 at the record) fades in at alpha progress^2 x 255.
// - The end: the goal "repair keep wall hole" (kind 112) counts one and the hole lets it go; the
//   walking grid takes the template's second blocked-point set and every running path is planned
//   anew; "work_finish" plays unless another tracked sound (a voice line) still does. A repaired
//   hole stays usable no more and is never ordered again.
//
// Main thread only; the repair's callbacks run inside the first worker's update.

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class KeepWallHole final : public MapObject {
 public:
  explicit KeepWallHole(KeepWallHoleEditor* holeTemplate);
  ~KeepWallHole() override = default;

  // The variant's pictures, dust and row; the text key; the goal item of kind 112.
  void Init(KeepWallHoleEditor* holeTemplate);

  // The map object's, then the patch joins or leaves the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // At the placement record's X and Y, the wall picture's size.
  void ApplyPlacement() override;
  // The map object's; the patch's alpha; the dust follows the hole.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // Pays and queues the repair (see the header comment); nothing once repaired.
  void OrderWork() override;

  // The first worker's "build" step.
  void OnRepairStarted(Handle<Task> step);
  void OnRepairProgress(Handle<Task> step);
  void OnRepairFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> wallPicture{};    // the repaired wall piece over the hole
  Handle<AnimationObject> patch{};    // variant 0 only; layer 1
  Handle<ParticlesObject> buildDust{};  // standalone
  float repairProgress{};             // 0..1; 1 once repaired

 private:
  // progress^2 x 255, truncated.
  uint8_t FadeAlpha() const;
};

}  // namespace Game
