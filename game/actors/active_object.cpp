/*
 * Turns lists of steps into an actor's movement and timed work. Composed, handed-over and queued
 * tasks all end up in runningTasks, where Update follows first children down to a leaf, lets Walk
 * use up its route, then lets Act time its action and remove it. Callbacks bound to the steps
 * report back through the Notify methods and may change that same list, so the code checks again
 * that a step is current after running its start callbacks. The hold flag links StartTask to Act:
 * while it is set, a finished step is not removed.
 */
#include "game/actors/active_object.h"

#include <cmath>

#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/map_points.h"
#include "runtime/error.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

// Takes each task off the level map's walking list (a task that no actor runs must not be planned
// again).
void ForgetWalks(const Array<Handle<Task>>& tasks) {
  LevelMap* map = CurrentLevel().map;
  if (!map) return;
  for (const Handle<Task>& task : tasks) map->RemoveTask(task);
}

// A call at the end of a step. What it cannot make for a full table (a dialogue window, a reward,
// a sound) is left out and the step still ends: thrown out of the step, it would be called again
// on every update and hold its actor, and the job, on a step that never ends.
template <class Call>
void AtTheEnd(Call&& call) {
  try {
    // Only a full table is absorbed here; any other exception still leaves the step.
    call();
  } catch (const TableFullError& error) {
    LogLeftOut("what the end of a worker's step makes", error);
  }
}

}  // namespace

// ---- Composing and handing over tasks.

Task& ActiveObject::Composing() {
  // The list works as a stack: a second BeginTask before EndTask receives the following steps
  // until its own EndTask, after which steps go to the first task again.
  if (composingTasks.IsEmpty()) ThrowGameError("actor: a step added with no task being composed");
  return *composingTasks[composingTasks.Count() - 1];
}

Handle<Task> ActiveObject::AddToComposing(Handle<Task> step) {
  Composing().steps.Append(step);
  OnTaskAdded(step);
  return step;
}

Handle<Task> ActiveObject::BeginTask() {
  Handle<Task> task = MakeStepTask(Handle<ActiveObject>::FromIndexCounted(selfIndex));
  composingTasks.Append(task);
  OnTaskAdded(task);
  return task;
}

Handle<Task> ActiveObject::AddStep() {
  // Called only for its check, so that the refusal comes before a step task is made.
  Composing();
  return AddToComposing(MakeStepTask(Handle<ActiveObject>::FromIndexCounted(selfIndex)));
}

Handle<Task> ActiveObject::AddStepTo(Handle<MapObject> target) {
  Composing();
  return AddToComposing(MakeTargetTask(Handle<ActiveObject>::FromIndexCounted(selfIndex), std::move(target)));
}

Handle<Task> ActiveObject::AddActionStep(Handle<MapObject> target, const String& action) {
  Composing();
  return AddToComposing(
      MakeTargetActionTask(Handle<ActiveObject>::FromIndexCounted(selfIndex), std::move(target), action));
}

Handle<Task> ActiveObject::AddTimedStep(const String& action, float seconds) {
  Composing();
  return AddToComposing(MakeTimedActionTask(Handle<ActiveObject>::FromIndexCounted(selfIndex), action, seconds, 1));
}

void ActiveObject::EndTask() {
  Composing();
  // The finished task goes to the end of runningTasks, even when another task is still being
  // composed; it does not become a step of that one.
  const Handle<Task> task = composingTasks.PopBack();
  runningTasks.Append(task);
  OnTaskAdded(task);
}

void ActiveObject::StartTask(Handle<Task> task, float /*delay*/) {
  // Must come before the Clear, which empties the list this reads.
  ForgetWalks(runningTasks);
  runningTasks.Clear();
  chainDone = 0;
  const Handle<ActiveObject> self = Handle<ActiveObject>::FromIndexCounted(selfIndex);
  task->owner = self;
  for (const Handle<Task>& step : task->steps) step->owner = self;
  // A task without steps is its own last step, so the handshake is bound to the task itself.
  Task& last = task->steps.IsEmpty() ? *task : *task->steps[task->steps.Count() - 1];
  // The hold begins only when the last step starts, so the earlier steps are removed normally as
  // they finish. If the last step walks, the hold is already set when it sets out.
  last.onChainStart = MethodCallback::Bind(selfIndex, &ActiveObject::HoldAtChainEnd);
  last.onChainEnd = MethodCallback::Bind(selfIndex, &ActiveObject::MarkChainDone);
  runningTasks.Append(std::move(task));
}

