#pragma once
// Santa's house (Game::SantaHouse, type 82, "Objects\SantaHouse") and his snow deck
// (Game::SantaSnowdeck, type 83, "Objects\SantaSnowdeck"): the two buildings of the new-year level
// that the workers repair, one job each, counting one for the goals "repair santa house" (kind 89)
// and "repair santa snowdeck" (kind 91), the object the contributor.
//
//            row, text key                              pictures
//   house    "santa house", "santa house info"          "data\images\objects\buildings\santahouse\"
//                                                        building, building_broken
//   deck     "santa snowdeck", "santa snowdeck info"     "data\images\objects\questitems\newyear\"
//                                                        snowdeck, snowdeck_broken, snowdeck_presents
//
// - Both stand broken until repaired (repair 0) and take clicks from the step after their goal's
//   prerequisites are done (the goal open) until the repair ends; never again after.
// - The job: a plain walk, "build" for the row's "time_cost" (shortened by the work-speed bonus);
//   the first worker's step reports: the broken picture fades out at 1 - repair while the intact
//   one fades in at repair; at its end repair 1, the goal counts once, no more clicks. The object
//   keeps taking the pointer while the repair runs, but a press then orders nothing.
// - The deck's heap of presents follows the goal "collect present" (kind 86): its alpha moves 3 a
//   second toward 1 while that goal is completed, toward 0 otherwise, whatever the repair; a deck
//   repaired once that goal is completed shows them at once.
// - Big selection rings.
//
// A missing picture refuses the construction (GameError; the loader leaves the object out). Main
// thread only; the callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/goal_kind.h"
#include "game/app/objects_info.h"
#include "presentation/animation_player.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

// What the house and the deck share.
class SantaRepairable : public MapObject {
 public:
  ~SantaRepairable() override = default;

  void ReleaseReferences() override;
  // Clickable while the goal is open and the repair not done; the map object's step.
  void Update(float dt) override;
  // The intact picture's box at the placement's X and Y.
  void ApplyPlacement() override;
  // The broken picture at 1 - repair (while not repaired), then the intact one at repair.
  void Draw(QuadBatcher& batcher) override;
  void OrderWork() override;

  void OnWorkProgress(Handle<Task> step);
  virtual void OnWorkFinished(Handle<Task> step);

  // Fields, in order.
  Handle<Animation> intactPicture{};
  Handle<Animation> brokenPicture{};
  float repair{};  // 0 broken, 1 repaired

 protected:
  SantaRepairable() = default;
  void InitRepairable(ObjectKind row, const char* info, const char* intact, const char* broken, GoalKind goal);
};

class SantaHouse final : public SantaRepairable {
 public:
  SantaHouse() { Init(); }
  void Init();
};

class SantaSnowdeck final : public SantaRepairable {
 public:
  static constexpr float kPresentsRate = 3.0f;  // alpha per second

  SantaSnowdeck() { Init(); }
  void Init();

  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  void OnWorkFinished(Handle<Task> step) override;

  Handle<Animation> presentsPicture{};
  float presents{};  // the heap's alpha, 0..1
  Handle<GoalItem> presentsGoal{};  // the level's goal of kind 86

 private:
  bool PresentsCollected();
};

}  // namespace Game
