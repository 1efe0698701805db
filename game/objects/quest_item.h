#pragma once
// Game::QuestItem: the base of the things a quest level asks the workers to find and bring home:
// the chests (game/objects/quest_chest.h), crate boxes, presents and lost tools. The quest flowers
// (quest_flowers.h) are picked the same way with the pieces at the end of this header.
//
// - A press orders the pick-up (the work order of game/actors/work_plan.h on the item's row): its
//   workers walk to it, the first one's "action" picks it up over the row's "time_cost" seconds
//   (the work-speed bonus shortens it), and every worker then carries a load to the main building.
// - From the start of the pick-up the item takes no clicks; while it runs it fades out, alpha
//   trunc(255 x sqrt(1 - progress)) (RemovalAlpha, work_order.h), 180 at half way.
// - At its end: the template's blocked-point list 1 and the level map refreshed (the way through
//   the item opens), "event_quest_item_earned", and each kind's end (OnPicked) counts its goal
//   once and lets the goal item go. The picked item stays on the level, invisible and unclickable.
// - Every step before the pick-up, an item whose goal is open (its prerequisites completed, itself
//   not completed) takes clicks; nothing here ever clears that again (a quest character's set-up
//   may), so a level's item stays clickable once its goal has been open.
//
// The object's rectangle is the picture's box from the placement record's X and Y.
//
// Main thread only; the pick-up's callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "presentation/animation_player.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class QuestItem : public MapObject {
 public:
  static constexpr uint32_t kPickedCells = 1;  // the template's blocked-point list once picked

  ~QuestItem() override = default;

  void ApplyPlacement() override;
  // The goal's test (see the header comment), then the map object's step.
  void Update(float dt) override;
  // The picture at the placement record's X and Y at the fade's alpha.
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  // The pick-up, on the first worker's "action".
  virtual void OnPickStarted(Handle<Task> step);
  virtual void OnPickProgress(Handle<Task> step);
  // The base's end (see the header comment); the kinds add their goal's count.
  virtual void OnPicked(Handle<Task> step);

  // The fade's alpha byte.
  uint8_t Alpha() const;

  // Fields, in order.
  Handle<Animation> picture{};  // set by the kind
  float pickProgress{};         // 0..1; -1 while a pick-up without duration runs

 protected:
  QuestItem() = default;
  // What every kind sets: its row, its info key, its goal item and the goal-bound flag.
  void SetKind(ObjectKind row, const char* info, GoalKind goal);
  // One more for the goal item, which the item then lets go (it counts once).
  void CountOnce();
  // The picture (at the fade's alpha) at the draw position moved down by dy.
  void DrawPicture(QuadBatcher& batcher, float dy) const;
};

// ---- What the quest flowers share with the items.

// The pick-up's end for any picked thing: idle again, `progress` 1, the way through opens (the
// template's list 1, the map refreshed), no longer passed through by a route preview,
// "event_quest_item_earned".
void FinishPickUp(MapObject& object, float& progress);
// The picture's current frame at the object's draw position plus (0, dy), white at that alpha;
// nothing without a picture.
void DrawFaded(QuadBatcher& batcher, const GameObject& object, Animation* picture, uint8_t alpha, float dy = 0.0f);

}  // namespace Game
