#pragma once
// Game::StonePillar (type 95, the catalogue's "Objects\StonePillar_0" to "_3"): a pair of broken
// stone pillars that the workers repair in one piece of work once the quest has reached them.
// Pictures under "data\images\objects\questitems\StonePillar\": the whole pillars "pillar_first"
// and "pillar_second", and the broken ones by the template's variant:
//
//   variant  broken first pillar    broken second pillar
//   0        pillar_first_broken_0  pillar_second_broken_0
//   1        pillar_first_broken_1  pillar_second_broken_1
//   2        pillar_first_broken_1  pillar_second_broken_2
//   3        pillar_first_broken_2  pillar_second_broken_0
//
// A variant outside 0 .. 3, or a missing picture, refuses the construction (GameError; the loader
// leaves the pillar out with a line).
//
// - Locked: no pointer, no hover, no clicks until its goal "repair stone pillar" (kind 98) is
//   held and every goal before it is completed; the step that finds them completed unlocks it.
// - A press orders the repair (work_plan.h, the "stone pillar" row): the workers "build" for its
//   "time_cost" seconds. From the first step of the work the build dust ("build_dust.pyro",
//   record "Objects\StonePillar\BuildDustSmall", standalone, at the pillar's middle) rises; each
//   step of the work clears the pointer and the pillar's next step gives it back, and as its work
//   progress stays 0 a right press on it withdraws the repair (the cost comes back, the workers'
//   tasks go, and it is clickable again on the next step). The broken pictures stay fully visible
//   throughout.
// - Repaired: both pillars stand whole in the same step, the dust stops, the goal counts one
//   from the pillar and is let go, "work_finish" plays unless a voice still does; it takes no
//   more clicks.
//
// The first pillar is drawn by two animation objects that the pillar puts on its screen beside
// itself (layer -1, so that it sorts by its own depth): the whole one at opacity 0 and the broken
// one at 255 until the repair ends, then the other way round. The pillar draws the second one.
// Its rectangle is the union of both pillars' boxes from the placement record's X and Y.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class StonePillar final : public MapObject {
 public:
  static constexpr int32_t kCompanionLayer = -1;

  // GameError for a variant outside 0 .. 3, a missing picture or the sheet without the row.
  explicit StonePillar(StonePillarEditor* pillarTemplate);
  ~StonePillar() override = default;

  void Init(StonePillarEditor* pillarTemplate);

  // The map object's part, then the first pillar's two objects join (leave) the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnRepairProgress(Handle<Task> step);
  void OnRepaired(Handle<Task> step);

  // Fields, in order.
  Handle<AnimationObject> firstPillar{};        // whole; opacity 0 until repaired
  Handle<AnimationObject> firstPillarBroken{};  // opacity 255 until repaired
  Handle<Animation> secondPillar{};
  Handle<Animation> secondPillarBroken{};
  Handle<ParticlesObject> dust{};  // standalone
  float repairFraction{};          // 0 until repaired, then 1

 private:
  // The first pillar's two objects stand at the placement record's X and Y.
  void PlaceFirstPillar();
};

}  // namespace Game