void ActiveObject::QueueTask(Handle<Task> task) {
  if (!task || task->steps.IsEmpty()) ThrowGameError("actor: a task without steps cannot be queued");
  const Handle<ActiveObject> self = Handle<ActiveObject>::FromIndexCounted(selfIndex);
  for (const Handle<Task>& step : task->steps) step->owner = self;
  // With a single step both callbacks sit on that step. A walking first step sends the started
  // notification twice, as its walk and its action each call onChainStart.
  task->steps[0]->onChainStart = MethodCallback::Bind(selfIndex, &ActiveObject::NotifyQueuedTaskStarted);
  task->steps[task->steps.Count() - 1]->onChainEnd =
      MethodCallback::Bind(selfIndex, &ActiveObject::NotifyQueuedTaskFinished);
  runningTasks.Append(std::move(task));
}

void ActiveObject::ClearRunningTasks() {
  LevelMap* map = CurrentLevel().map;
  while (!runningTasks.IsEmpty()) {
    if (map) map->RemoveTask(runningTasks[0]);
    runningTasks.RemoveAt(0);
  }
  // Without this, a hold left by the dropped job step would keep the first finished step of the
  // next task from being removed.
  hold = 0;
}

namespace {

// The timed steps of `task` (itself when it is one) that have not ended, first to last.
void CollectUnendedWork(const Handle<Task>& task, Array<Handle<Task>>& out) {
  // A task with steps is never collected itself, only its leaves are.
  if (!task->steps.IsEmpty()) {
    for (const Handle<Task>& step : task->steps) CollectUnendedWork(step, out);
    return;
  }
  if (task->walking || task->duration <= 0.0f) return;
  // A held step that has already finished has elapsed equal to duration, so it is passed over and
  // its finish callback is not run again.
  if (!task->actionStarted || task->elapsed < task->duration) out.Append(task);
}

}  // namespace

Array<Handle<MapObject>> ActiveObject::EndWorkAtOnce(const Array<Handle<MapObject>>& withdrawn) {
  Array<Handle<Task>> unended;  // gathered first: the callbacks may change the running tasks
  for (const Handle<Task>& task : runningTasks) CollectUnendedWork(task, unended);
  Array<Handle<MapObject>> ended;
  for (const Handle<Task>& held : unended) {
    Task& step = *held;
    const Handle<MapObject> object = step.target ? step.target : step.currentTarget;
    // Only steps not yet begun are spared; one already under way ends even when its object is
    // withdrawn.
    if (!step.actionStarted && object && withdrawn.IndexOf(object) >= 0) continue;
    if (!step.actionStarted) {
      step.actionStarted = 1;
      AtTheEnd([&] { step.Call(step.onStart); });
    }
    // Set before the callbacks so that they see the work complete: a step of 5 seconds stopped at
    // 2 reports 5. It also keeps a later call from collecting the step again.
    step.elapsed = step.duration;
    AtTheEnd([&] { step.Call(step.onProgress); });
    AtTheEnd([&] { step.Call(step.onFinish); });
    if (object && ended.IndexOf(object) < 0) ended.Append(object);
  }
  return ended;
}

// ---- Notifications.

void ActiveObject::NotifyStepStarted(Handle<Task> step) { OnStepStarted(std::move(step)); }
void ActiveObject::NotifyStepFinished(Handle<Task> step) { OnStepFinished(std::move(step)); }
void ActiveObject::NotifyQueuedTaskStarted(Handle<Task> step) { OnQueuedTaskStarted(std::move(step)); }
void ActiveObject::NotifyQueuedTaskFinished(Handle<Task> step) { OnQueuedTaskFinished(std::move(step)); }
void ActiveObject::HoldAtChainEnd(Handle<Task>) { hold = 1; }
void ActiveObject::MarkChainDone(Handle<Task>) { chainDone = 1; }

// Act calls this before it restores the saved animation, so the set rewound is the one the action
// played. A held step finishes again on every update, and its enter point stays taken during that
// time.
void ActiveObject::OnStepFinished(Handle<Task> step) {
  if (currentAnimation) currentAnimation->Reset();
  if (hold || !step || !step->target || step->enterPointIndex < 0) return;
  step->target->enterPointTaken.At(step->enterPointIndex) = 0;
}

// ---- The screen.

void ActiveObject::DetachFromScreen(Handle<GameScreen>) {
  // A removed actor walks no more: its steps leave the level map's walking list too.
  ForgetWalks(runningTasks);
  // Comes last because it empties the list that ForgetWalks has to read.
  ReleaseReferences();
}

void ActiveObject::ReleaseReferences() {
  currentStep = nullptr;
  runningTasks.Clear();
  composingTasks.Clear();
}

void ActiveObject::Draw(QuadBatcher& batcher) {
  if (currentAnimation) currentAnimation->Draw(batcher, {x, y}, this);
}

