#pragma once
// Game::FireStone: a glowing lava stone across a road (type id 136), removed in two works.
//
// - Fired (stage 0): the lava under it pulses (alpha (sin(2 x phase) + 1) x 0.25 + 0.5) with
//   flames; a click sends a druid to "cast" on it, paid by the fired row ("fired lava stone N").
// - Cooled (stage 1, once the cast ends): the lava and flames fade out over a second; the row is
//   the cooled one ("lava stone N") and a click sends workers to "pick" it and carry it to the main
//   building. Left unpicked for the fired row's `time_update` it heats up again (the glow comes
//   back) and needs a new, paid cast; the timer stands while a pick is ordered or runs and goes on
//   from where it stood when the pick is withdrawn.
// - Removed (stage 2, once the pick ends): the worker collects the cooled row's profit, the goal
//   "remove fire stone goal info" (kind 122) counts once, "action_remove_roadwoods", its cells free
//   (the template's list 1) and every walk re-planned; it leaves the screen, and the level re-tests
//   the building lots it may have covered. The cast gives no experience and counts nothing.
// The stone fades with the pick's progress. It takes no clicks while a cast or a pick runs.
//
// Variants 0 and 1 (pictures "lava_N_stone", "lava_N"); any other is refused (GameError, the
// loader leaves the stone out). Main thread only.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/objects_info.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;

class FireStone final : public MapObject {
 public:
  static constexpr int32_t kFired = 0;
  static constexpr int32_t kCooled = 1;
  static constexpr int32_t kRemoved = 2;
  static constexpr uint32_t kClearedCells = 1;
  static constexpr float kNoTimer = -99.0f;
  static constexpr const char* kExperience = "action_remove_roadwoods";

  // GameError for a variant other than 0 and 1, a missing picture or row.
  explicit FireStone(FireStoneEditor* stoneTemplate);
  ~FireStone() override = default;

  void AttachToScreen(Handle<GameScreen> screen) override;
  // The flames leave too, and the level re-tests its building lots.
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void ApplyPlacement() override;
  void Draw(QuadBatcher& batcher) override;
  // Fired: the druid's cast; cooled: the workers' pick and carry.
  void OrderWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> stonePicture{}, lavaPicture{};
  Handle<ParticlesObject> flames{};  // "fire.pyro", placed by "Objects\FireStone\Particles"
  ObjectInfo firedInfo{};
  String firedKey{};
  ObjectInfo cooledInfo{};
  String cooledKey{};
  int32_t stage{};
  float coolingTimer = kNoTimer;  // seconds until a cooled stone heats up again
  float workFraction{};           // the running work's progress, 0 after each finish
  float glow = 1.0f;              // the lava's and flames' share, 0..1
  float phase{};

 private:
  void BecomeFired();
};

}  // namespace Game
