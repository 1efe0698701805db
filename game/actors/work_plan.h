#pragma once
// The one path by which a map object orders work: how a press on a building, an obstacle, a
// crossing, a quest item or a scripted object becomes a paid job for the level's workers or
// druids. Every class that pays a cost and files a job goes through it; none writes the job out.
//
// A class describes its job once, as data (a WorkPlan, one constant per class or per job), and
// hands it to OrderStandardWork:
//
//   constexpr Game::WorkPlan<RoadWoods> kRemoval{.action = "axe", .after = Game::WorkAfter::CarryHome};
//   void RoadWoods::OrderWork() { Game::OrderStandardWork(*this, kRemoval); }
//
// OrderStandardWork, in this order:
// 1. refuses, with nothing paid or queued, when work on the object is under way already (ordered
//    or running: a queued job is never filed twice), when no level is played, when the object has
//    no row, when the plan wants a row of the objects sheet and the sheet lacks it (fromSheet 0;
//    logged, and the object says "cant use that" from then on), and for a druid's cast that cannot
//    be timed (no druid hut, or the first one without a druid or its druid without a "cast" set:
//    logged, and the click is refused as for too few druids, "no druid huts" or "no druids");
// 2. ResetPanels, work progress 0, and pays the row's costs of the plan's kind from the stock, the
//    red "-N" marks rising over the level's main building;
// 3. makes the job: the object, the druid flag for the druids' queue, the row's people of that kind
//    as the workers wanted, the paid costs as what a withdrawal gives back; for each wanted worker
//    a walk to the object (plain, or carrying a load; to the plan's enter point when it names
//    one) and a chain of the timed action (its name, its duration, the speed-up flag; on the
//    object, which is also the step's current target) and the plan's trailing step;
// 4. binds the plan's callbacks: start, progress and finish on the first worker's action (start,
//    or progress and finish, on every worker's where the plan says so), the walk's start on every
//    worker's walk, the trailing step's finish on the first worker's; then the plan's extend hook
//    sees each worker's walk and chain (further steps, a chosen enter point);
// 5. queues the job with the workers' or the druids' queue. True when ordered.
// A negative cost is paid as it stands (the stock grows); a row that wants no worker is filed, and
// the queue withdraws it (job queue, global_task.h). A class that tests something first (a locked
// gate, a building's lot) or does more after (a load icon, crystals, columns) wraps the call and
// reads its answer; a class whose job depends on its state (a duration of its own, an action
// named by a subclass) copies its plan and sets the field.
//
// The callbacks run inside the worker's update (task.h): start once when the action begins, then
// progress on every update and once more at the end, then finish. Each gets a counted handle of
// its step. The pieces at the end are what most callbacks do; a class that does more writes it
// out. The level objects' own pieces (goals, variants, drawing, companions) are in
// game/objects/work_order.h.
//
// The frame lives here, beside the job queue, so that the buildings (game/buildings/) and the level
// objects and characters above them (game/objects/, game/characters/) order work the same way.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "game/actors/global_task.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/objects_info.h"
#include "game/app/resource_kinds.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

namespace Game {

class ActiveObject;

enum class WorkQueue : uint8_t { Workers, Druids };
// The walk to the object: plain (MakeTargetTask) or showing a carried load (MakeCarryTask2).
enum class WorkWalk : uint8_t { Plain, Carry };
// What follows the action in each chain: nothing, a carry to the level's main building (nothing
// on a level without one), or a walk back to the object itself.
enum class WorkAfter : uint8_t { Nothing, CarryHome, BackToObject };
// Whose steps a callback is bound on: the first worker's only, or every worker's.
enum class WorkUnits : uint8_t { First, Every };

// How long the action lasts.
struct WorkDuration {
  enum class Kind : uint8_t {
    TimeCost,  // the row's time of the plan's cost kind ("time_cost", ...), times `value`
    Cast,      // a druid's cast: CastSeconds()
    Seconds,   // `value` seconds
  };
  Kind kind = Kind::TimeCost;
  float value = 1.0f;

  static constexpr WorkDuration TimeCost(float fraction = 1.0f) { return {Kind::TimeCost, fraction}; }
  static constexpr WorkDuration Cast() { return {Kind::Cast, 0.0f}; }
  static constexpr WorkDuration Seconds(float seconds) { return {Kind::Seconds, seconds}; }
};

// One job, as data. The defaults are the family's usual job: the workers, the Work costs of the
// object's row, a plain walk, "action" for "time_cost" seconds with the speed-up flag, and the
// class's OnWorkStarted, OnWorkProgress and OnWorkFinished on the first worker's action (a class
// without one of them names another or nullptr).
template <class Self>
struct WorkPlan {
  using Hook = void (Self::*)(Handle<Task>);
  // Called for each worker k with its walk and its chain, once the frame's steps are in it.
  using Extend = void (Self::*)(int32_t worker, Task& walk, Task& chain);

