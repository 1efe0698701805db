#pragma once
// The snake gate: Game::SnakeAltar (type 101), an altar into which a worker thrusts a sword, and
// Game::SnakeTeeth (type 102), a pair of stone teeth beside a way. Both are made from their
// templates "Objects\SnakeAltar\altar" and "Objects\SnakeAltar\teeth"; the pictures are those of
// "data\images\levels\level_31\" (a missing one throws while the object is made, and the loader
// leaves it out).
//
// - The altar counts toward the level's goal "activate snake altar" (kind 101). It takes a click
//   only once every prerequisite goal of that goal is completed; before that a click shows "no
//   quest passed" and costs nothing.
// - A click orders the thrust: the row's Work cost is paid and the row's workers walk to the
//   altar and play one run of their "sword" set. The run's length is that of the first worker of
//   the level's main building; without one that has the set, the row's "time_cost" (logged once).
//   "sword_use" plays as the thrust starts and the altar takes no clicks from then on.
// - The thrust done: the sword stands in the altar, every set of teeth on the screen opens at once,
//   the goal counts one, the altar lets its goal go and its glow starts.
// - The teeth (layer -2, their eyes layer 2) open over 2 s, the upper one 20 px up, the lower one
//   40 px down, sine-eased; opening starts the eyes and plays "snake_gate_open" (not panned). Their
//   blocked cells never change: the teeth are scenery, the way beside them is open from the start.
//
// Main thread only; the thrust's callbacks run inside the first worker's update.

#include <cstdint>
#include <optional>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/effects/particles_object.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class SnakeAltar final : public MapObject {
 public:
  SnakeAltar();
  ~SnakeAltar() override = default;

  // The pictures, the glow, the row and the goal item of kind 101.
  void Init();

  void ReleaseReferences() override;
  void ApplyPlacement() override;
  // The map object's; the glow follows the altar; the quest check (see the header comment).
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // How long one run of the workers' "sword" set lasts; nothing when the level's main building
  // has no worker with the set.
  static std::optional<float> SwordSeconds();

  // The first worker's "sword" step.
  void OnSwordStarted(Handle<Task> step);
  void OnSwordPlaced(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> altarPicture{};
  Handle<Animation> swordPicture{};
  Handle<ParticlesObject> glow{};  // standalone
  uint8_t swordPlaced{};

 private:
  uint8_t swordUntimedLogged{};
};

class SnakeTeeth final : public GameObject {
 public:
  SnakeTeeth();
  ~SnakeTeeth() override = default;

  void Init();

  void ApplyPlacement() override;
  // Opening or closing by half the step; the eyes follow the teeth.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // Starts the opening, the eyes (unless they still glow) and the sound.
  void Open();

  // How far each tooth stands from its place now, in pixels (both positive).
  float UpOffset() const;
  float DownOffset() const;

  // Fields, in order.
  Handle<Animation> teethUp{};
  Handle<Animation> teethDown{};
  Handle<ParticlesObject> eyes{};  // standalone, layer 2
  uint8_t opening{};
  float upOpen{};    // 0..1
  float downOpen{};  // 0..1
};

}  // namespace Game
