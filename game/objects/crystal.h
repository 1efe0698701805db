#pragma once
// Game::Crystal: a power crystal lying on a level (type id 111): red, green, blue or yellow by its
// template's variant 0 .. 3 (another variant is refused: GameError, the loader leaves it out with
// its line). Workers pick it up ("pick", the "crystal" row's time and people) and carry it to the
// main building; the delivery counts the next of the pickup goals 104, 106, 108, 110 ("pickup
// crystal goal info") from the main building, and every crystal of the level moves on to the next
// of them (after 110 they hold none and take no click again).
//
// - Lying: takes a click while its goal is open (held, its prerequisites completed, itself not
//   completed), no other crystal's work is ordered, and nothing of it has been picked.
// - Ordered: it becomes the crystal in hand (a column ordered from now on takes its colour) and
//   every other crystal is locked until the delivery, or until this order is withdrawn while its
//   workers still walk (which unlocks them all and gives the hand back to the crystal held before).
//   Columns are not locked by it: what comes next follows the goals' prerequisites.
// - Being picked: Loki's end scene, if the level has one, has its quake timer armed (2 to 5 s); the crystal
//   fades out with the pick (drawn at alpha sqrt(fade)). A crystal whose fade has left 1 never
//   takes a click again.
// - In hand: invisible, carried; delivered as above.
//
// Main thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/templates/editor_classes.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class Crystal final : public MapObject {
 public:
  // GameError for a variant outside 0 .. 3, a missing picture or the sheet without "crystal".
  explicit Crystal(CrystalEditor* crystalTemplate);
  ~Crystal() override = default;

  // The template's variant, 0 red .. 3 yellow.
  int32_t Colour() const;

  void ReleaseReferences() override;
  void ApplyPlacement() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // The pick and the carry home; then it is in hand and the other crystals are locked.
  void OrderWork() override;
  // The frame's withdrawal, then every crystal is unlocked.
  void CancelWork() override;

  void OnWorkStarted(Handle<Task> step);
  void OnWorkProgress(Handle<Task> step);
  void OnWorkFinished(Handle<Task> step);
  void OnDelivered(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> picture{};
  uint8_t inHand{};  // the crystal picked up last
  uint8_t locked{};  // another crystal's work is ordered
  float fade = 1.0f;  // 1 while it lies on the level, 0 once picked
  Handle<Crystal> inHandBefore{};  // while ordered: the crystal that was in hand before the order
};

}  // namespace Game