  WorkQueue queue = WorkQueue::Workers;  // the druids' queue also flags the job for druids
  CostKind cost = CostKind::Work;        // the row's columns paid, and its people and time
  const ObjectInfo* MapObject::*row = &MapObject::objectInfo;  // or the next upgrade's row
  // The level objects refuse a row the objects sheet lacks (step 1). The buildings order on the
  // row they hold, as they always have: one the sheet lacks wants nobody, and the queue withdraws it.
  uint8_t sheetRowOnly = 1;
  WorkWalk walk = WorkWalk::Plain;
  int32_t enterPoint = -1;  // the object's enter point every walk leads to; -1: the route picks one
  const char* action = "action";  // "build", "pick", "axe", "dig", "cast", ...
  WorkDuration duration{};
  uint8_t speedUp = 1;  // the work-speed bonus shortens the action (workers only)
  Hook onStart = &Self::OnWorkStarted;
  Hook onProgress = &Self::OnWorkProgress;
  Hook onFinish = &Self::OnWorkFinished;
  WorkUnits startOn = WorkUnits::First;
  WorkUnits reportOn = WorkUnits::First;  // progress and finish
  Hook onWalkStart = nullptr;             // on every worker's walk
  WorkAfter after = WorkAfter::Nothing;
  Hook onAfterFinish = nullptr;  // the first worker's trailing step
  Extend extend = nullptr;
};

namespace work_order_detail {

// The plan without its callbacks.
struct Shape {
  WorkQueue queue;
  CostKind cost;
  const ObjectInfo* row;
  uint8_t sheetRowOnly;
  WorkWalk walk;
  int32_t enterPoint;
  const char* action;
  WorkDuration duration;
  uint8_t speedUp;
  WorkAfter after;
};

// A job being made.
struct Order {
  Handle<GlobalTask> job;
  Handle<MapObject> object;
  Handle<MapObject> home;  // the main building, for a carry home
  GlobalTaskManager* queue = nullptr;
  const Shape* shape = nullptr;
  float seconds = 0.0f;
};

// One worker's steps.
struct Unit {
  Handle<Task> walk;
  Handle<Task> chain;
  Handle<Task> action;
  Handle<Task> after;  // empty without a trailing step
};

// Steps 1 to 3 of the header comment up to the chains; false when refused (nothing paid).
bool Begin(MapObject& object, const Shape& shape, Order& order);
// One worker's walk and chain, filed with the job.
Unit MakeUnit(const Order& order);
// Step 5.
void Queue(const Order& order);

template <class Self>
void Bind(MethodCallback& slot, void (Self::*hook)(Handle<Task>), const Self& self, bool here) {
  if (hook && here) slot = MethodCallback::Bind(self.selfIndex, hook);
}

}  // namespace work_order_detail

// The work order (see the header comment); true when the job was filed. The plan's class is the
// one its callbacks belong to: a subclass orders a plan of its base class as it stands.
template <class Self>
bool OrderStandardWork(std::type_identity_t<Self>& self, const WorkPlan<Self>& plan) {
  static_assert(std::is_base_of_v<MapObject, Self>, "the work order is a map object's");
  namespace d = work_order_detail;
  const MapObject& object = self;
  const d::Shape shape{.queue = plan.queue,
                       .cost = plan.cost,
                       .row = object.*plan.row,
                       .sheetRowOnly = plan.sheetRowOnly,
                       .walk = plan.walk,
                       .enterPoint = plan.enterPoint,
                       .action = plan.action,
                       .duration = plan.duration,
                       .speedUp = plan.speedUp,
                       .after = plan.after};
  d::Order order;
  if (!d::Begin(self, shape, order)) return false;
  for (int32_t i = 0; i < order.job->workersWanted; ++i) {
    const d::Unit unit = d::MakeUnit(order);
    const bool first = i == 0;
    d::Bind(unit.walk->onStart, plan.onWalkStart, self, true);
    d::Bind(unit.action->onStart, plan.onStart, self, first || plan.startOn == WorkUnits::Every);
    d::Bind(unit.action->onProgress, plan.onProgress, self, first || plan.reportOn == WorkUnits::Every);
    d::Bind(unit.action->onFinish, plan.onFinish, self, first || plan.reportOn == WorkUnits::Every);
    if (unit.after) d::Bind(unit.after->onFinish, plan.onAfterFinish, self, first);
    if (plan.extend) (self.*plan.extend)(i, *unit.walk, *unit.chain);
  }
  d::Queue(order);
  return true;
}

// How long a druid's "cast" lasts: the frame count times the frame time of the first player of
// the "cast" set of the druid of the level's first druid hut. Nothing when no level is played, the
// level has no druid hut, the first one has no druid, or the druid no "cast" set or picture.
std::optional<float> CastSeconds();
// How long one run of the actor's set of that name lasts: the frame count times the frame time of
// the set's first player. Nothing without the set or its picture.
std::optional<float> OneRunSeconds(const ActiveObject& actor, const char* set);

// ---- Pieces of the callbacks.

// The start: the object takes no clicks and no hover while it is worked on.
void StopTakingClicks(MapObject& object);
// The progress: work progress := elapsed / duration of the step, -1 for a step without a positive
// duration (StepFraction); the fraction, for a class that keeps a copy.
float ReportProgress(MapObject& object, const Task& step);
// Experience under the key; nothing without the game's experience manager.
void AddExperience(std::string_view key);
// The finish sound at the object's position, only when no tracked voice still plays (a voice is
// not talked over; the sound is skipped, not delayed). Whether it played.
bool PlayFinishSound(const GameObject& at, const char* name = "work_finish");
// A sound at the object's position, fire and forget; false (nothing played) for a sound the data
// lacks.
bool PlaySoundAt(const GameObject& at, const char* name);
// The sound at the object's position whether or not a voice plays, its instance added to the
// tracked work sounds (which the voices that wait for quiet ask after); false for a sound the
// data lacks.
bool PlayTrackedSoundAt(const GameObject& at, const char* name);
// Whether the animation's last step moved it from frame - 1 onto the frame (a call or a growl
// timed to one frame of its picture).
bool ReachedFrame(const Animation& animation, int32_t frame);
// The object's blocked cells become the template's list `variant` (a list the template lacks
// blocks nothing), and the level map marks its cells again, re-plans every walk and floods the
// reach again (LevelMap::Refresh (1, 0)).
void SetBlockedCells(GameObject& object, uint32_t variant);

}  // namespace Game