// ---- Measures.

float ActiveObject::PathLength(const Array<PathWaypoint>& path) const {
  if (path.IsEmpty()) return 0.0f;
  const Point hotSpot = GetHotSpotOffset();
  // From a hot spot at (0, 0), a route through (3, 4) and (3, 10) measures 5 + 6 = 11.
  Point from{x + hotSpot.x, y + hotSpot.y};
  float length = 0.0f;
  for (const PathWaypoint& w : path) {
    const Point to{static_cast<float>(w.x), static_cast<float>(w.y)};
    length += SqrtF((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y));
    from = to;
  }
  return length;
}

int32_t ActiveObject::DirectionOf(Point move, int32_t previous) {
  // A zero or non-finite move gives no usable angle, so the old heading stays.
  if (!std::isfinite(move.x) || !std::isfinite(move.y) || SqrtF(move.x * move.x + move.y * move.y) == 0.0f) {
    return previous;
  }
  return DirectionOfAngle(AngleBetween(move, {0.0f, -1.0f}), previous);
}

int32_t ActiveObject::DirectionOfAngle(float radians, int32_t previous) {
  const float eighths = radians * 8.0f / kTwoPi;
  if (!(eighths >= 0.0f && eighths <= 8.0f)) return previous;  // no angle of a move (NaN among them)
  const float whole = FloorF(eighths);
  // An angle of 1.0 gives about 1.27 eighths and direction 1; 5.9 gives about 7.51, which rounds
  // up to 8 and wraps to 0, straight up.
  int32_t d = static_cast<int32_t>(eighths - whole > 0.5f ? CeilF(eighths) : whole);
  if (d == 8) d = 0;
  return d >= 0 && d < 8 ? d : previous;
}

// ---- The update.

bool ActiveObject::IsCurrentLeaf(const Handle<Task>& leaf) const {
  // Follows the same first-child path as Update, so it turns false when a callback drops, replaces
  // or reorders the tasks above the leaf.
  if (runningTasks.IsEmpty()) return false;
  const Task* task = runningTasks[0].Get();
  while (!task->steps.IsEmpty()) task = task->steps[0].Get();
  return task == leaf.Get();
}

void ActiveObject::Update(float dt) {
  if (!runningTasks.IsEmpty()) {
    // The step: the first leaf of the first task, held (with its parent) while callbacks run.
    Handle<Task> parent;
    Handle<Task> leaf = runningTasks[0];
    // A task whose last step was removed has become a leaf itself, so the next update runs it like
    // a step, and Act then takes it out of runningTasks.
    while (!leaf->steps.IsEmpty()) {
      parent = leaf;
      leaf = parent->steps[0];
    }
    currentStep = leaf;
    bool running = true;
    if (!leaf->started) {
      leaf->started = 1;
      if (leaf->walking) {
        // The route is planned before the start callbacks run, so they can already read it.
        leaf->PlanPath();
        if (LevelMap* map = CurrentLevel().map) map->walkingTasks.Append(leaf);
        leaf->Call(leaf->onStart);
        leaf->Call(leaf->onChainStart);
        NotifyStepStarted(leaf);
        running = IsCurrentLeaf(leaf);
      }
    }
    // Two separate tests, not an else: Walk clears the walking flag on arrival, so the action can
    // start in the same update.
    if (running && leaf->walking) Walk(*leaf, dt);
    if (running && !leaf->walking) Act(leaf, parent, dt);
  }
  if (currentAnimation) {
    // A factor of 1.2 plays the set at 1.8 times dt, while any factor up to 1 leaves it at plain
    // dt.
    currentAnimation->Advance(direction, workSpeedFactor > 1.0f ? dt * workSpeedFactor * 1.5f : dt);
  }
}

