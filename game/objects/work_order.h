#pragma once
// The work-order frame of the level objects: how a click on an obstacle, a crossing, a quest item
// or a scripted object becomes a paid job for the level's workers or druids, and the small pieces
// the objects share while the work runs and when it ends.
//
// A class describes its job once, as data (a WorkPlan, one constant per class or per state), and
// its OrderWork hands it to OrderStandardWork:
//
//   constexpr Game::WorkPlan<RoadWoods> kRemoval{.action = "axe", .after = Game::WorkAfter::CarryHome};
//   void RoadWoods::OrderWork() { Game::OrderStandardWork(*this, kRemoval); }
//
// OrderStandardWork, in this order:
// 1. refuses, with nothing paid or queued, when work on the object is under way already (ordered
//    or running: a queued job is never filed twice), when no level is played, when the object has
//    no row of the objects sheet or one the sheet lacks (fromSheet 0; logged, and the object says
//    "cant use that" from then on), and for a druid's cast that cannot be timed (no druid hut, or
//    the first one without a druid or its druid without a "cast" set: logged, and the click is
//    refused as for too few druids, "no druid huts" or "no druids");
// 2. ResetPanels, work progress 0, and pays the row's costs of the plan's kind from the stock, the
//    red "-N" marks rising over the main building;
// 3. makes the job: the object, the druid flag for the druids' queue, the row's people of that kind
//    as the workers wanted, the paid costs as what a withdrawal gives back; for each wanted worker
//    a walk to the object (plain, or carrying a load) and a chain of the timed action (its name,
//    its duration, the speed-up flag; on the object) and the plan's trailing step;
// 4. binds the plan's callbacks: start, progress and finish on the first worker's action (start,
//    or progress and finish, on every worker's where the plan says so), the walk's start on every
//    worker's walk, the trailing step's finish on the first worker's; then the plan's extend hook
//    sees each worker's walk and chain (further steps, a chosen enter point);
// 5. queues the job with the workers' or the druids' queue. True when ordered.
// A negative cost is paid as it stands (the stock grows); a row that wants no worker is filed, and
// the queue withdraws it (job queue, global_task.h). A class that tests something first (a locked
// gate) or does more after (crystals, columns) wraps the call and reads its answer.
//
// The callbacks run inside the worker's update (task.h): start once when the action begins, then
// progress on every update and once more at the end, then finish. Each gets a counted handle of
// its step. The pieces below are what most callbacks do; a class that does more writes it out.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "game/actors/global_task.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/animation_object.h"
#include "game/app/game_screen.h"
#include "game/app/objects_info.h"
#include "game/app/resource_kinds.h"
#include "runtime/array.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"

class QuadBatcher;

namespace Game {

class GoalItem;
class ParticlesObject;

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
// without one of them names another or nullptr). A class that works out a duration of its own
// (a sound's length) copies its plan and sets it.
template <class Self>
struct WorkPlan {
  using Hook = void (Self::*)(Handle<Task>);
  // Called for each worker k with its walk and its chain, once the frame's steps are in it.
  using Extend = void (Self::*)(int32_t worker, Task& walk, Task& chain);

