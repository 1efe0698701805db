#pragma once
// The dam: Game::WallHole (type 89), a hole in a dam wall that water pours through, and
// Game::WallHoleLake (type 90), the flood behind it. A hole and the lakes it feeds share the
// "order" of their placement records.
//
//   template               variant  row              hole picture   water picture        effects
//   "Objects\WallHole_0"   0        "wall hole big"  hole_0         water_0              the big hole's eight
//   "Objects\WallHole_1"   1        "wall hole"      hole_1         water_1              small hole 1's four, mirrored
//   "Objects\WallHole_2"   2        "wall hole"      hole_2         water_1, mirrored    small hole 2's four
//
// (pictures under "data\images\levels\level_23\"; the lakes "lake_0" and "lake_1" there, by the
// variants of "Objects\WallHoleLake_0" and "_1"). Another variant is refused while the hole is
// made, and a missing picture throws: the loader leaves the object out and logs it.
//
// - A hole counts toward the goal "wall hole goal" (kind 94) and takes a click only while that
//   goal is open (its prerequisites completed, itself not) and no repair is ordered on it.
// - A click orders the repair: the row's Work cost is paid and its workers carry material to the
//   hole and "build" there for its "time_cost". In the first half of the work the water dies away
//   (its picture at strength^2, the effects at the strength), in the second the hole closes (drawn
//   at the square root of what is left of it).
// - Repaired: the goal counts one, the hole takes its second blocked set at once (every walk is
//   planned anew), and every flooded lake of its order starts to drain. "work_finish" plays unless
//   a voice still does.
// - A lake drains in 3 s (drawn at the square root of its level); at a quarter it takes its second
//   blocked set, leaves the screen, and the road pits and building lots under it are tested again.
//   A lake no hole matches stays flooded.
// - The hole's water effects are its own: they are on its screen only to be stepped; the hole draws
//   them.
//
// Main thread only; the repair's callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class WallHole final : public MapObject {
 public:
  explicit WallHole(WallHoleEditor* holeTemplate);
  ~WallHole() override = default;

  // The variant's row, pictures and effects (started); the goal item of kind 94.
  void Init(WallHoleEditor* holeTemplate);

  // The map object's, then the effects join or leave the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  // The union of the hole's and the water's pictures at the placement record.
  void ApplyPlacement() override;
  // The map object's; the effects follow the hole; the click check (see the header comment).
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The first worker's "build" step.
  void OnRepairProgress(Handle<Task> step);
  void OnRepaired(Handle<Task> step);

  // The look at a fraction c of the repair: the water in the first half, the hole in the second.
  void ShowRepair(float c);
  // The alpha bytes the hole draws with now.
  uint8_t HoleAlpha() const;
  uint8_t WaterAlpha() const;
  uint8_t EffectsAlpha() const;

  // Fields, in order.
  Handle<Animation> holePicture{};
  Handle<Animation> waterPicture{};
  Array<Handle<ParticlesObject>> waterEffects{};  // owned, in the table's order
  float holeOpacity = 1.0f;    // 0..1
  float waterStrength = 1.0f;  // 0..1
  uint8_t mirrorEffects{};     // variant 1
};

class WallHoleLake final : public GameObject {
 public:
  explicit WallHoleLake(WallHoleLakeEditor* lakeTemplate);
  ~WallHoleLake() override = default;

  void Init(WallHoleLakeEditor* lakeTemplate);

  // The level tests its road pits and building lots again (the lake no longer covers them).
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ApplyPlacement() override;
  // Fills or drains by a quarter a second; a drained lake leaves (see the header comment).
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The alpha byte the lake draws with now.
  uint8_t LakeAlpha() const;

  // Fields, in order.
  Handle<Animation> lakePicture{};
  uint8_t flooded = 1;
  float waterLevel = 1.0f;  // 0..1
};

}  // namespace Game
