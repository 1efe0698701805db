#pragma once
// Game::FoodSource: the base of the map objects that workers gather food from without a building:
// the fishing net (game/buildings/fishing_net.h), the berry bush, the bird's nest and the mushrooms.
// Each class sets the row of its kind and its two pictures; the base carries the rule of the game:
//
// - A source is full at first. A press on a full source orders a gather (OrderWork, through the work
//   order of game/actors/work_plan.h, on the row the source holds): the row's Work
//   costs are paid (their red "-N" marks rise at the main building) and a job for its
//   "peopels_cost" workers is queued with the level's workers: each walks to the source, does
//   "action" there for the row's "time_cost" seconds (the generation-speed bonus does not shorten
//   it) and carries home to the main building. A right press on the ordered, unstarted gather
//   withdraws it and refunds the cost.
// - Only the first worker's step counts. While it runs the source empties with it (fullness =
//   1 - its progress) and the regrowth timer is held at the row's "time_update"; when it ends, the
//   worker collects the row's four profits, times the level's profit factor, into the stock with
//   "+N" marks, "action_gather_food" earns experience, and the source is empty. A job for two
//   workers yields once.
// - Regrowth (Update): the timer runs down; the source stays empty until the last second of it and
//   fills linearly within that second (a "time_update" below 1 second refills at once). Only a full
//   source (fullness exactly 1) can be clicked or highlighted or shows its ring; the first time it is
//   full again after a gather it is pointed out once.
// - Drawing: the main picture at the placement position, the full picture over it at alpha
//   sqrt(fullness) x 255 while anything is on it, the snow cover on a snowy placement.
//
// The object's rectangle is the main picture's frame, its corner on the placement position (the
// pictures are drawn from their top left corner); the template's touch rectangle, enter points and
// blocked cells count from there.
//
// Main thread only; the gather callbacks run inside the first worker's update.

#include <cstdint>

#include "game/actors/food_source_view.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "presentation/animation_player.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

class FoodSource : public MapObject, public FoodSourceView {
 public:
  static constexpr const char* kLoadIcon = "data\\images\\gui\\icons\\grab_load";

  FoodSource() { Init(); }
  ~FoodSource() override = default;

  // The step every food source shares: the "grab" work icon, over the object at fractions (0.5,
  // 0.2). A missing icon throws GameError.
  void Init();

  // x, y from the placement record; width and height the main picture's frame.
  void ApplyPlacement() override;
  // The map object's step, then the regrowth and what follows from being full.
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;
  // Pays and queues the gather (see the header comment).
  void OrderWork() override;

  // The gather's hooks, on the first worker's "action" step.
  virtual void OnGatherProgress(Handle<Task> step);
  virtual void OnGathered(Handle<Task> step);

  float Fill() const override { return fullness; }

  // Fields, in order.
  Handle<Animation> mainPicture{};  // the normal look; set by the class
  Handle<Animation> fullPicture{};  // over the main picture as the source fills; set by the class
  float regrowTimer{};              // seconds until full again
  float fullness = 1.0f;            // 0..1
  uint8_t justGathered{};           // gathered and not yet pointed out full again
  Handle<Animation> snowCover{};    // on a snowy placement; set by a class that has one

 protected:
  // The placement position (integers of the placement record), else the object's position.
  Point PlacedAt() const;
  // The timer runs down by dt; below 1 second the source fills with what is left of it.
  void Regrow(float dt);
  // The ring, the hover highlight and the clicks follow `full`; full after a gather, it is pointed
  // out once.
  void FollowFullness(bool full);
};

}  // namespace Game