void ActiveObject::Walk(Task& leaf, float dt) {
  // With an empty route the walking flag stays set, so the step waits in place and its action does
  // not start.
  if (!leaf.path.IsEmpty()) {
    const int32_t kind = leaf.path[0].kind;
    // The factor is read once, from the first waypoint, and holds for the whole update even if
    // several waypoints are passed. At speed 175, dt 0.02 and factor 1 the step is 3.5 pixels.
    float step = walkSpeed * dt * (kind >= 0 && kind < kCellKindCount ? CellKindTable[kind].speedFactor : 1.0f);
    LevelMap* map = CurrentLevel().map;
    const IntPoint offset = HotSpotOffset(*this);
    while (step > 0.0f) {
      const PathWaypoint w = leaf.path[0];
      Point move{static_cast<float>(w.x) - x, static_cast<float>(w.y) - y};
      float distance = SqrtF(move.x * move.x + move.y * move.y);
      // Link ids from kReverseLinkOffset up mean the same spline followed from its end; a negative
      // id means a straight walk.
      const bool backwards = w.linkId >= kReverseLinkOffset;
      const int32_t code = backwards ? w.linkId - kReverseLinkOffset : w.linkId;
      const bool onSpline = code >= 0 && map && code < map->splines.Count();
      if (onSpline) {
        splineCode = w.linkId;
        splineWaypoint = w;
        spline = map->splines.At(code);
        const float total = spline->TotalLength();
        // On a spline the distance left is measured along the curve, not straight to the waypoint.
        distance = std::max(0.0f, total - splineDistance);
        splineDistance += step;
        // On a curve of 100 with 30 covered, a step of 5 looks up the point at 35 going forward
        // and at 65 going backwards.
        const Point p = spline->PointAtDistance(backwards ? total - splineDistance : splineDistance);
        // Subtracting the offset puts the actor's hot spot, not its x and y, on the curve.
        move = {p.x - static_cast<float>(offset.x) - x, p.y - static_cast<float>(offset.y) - y};
      }
      if (step >= distance) {
        // Arrived: on to the next waypoint with what is left of the step.
        x = static_cast<float>(w.x);
        y = static_cast<float>(w.y);
        step -= distance;
        leaf.path.RemoveAt(0);
        // The next link must start from zero, and clearing the spline brings the draw layer back
        // to 0 below.
        splineDistance = 0.0f;
        spline = nullptr;
        splineCode = -1;
        if (leaf.path.IsEmpty()) {
          if (const Handle<OrientedAnimation>* idle = animations.Find(idleAnimationName)) currentAnimation = *idle;
          leaf.walking = 0;
          break;
        }
        continue;
      }
      direction = DirectionOf(move, direction);
      if (!onSpline) {
        // Distance is greater than step here, and step is above zero, so this cannot divide by
        // zero.
        move.x *= step / distance;
        move.y *= step / distance;
      }
      x += move.x;
      y += move.y;
      if (const Handle<OrientedAnimation>* set = animations.Find(leaf.action)) {
        currentAnimation = *set;
      } else if (const Handle<OrientedAnimation>* walk = animations.Find(walkAnimationName)) {
        currentAnimation = *walk;
      }
      break;
    }
  }
  const ::MetadataNative::Spline* record = spline ? spline->BoundRecord() : nullptr;
  layer = record ? record->Layer : 0;
}

void ActiveObject::Act(const Handle<Task>& leaf, const Handle<Task>& parent, float dt) {
  Task& step = *leaf;
  if (!step.actionStarted) {
    step.actionStarted = 1;
    // A facing outside the eight directions (bad template data) keeps the direction.
    if (step.facing >= 0 && step.facing < OrientedAnimation::kDirectionCount) direction = step.facing;
    if (!step.action.IsEmpty()) {
      // Saved even if the action has no set of its own, because the end of the step restores it
      // whenever an action is named.
      step.savedAnimation = currentAnimation;
      if (const Handle<OrientedAnimation>* set = animations.Find(step.action)) currentAnimation = *set;
      if (currentAnimation) currentAnimation->direction = direction;
    }
    step.Call(step.onStart);
    step.Call(step.onChainStart);
    NotifyStepStarted(leaf);
    // A start callback may have dropped the task; its timer must then not run or send finish
    // callbacks.
    if (!IsCurrentLeaf(leaf)) return;
  }
  step.elapsed += workSpeedFactor * dt;
  if (step.elapsed < step.duration) {
    step.Call(step.onProgress);
    return;
  }
  // Cuts off the overshoot, so the last progress call sees exactly the duration; for a held step
  // it also keeps the timer from growing. A step of zero duration starts and ends in one update.
  step.elapsed = step.duration;
  // Each call is guarded separately, so a full table in one does not keep the later ones from
  // running.
  AtTheEnd([&] { step.Call(step.onProgress); });
  AtTheEnd([&] { step.Call(step.onFinish); });
  AtTheEnd([&] { step.Call(step.onChainEnd); });
  AtTheEnd([&] { NotifyStepFinished(leaf); });
  if (!step.action.IsEmpty()) currentAnimation = step.savedAnimation;
  // Read after the callbacks, so one that sets or clears the hold decides whether this step stays.
  if (hold) return;
  currentStep = nullptr;
  // The callbacks may have emptied the actor's tasks: the step goes only from where it still is.
  Array<Handle<Task>>& holder = parent ? parent->steps : runningTasks;
  if (const int32_t at = holder.IndexOf(leaf); at >= 0) holder.RemoveAt(at);
  if (LevelMap* map = CurrentLevel().map) map->RemoveTask(leaf);
}

}  // namespace Game
