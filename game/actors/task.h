#pragma once
// Game::Task: one unit of work of an actor (game/actors/active_object.h): walk to an object on
// the level, then spend some action time there with a named animation set, calling back into the
// object that ordered the work at the start, during and at the end. A job is a task whose `steps`
// run first to last; a task without steps is a step itself, and a job whose steps are all done
// runs once as a step of its own kind, which ends it.
//
// Four kinds, made by the factories below: a step for its owner alone (no target, no action time,
// so it ends on its first update), a step to a target, the same with an action, and a timed action
// (no target). Actions name the actor's animation set and the work done ("build", "axe", "pick",
// "carry", "cast", ...); a duration of -1 means no action time.
//
// PlanPath plans a step's route to an enter point of its target:
// - first planning: the shortest route to an enter point no other walker holds (the lower index on
//   a tie); when every one is held, the shortest of all; a target without enter points gives an
//   empty path (the step waits for a refresh);
// - re-planning keeps the chosen point (from the nearest reachable cell when the target is the main
//   building or the walker a sheep);
// - the chosen point is held for the walker (the target's `enterPointTaken`) until the step ends,
//   except at the main building, a druid hut or a sheep end zone, where any number may stand;
// - the route's points become positions of the walker (the route runs between hot spots);
// - a walker already on a spline link first finishes it, or turns round on it in place when the
//   new route walks the same spline back;
// - every ferry whose spline the route crosses is asked once to take the walker aboard, after the
//   path is complete (its boarding re-plans the level, which must not happen under the loop).
//
// Refused (GameError): an enter point or its `enterPointTaken` byte outside their arrays.
//
// Main thread only.

#include <cstdint>

#include "presentation/map_grid.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"
#include "runtime/method_callback.h"
#include "runtime/string.h"

namespace Game {

class ActiveObject;
class MapObject;
class OrientedAnimation;

class Task final : public BaseClass {
 public:
  Task() = default;
  ~Task() override = default;

  // The kinds' initialisations (the factories call one after construction).
  void InitStep(Handle<ActiveObject> forOwner);
  void InitWithTarget(Handle<ActiveObject> forOwner, Handle<MapObject> to);
  void InitWithTargetAction(Handle<ActiveObject> forOwner, Handle<MapObject> to, const String& actionName);
  void InitTimedAction(Handle<ActiveObject> forOwner, const String& actionName, float seconds, uint8_t isWork);

  // Plans the route to the target (see the header comment); nothing for a step without a target.
  void PlanPath();

  // Calls a callback with this task when it is bound.
  void Call(const MethodCallback& callback);

  // Fields, in order.
  Handle<OrientedAnimation> savedAnimation{};  // the set shown before the action, shown again after it
  uint8_t started{};
  uint8_t actionStarted{};
  uint8_t workStep{};  // a worker's work: sped up by the work-speed bonus, and it stays outside after it
  Array<Handle<Task>> steps{};
  Array<PathWaypoint> path{};  // the route still ahead, as positions of the walker; [0] is approached
  Handle<ActiveObject> owner{};
  Handle<MapObject> currentTarget{};
  Handle<MapObject> target{};
  int32_t enterPointIndex = -1;  // the target's enter point the route leads to; -1 until chosen
  int32_t facing = -1;           // the direction taken when the action begins; -1 for none
  String action{};
  float elapsed{};
  float duration = -1.0f;
  uint8_t walking{};
  MethodCallback onStart{};
  MethodCallback onProgress{};
  MethodCallback onFinish{};
  MethodCallback onChainStart{};
  MethodCallback onChainEnd{};
};

// The fraction of a step: elapsed / duration, or -1 when its duration is not above 0.
float StepFraction(const Task& step);

// True for a non-empty handle to a sheep (its template is the sheep's, type id 132).
bool IsSheep(const Handle<ActiveObject>& actor);
// True for a druid hut (its template is the hut's, type id 38); false for null.
bool IsDruidHut(const MapObject* object);

// The factories: a new task of one kind, counted.
Handle<Task> MakeStepTask(Handle<ActiveObject> owner);
Handle<Task> MakeTargetTask(Handle<ActiveObject> owner, Handle<MapObject> target);
Handle<Task> MakeTargetActionTask(Handle<ActiveObject> owner, Handle<MapObject> target, const String& action);
Handle<Task> MakeCarryTask2(Handle<ActiveObject> owner, Handle<MapObject> target);  // action "carry"
Handle<Task> MakeTimedActionTask(Handle<ActiveObject> owner, const String& action, float seconds, uint8_t workStep);
Handle<Task> MakeTimedActionTaskFromText(Handle<ActiveObject> owner, const char* action, float seconds);  // work step
Handle<Task> MakeCastTask(Handle<ActiveObject> owner, float seconds, uint8_t workStep);  // action "cast"
// The names the scripted objects use for two of them.
inline Handle<Task> MakeTargetTask2(Handle<ActiveObject> owner, Handle<MapObject> target) {
  return MakeTargetTask(std::move(owner), std::move(target));
}
inline Handle<Task> MakeCarryTask(Handle<ActiveObject> owner, Handle<MapObject> target) {
  return MakeCarryTask2(std::move(owner), std::move(target));
}

}  // namespace Game
