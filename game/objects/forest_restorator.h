#pragma once
// Game::ForestRestorator: a magic stone that keeps the forest about it whole (type id 76). It
// watches the trees whose hot spot lies within its placement's "range" of its own (the boundary
// inside), collected at its first update and again whenever a tree joins the level.
//
// - Restored (every tree in range stands; also from the first update when none is in range): it
//   sparkles ("bear_food_sparks.pyro", just in front of it) and orders no cast.
// - Fallen back (a tree in range was felled): dark, and a cast can be ordered while the quest
//   allows it (`activatable`; the druid warden clears and sets it). A click sends a druid to cast
//   on it: every tree in range grows again, "action_activate_totem" counts toward experience, and
//   the goal "restore trees goal info" (kind 82) counts once from the restorator; while a cast
//   runs a press orders nothing.
// - What it waits for is told: a stone that watches trees takes the pointer whatever its state, and
//   while no cast can be ordered (restored, or held by the quest) it is unusable (the red ring),
//   its tooltip says what is missing ("forest restorator restored info": fell a tree in its range;
//   "forest restorator held info": the druid warden first) and a press shows the same for 3 s. A
//   restorator with no tree in range never wakes and takes no pointer.
// - Falling back takes its goal point back, and only when it has counted one since it last fell
//   back (a restorator restored from the start has given nothing). When the goal was completed
//   already, the goal starts over at the number of restorators still restored that have counted.
// The snow picture lies over it when its placement says "snow". A range of 0 or less watches no
// tree (logged once).
//
// GameError for a missing picture or row (the loader leaves it out). Main thread only; the
// callbacks run inside the first druid's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class ParticlesObject;
class Tree;

class ForestRestorator final : public MapObject {
 public:
  static constexpr const char* kExperience = "action_activate_totem";

  ForestRestorator();
  ~ForestRestorator() override;

  // The map object's, then the sparkles join (leave) the screen.
  void AttachToScreen(Handle<GameScreen> screen) override;
  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // A druid's cast; while none can be ordered, the refusal.
  void OrderWork() override;
  // While no cast can be ordered, the note of what is missing instead of the usual refusal.
  void SendWorkers() override;
  // What the stone waits for before a cast can be ordered (see the header comment).
  WString HintNote() const override;
  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);

  // The trees of the level in range, afresh.
  void CollectTreesInRange();
  // Restored when every tree in range stands (collected afresh); the sparkles follow.
  void RefreshRestored();
  // Where distances are measured from: the position plus the template's hot-spot fractions of the
  // size (the position alone without a template).
  static Point HotSpotPoint(const GameObject& object);

  // Fields, in order.
  Handle<Animation> picture{}, snowPicture{};
  Handle<ParticlesObject> sparkles{};
  Array<Handle<Tree>> trees{};
  uint8_t activatable = 1;  // the quest allows a cast
  uint8_t restored{};
  uint8_t setUp{};          // the first update has collected the trees
  uint8_t counted{};        // its cast has counted toward the goal since it last fell back
  uint8_t rangeLogged{};

 private:
  // A tree in range was felled: dark, and the goal point given back (see the header comment).
  void FallBack();
};

}  // namespace Game