  WorkQueue queue = WorkQueue::Workers;  // the druids' queue also flags the job for druids
  CostKind cost = CostKind::Work;        // the row's columns paid, and its people and time
  const ObjectInfo* MapObject::*row = &MapObject::objectInfo;  // or the next upgrade's row
  WorkWalk walk = WorkWalk::Plain;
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
  WorkWalk walk;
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
  const d::Shape shape{plan.queue, plan.cost, object.*plan.row, plan.walk,
                       plan.action, plan.duration, plan.speedUp, plan.after};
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

// ---- Pieces of the callbacks.

// The start: the object takes no clicks and no hover while it is worked on (it is locked).
void StopTakingClicks(MapObject& object);
// The progress: work progress := elapsed / duration of the step, -1 for a step without a positive
// duration; the fraction, for a class that keeps a copy.
float ReportProgress(MapObject& object, const Task& step);
// The goal: one more for the object's goal item (from `who`: the object, or the main building),
// then the item is let go, so that it counts once. Nothing without one.
void CountGoal(MapObject& object, Handle<GameObject> who);
// Experience under the key; nothing without the game's experience manager.
void AddExperience(const char* key);
// The finish sound at the object's position, only when no tracked voice still plays (a voice is
// not talked over; the sound is skipped, not delayed). Whether it played.
bool PlayFinishSound(const GameObject& at, const char* name = "work_finish");
// The object's blocked cells become the template's list `variant` (a list the template lacks
// blocks nothing), and the level map marks its cells again, re-plans every walk and floods the
// reach again (LevelMap::Refresh (1, 0)).
void SetBlockedCells(GameObject& object, uint32_t variant);
// A goal that can still be served now: held, its prerequisites completed and not completed itself.
// An empty item is no open goal.
bool GoalOpen(const Handle<GoalItem>& goal);
// The row of the objects sheet for the kind; GameError naming the row when the sheet lacks it
// (the loader then leaves the object out) or no game runs.
const ObjectInfo* SheetRow(ObjectKind kind);

// The entry of a per-variant table (rows with an int32_t `variant`) for the template's variant;
// GameError naming the class for a variant the table lacks: the class has no pictures for it, and
// the loader leaves the object out. A class whose constructor gets no template looks its row up in
// ApplyPlacement, which the factory runs with the template set.
[[noreturn]] void ThrowUnknownVariant(const char* className, int32_t variant);
template <class Row, std::size_t N>
const Row& VariantRow(const Row (&table)[N], int32_t variant, const char* className) {
  for (const Row& row : table) {
    if (row.variant == variant) return row;
  }
  ThrowUnknownVariant(className, variant);
}

// ---- Conventions the objects share.

// Locking: a locked object takes no clicks and does not light up under the pointer (touchable,
// hover highlight and interactive cleared); MapObject::Update copies `interactive` into the other
// two every step, so it stays locked until Unlock sets all three again. Quest characters lock the
// objects of their quests and unlock them when the story allows.
void Lock(MapObject& object);
void Unlock(MapObject& object);

// The "order" number of the object's placement record, which pairs objects that belong together
// (a ship and its path, a ferry and its links, a wall hole and its lakes, a super spider and its
// nest); -1 without a record.
int32_t PlacementOrder(const GameObject& object);
// The objects of class T on the screen whose placement has that order, in screen order, `self`
// left out. An order below 0 (a record without one) pairs with nothing.
template <class T>
Array<Handle<T>> PartnersByOrder(const GameScreen& screen, int32_t order, const GameObject* self = nullptr);

// The work icon "chop_load" of the trees and the road obstacles.
inline constexpr const char* kChopIcon = "data\\images\\gui\\icons\\chop_load";
// The object's work icon (over it while work is ordered): the picture, shared by every object that
// shows it. GameError when it is missing.
void SetWorkIcon(MapObject& object, const char* picture);

// ---- Drawing.

// The alpha byte of a fraction, trunc(f x 255), f clamped to 0..1: a stage's next picture fading
// in with the work. (An alpha scaled by a fraction: Color::ScaleAlpha; the sine in-out ease of
// doors and fades: EaseSineInOut, runtime/curves.h.)
uint8_t FractionAlpha(float fraction);
// The removal fade: trunc(sqrt(1 - fade) x brightness x 255), fade and brightness clamped to 0..1;
// it stays visible for most of the removal and goes fast at the end.
uint8_t RemovalAlpha(float fade, float brightness);
// Where most objects draw their picture: the placement record's X and Y; the object's position
// without a record.
Point DrawPosition(const GameObject& object);
// Whether the screen is drawing its red pointed-out pass (the batcher's tint has no green and no
// blue): objects that draw extras leave them out of it.
bool IsRedPass(const QuadBatcher& batcher);

// ---- Companions: objects an object owns and keeps beside it on its screen.

// A shadow on the ground under the owner: the picture as a plain animation object, layer -2,
// never hit. GameError for a missing picture.
Handle<AnimationObject> MakeGroundShadow(const char* picture);
// The companion joins the screen (nothing for an empty handle or no screen).
void AttachCompanion(GameScreen* screen, const Handle<GameObject>& companion);
// The companion leaves the screen when it is on it.
void DetachCompanion(GameScreen* screen, const Handle<GameObject>& companion);
// An owned effect at the owner's centre, drawn just in front of it.
void KeepWithOwner(ParticlesObject& effect, const GameObject& owner);

template <class T>
Array<Handle<T>> PartnersByOrder(const GameScreen& screen, int32_t order, const GameObject* self) {
  Array<Handle<T>> found;
  if (order < 0) return found;
  for (const Handle<GameObject>& object : screen.objects) {
    if (!object || object.Get() == self || PlacementOrder(*object) != order) continue;
    if (Handle<T> partner = Handle<T>::DynamicCast(object)) found.Append(std::move(partner));
  }
  return found;
}

}  // namespace Game
