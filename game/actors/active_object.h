#pragma once
// Game::ActiveObject: the base of every object on a level that walks and works (people, the
// druid's bear, sheep, the yeti). It owns the actor's tasks (game/actors/task.h) and runs them one
// step at a time, each update:
//
// - the step is the first leaf of the first running task; a new one starts (a walking step plans
//   its route and joins the level map's walking list, which re-plans it on every refresh);
// - walking: walkSpeed x dt x the speed factor of the cell kind at the next waypoint, passing as
//   many waypoints as the length reaches and carrying the remainder; a waypoint reached along a
//   spline link is followed point by point along the spline's curve, at the spline's draw layer;
//   the actor turns to the nearest of eight directions on every partial move (an exact half turns
//   the lower way) and keeps its heading when it stops or cannot tell a direction;
// - the action: the step's facing and animation set, then its timer (workSpeedFactor x dt) up to
//   its duration; the animation then plays 1.5 x workSpeedFactor as fast when the factor is above 1;
// - callbacks: a start calls onStart, onChainStart, then OnStepStarted (twice for a walking step:
//   setting out and the action); a finish calls onProgress, onFinish, onChainEnd, then
//   OnStepFinished, and takes the step away unless the actor holds (a job's last step stays and
//   finishes again every update until the job releases the actor).
//
// Callbacks may empty the actor's tasks (a cancelled job idles its worker): the update holds the
// step and its parent while they run and takes the step away only if it is still there.
//
// Tasks come three ways: composed here (BeginTask, the Add* steps, EndTask), handed over by a job
// (StartTask, with the hold handshake), or queued (QueueTask, with queued-task notifications).
// Refused (GameError): QueueTask of a task without steps (nothing changes), adding steps or
// ending with nothing being composed.
//
// Main thread only.

#include <cstdint>

#include "game/actors/oriented_animation.h"
#include "game/actors/task.h"
#include "game/app/game_object.h"
#include "game/effects/spline.h"
#include "presentation/map_grid.h"
#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

class MapObject;

class ActiveObject : public GameObject {
 public:
  ActiveObject() = default;
  ~ActiveObject() override = default;

  void DetachFromScreen(Handle<GameScreen> screen) override;
  void ReleaseReferences() override;
  void Update(float dt) override;
  void Draw(QuadBatcher& batcher) override;

  // The actor's own slots.
  virtual void OnTaskAdded(Handle<Task> /*task*/) {}
  virtual void DropCarried() {}
  // Replaces the running tasks by `task`, with the hold handshake on its last step (the delay is
  // the people's business).
  virtual void StartTask(Handle<Task> task, float delay);
  // Appends `task` with the queued-task notifications on its first and last step.
  virtual void QueueTask(Handle<Task> task);
  virtual void OnQueuedTaskStarted(Handle<Task> /*task*/) {}
  virtual void OnStepStarted(Handle<Task> /*step*/) {}
  // Rewinds the current animation set and, unless the actor holds, frees the step's enter point.
  virtual void OnStepFinished(Handle<Task> step);
  virtual void OnQueuedTaskFinished(Handle<Task> /*task*/) {}
  // True while the walker works and may not be counted on (people override it; false here). A
  // spline kept for this walker (a ferry carrying it) joins the reachable cells only while false.
  virtual bool IsBusy() const { return false; }

  // Composing: a new step task (BeginTask), steps appended to the last task being composed, and
  // that task moved to the running ones (EndTask).
  Handle<Task> BeginTask();
  Handle<Task> AddStep();
  Handle<Task> AddStepTo(Handle<MapObject> target);
  Handle<Task> AddActionStep(Handle<MapObject> target, const String& action);
  Handle<Task> AddTimedStep(const String& action, float seconds);
  void EndTask();

  // Drops every running task (off the level map's walking list too) without finish callbacks, and
  // the hold.
  void ClearRunningTasks();
  // The work an actor leaves when it is let go in the middle of it (its home pulled down): each
  // timed step still in the running tasks (a cast, a dig) ends at once, first to last, as the
  // update would have ended it: the start callback of a step not yet begun, then progress and finish
  // with the elapsed time at the duration. The actor's own notifications are not sent. A step not
  // yet begun on one of `withdrawn` (a job still filed, which is withdrawn instead) stays as it is.
  // The objects whose work was ended, once each; the running tasks themselves stay.
  Array<Handle<MapObject>> EndWorkAtOnce(const Array<Handle<MapObject>>& withdrawn);
  // The current step, or null once the running tasks were dropped (a cancelled job, idling).
  Task* LiveStep() const { return runningTasks.IsEmpty() ? nullptr : currentStep.Get(); }

  // The notifications the callbacks and the update send.
  void NotifyStepStarted(Handle<Task> step);
  void NotifyStepFinished(Handle<Task> step);
  void NotifyQueuedTaskStarted(Handle<Task> step);
  void NotifyQueuedTaskFinished(Handle<Task> step);
  // The chain callbacks of StartTask.
  void HoldAtChainEnd(Handle<Task> step);
  void MarkChainDone(Handle<Task> step);

  // The length of a route from the actor's hot spot: to its first waypoint, then between waypoints;
  // 0 for an empty route.
  float PathLength(const Array<PathWaypoint>& path) const;

  // The direction (0..7, clockwise from straight up) of a move, rounded to the nearest eighth, an
  // exact half down; `previous` when the move has no length or no direction can be told.
  static int32_t DirectionOf(Point move, int32_t previous);
  // The same for an angle in radians clockwise from straight up (what DirectionOf measures).
  static int32_t DirectionOfAngle(float radians, int32_t previous);

  // Fields, in order.
  Array<Handle<Task>> runningTasks{};    // [0] runs
  Array<Handle<Task>> composingTasks{};  // between BeginTask and EndTask
  Handle<OrientedAnimation> currentAnimation{};
  PathWaypoint splineWaypoint{0, 0, 1, -1};  // the waypoint the followed spline leads to
  StringMap<Handle<OrientedAnimation>> animations{};  // the actor's sets by action name
  Handle<Spline> spline{};                   // the spline link followed; empty when walking straight
  int32_t splineCode = -1;                   // splineWaypoint's link id while a spline is followed
  Handle<Task> currentStep{};
  int32_t direction = 4;
  float walkSpeed = 175.0f;  // pixels per second
  float splineDistance{};    // covered along `spline`
  float workSpeedFactor = 1.0f;
  String idleAnimationName{};  // the set shown when a walk ends
  String walkAnimationName{};  // the set shown walking a step whose action has none
  uint8_t chainDone = 1;       // 0 while a task handed over by StartTask runs
  uint8_t hold{};              // finished steps stay (a job's last step until the job releases it)

 private:
  // The last task being composed; GameError when there is none.
  Task& Composing();
  Handle<Task> AddToComposing(Handle<Task> step);
  // Whether `leaf` is still the step the update would run.
  bool IsCurrentLeaf(const Handle<Task>& leaf) const;
  // Walks the leaf's route (step 4 of the update).
  void Walk(Task& leaf, float dt);
  // Runs the leaf's action phase (step 5 of the update); `parent` holds the leaf, or is empty when
  // the running tasks do.
  void Act(const Handle<Task>& leaf, const Handle<Task>& parent, float dt);
};

}  // namespace Game
