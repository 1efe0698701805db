#pragma once
// Game::CaveMagicTree: the burning magic tree of a cave (type id 106), saved by druids in two casts
// of the same paid order (the row "cave magic tree").
//
// - Burning (stage 0): five flames burn in it at full size from the first frame (fire 0 the largest,
//   size 1.5). It takes a click once the goal "remove fire cave magic tree goal info" (kind 123) is
//   held and its prerequisites are done. The cast pours water over it while the flames fade; at its
//   end the flames and the water stop for good, goal 123 counts, and the tree holds the goal
//   "restore cave magic tree goal info" (kind 103) instead.
// - Fire out (stage 1): it takes a click once goal 103's prerequisites are done. The cast lets the
//   sunshine fall on it with "magic_tree_revive_effect" (not panned), and its crown fades in with
//   the cast; at its end goal 103 counts.
// - Revived (stage 2): crown full, the sunshine running on; it never takes a click again.
// It takes no click while its crown shows, without a goal item, or while a cast runs. The casts
// give no experience and play no finish sound.
//
// Main thread only; the callbacks run inside the first druid's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;

class CaveMagicTree final : public MapObject {
 public:
  static constexpr int32_t kFires = 5;
  static constexpr float kFireLead = 3.0f;  // seconds the flames are advanced at the start
  static constexpr float kFireSizes[kFires] = {1.5f, 1.25f, 1.25f, 1.0f, 1.0f};

  // GameError for a missing picture, row or goal kind.
  CaveMagicTree();
  ~CaveMagicTree() override;

  // The map object's, then the sunshine, the water and the five flames join (leave) the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // A druid's cast; the same order serves both.
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> treePicture{}, crownPicture{};
  Handle<ParticlesObject> treeWater{};
  Handle<ParticlesObject> sunshine{};
  Array<Handle<ParticlesObject>> fires{};
  int32_t stage{};  // 0 burning, 1 fire out, 2 revived
  float crownAlpha{};
  float fireStrength = 1.0f;
};

}  // namespace Game
