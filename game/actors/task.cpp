/*
 * Creates the steps an actor carries out and plans the walk to a step's target. The Make functions
 * each create a blank Task and run one Init method on it, which decides whether the step has a
 * target, an action or a duration. PlanPath then works from the owner and target: it picks an
 * enter point, marks it taken on the target, and leaves a path of walker positions. It can also
 * change the walker's place on a spline and ask ferries to board, so planning affects more than
 * the task itself.
 */
#include "game/actors/task.h"

#include <utility>

#include "game/actors/active_object.h"
#include "game/actors/ferry_link.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/map_points.h"
#include "game/app/object_type.h"
#include "game/app/level_services.h"
#include "game/templates/object_editor.h"

namespace Game {

namespace {

// Targets at which any number of walkers may stand on one enter point.
bool SharesEnterPoints(const GameObject& target) {
  return IsOfType(target, TypeId::DruidHutEditor) || IsOfType(target, TypeId::SheepEndZoneEditor);
}

// Whether the spline is one of the ferry's two (found by their names; an empty name names none).
bool IsFerrySpline(LevelMap& map, const FerryLink& ferry, const Handle<Spline>& spline) {
  for (const String* name : {&ferry.ForwardSplineName(), &ferry.BackSplineName()}) {
    if (!name->IsEmpty() && map.FindSpline(*name) == spline) return true;
  }
  return false;
}

Handle<Task> NewTask() { return ::Create<Task>(); }

}  // namespace

// Elapsed 1.5 of a duration of 6 gives 0.25. A step without a duration gives -1 instead of
// dividing by zero, and the result is not capped at 1.
float StepFraction(const Task& step) { return step.duration > 0.0f ? step.elapsed / step.duration : -1.0f; }

bool IsSheep(const Handle<ActiveObject>& actor) { return actor && IsOfType(*actor, TypeId::SheepEditor); }

bool IsDruidHut(const MapObject* object) { return object && IsOfType(*object, TypeId::DruidHutEditor); }

// ---- Construction.

void Task::InitStep(Handle<ActiveObject> forOwner) { owner = std::move(forOwner); }

void Task::InitWithTarget(Handle<ActiveObject> forOwner, Handle<MapObject> to) {
  owner = std::move(forOwner);
  target = std::move(to);
  // Copied from the member, because the parameter has already been moved from.
  currentTarget = target;
  walking = 1;
}

void Task::InitWithTargetAction(Handle<ActiveObject> forOwner, Handle<MapObject> to, const String& actionName) {
  InitWithTarget(std::move(forOwner), std::move(to));
  action = actionName;
}

// Sets no target, so PlanPath returns at once for such a step.
void Task::InitTimedAction(Handle<ActiveObject> forOwner, const String& actionName, float seconds, uint8_t isWork) {
  owner = std::move(forOwner);
  action = actionName;
  duration = seconds;
  workStep = isWork;
}

void Task::Call(const MethodCallback& callback) {
  // The callee receives a handle to this very task, obtained from its selfIndex.
  if (callback.IsBound() && callback.Target() != 0) callback.Invoke(HandleView(selfIndex));
}

Handle<Task> MakeStepTask(Handle<ActiveObject> owner) {
  Handle<Task> task = NewTask();
  task->InitStep(std::move(owner));
  return task;
}

Handle<Task> MakeTargetTask(Handle<ActiveObject> owner, Handle<MapObject> target) {
  Handle<Task> task = NewTask();
  task->InitWithTarget(std::move(owner), std::move(target));
  return task;
}

Handle<Task> MakeTargetActionTask(Handle<ActiveObject> owner, Handle<MapObject> target, const String& action) {
  Handle<Task> task = NewTask();
  task->InitWithTargetAction(std::move(owner), std::move(target), action);
  return task;
}

Handle<Task> MakeCarryTask2(Handle<ActiveObject> owner, Handle<MapObject> target) {
  return MakeTargetActionTask(std::move(owner), std::move(target), "carry");
}

Handle<Task> MakeTimedActionTask(Handle<ActiveObject> owner, const String& action, float seconds, uint8_t workStep) {
  Handle<Task> task = NewTask();
  task->InitTimedAction(std::move(owner), action, seconds, workStep);
  return task;
}

Handle<Task> MakeTimedActionTaskFromText(Handle<ActiveObject> owner, const char* action, float seconds) {
  return MakeTimedActionTask(std::move(owner), String(action), seconds, 1);
}

Handle<Task> MakeCastTask(Handle<ActiveObject> owner, float seconds, uint8_t workStep) {
  return MakeTimedActionTask(std::move(owner), "cast", seconds, workStep);
}

// ---- Route planning.

void Task::PlanPath() {
  // Without a target the earlier path and facing stay as they are; past this point both are reset,
  // so a search that finds no route leaves facing at -1.
  if (!target) return;
  const LevelContext level = CurrentLevel();
  ActiveObject* walker = owner.Get();
  const IntPoint offset = walker ? HotSpotOffset(*walker) : IntPoint{};
  path.Clear();
  facing = -1;

  const Handle<GameObject> mainBuilding = level.services ? level.services->MainBuilding() : Handle<GameObject>();
  // The main building is treated differently twice: a route to it may use the nearest-cell
  // fallback, and its enter points are not marked as taken.
  const bool toMainBuilding = mainBuilding && mainBuilding == target;
  const ObjectEditor* t = target->objectTemplate;
  if (walker && level.map && t) {
    const auto routeTo = [&](int32_t i, Array<PathWaypoint>& route, bool nearestCell) {
      return level.map->FindRoute(*walker, PlacedPoint(*target, t->enterPoints.At(i)), route, nearestCell);
    };
    // -1 means no point has been chosen yet. Once one is, later plans keep it and skip the taken
    // check, which would otherwise reject the point this task marked itself.
    if (enterPointIndex == -1) {
      // The shortest route to a free enter point (the lower index on a tie); failing that, to any.
      Array<PathWaypoint> route;
      float best = 0.0f;
      bool held = false;
      // The second pass runs only if no free point had a route. With point 0 taken at length 120
      // and points 1 and 2 free at 200, the first pass settles on point 1, although point 0 is
      // nearer.
      for (int32_t pass = 0; pass < 2 && !held; ++pass) {
        for (int32_t i = 0; i < t->enterPoints.Count(); ++i) {
          if (pass == 0 && target->enterPointTaken.At(i)) continue;
          route.Clear();
          if (!routeTo(i, route, toMainBuilding)) continue;
          const float length = walker->PathLength(route);
          if (held && !(length < best)) continue;
          path = route;
          enterPointIndex = i;
          facing = t->enterPoints[i].orientation;
          best = length;
          held = true;
        }
      }
    } else {
      // Facing is set here whether or not a route is found. A sheep gets the nearest-cell fallback
      // only on this branch, not in the search above.
      routeTo(enterPointIndex, path, toMainBuilding || IsSheep(owner));
      facing = t->enterPoints.At(enterPointIndex).orientation;
    }
  }

  // Follows the choice above, so a search that found no route still has index -1 and marks
  // nothing.
  if (enterPointIndex >= 0 && !toMainBuilding && !SharesEnterPoints(*target)) {
    target->enterPointTaken.At(enterPointIndex) = 1;
  }

  // The route ran between hot spots; the path holds the walker's positions. The ferries whose
  // splines it crosses are noted here (each once) and asked at the end.
  const Array<Handle<GameObject>>* ferries = level.map ? &level.map->ferries : nullptr;
  Array<Handle<GameObject>> boarding;
  for (PathWaypoint& w : path) {
    // With a hot spot offset of (4, 30), a route point at (200, 100) becomes a walker position of
    // (196, 70).
    w.x = AddClamped(w.x, -offset.x);
    w.y = AddClamped(w.y, -offset.y);
    // Both directions of a link reduce to one spline index; grid steps stay negative and are
    // skipped below.
    const int32_t code = w.linkId >= kReverseLinkOffset ? w.linkId - kReverseLinkOffset : w.linkId;
    if (code < 0 || !ferries || ferries->IsEmpty() || code >= level.map->splines.Count()) continue;
    const Handle<Spline> crossed = level.map->splines.At(code);
    for (const Handle<GameObject>& ferry : *ferries) {
      // The cast is dereferenced unchecked, so the level map's ferries list must hold nothing but
      // FerryLink objects.
      if (boarding.IndexOf(ferry) < 0 && IsFerrySpline(*level.map, *dynamic_cast<FerryLink*>(ferry.Get()), crossed)) {
        boarding.Append(ferry);
      }
    }
  }

  // A walker on a spline link finishes it first, or turns round on it when the new route walks it
  // back.
  if (facing >= 0 && walker && walker->spline && !path.IsEmpty()) {
    const int32_t code = path[0].linkId;
    if (code < 0) {
      // Inserted after the loop that shifts the waypoints, so the stored spline waypoint goes in
      // without the hot spot correction.
      path.InsertAt(0, walker->splineWaypoint);
    } else if (code != walker->splineCode && level.map) {
      const int32_t index = code >= kReverseLinkOffset ? code - kReverseLinkOffset : code;
      // Distance is counted from the end the walker started at, so turning round mirrors it: 100
      // along a spline of 300 becomes 200. If the code is unchanged, the walker simply carries on.
      walker->splineDistance = level.map->splines.At(index)->TotalLength() - walker->splineDistance;
      walker->splineCode = code;
    }
  }

  // Boarding re-plans the level's walkers, this one among them: only once the path is complete.
  for (const Handle<GameObject>& ferry : boarding) dynamic_cast<FerryLink*>(ferry.Get())->TryBoard(owner);
}

}  // namespace Game
