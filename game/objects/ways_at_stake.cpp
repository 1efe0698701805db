/*
 * Remembers the jobs and walkers that a change of blocked cells could strand, then puts them to
 * the changed map. On fills both lists in one pass over the screen; SparedOn later gives up at the
 * first one without a way. The lists hold handles and no routes, so On has to run before the
 * change and SparedOn after the map's refresh.
 */
#include "game/objects/ways_at_stake.h"

#include "game/actors/druid.h"
#include "game/actors/level_map.h"
#include "game/actors/map_points.h"
#include "game/actors/worker.h"
#include "game/app/game_screen.h"
#include "game/templates/object_editor.h"

namespace Game {

namespace {

bool HasEnterPoint(const GameObject& object) {
  return object.objectTemplate && !object.objectTemplate->enterPoints.IsEmpty();
}

// Whether the walker has a route to the first enter point of `home`; a home without one (or none)
// asks for nothing.
bool HasWayTo(LevelMap& map, Human& walker, const Handle<MapObject>& home) {
  if (!home || !HasEnterPoint(*home)) return true;
  // Only whether a route exists matters here; the waypoints are thrown away.
  Array<PathWaypoint> route;
  return map.FindRoute(walker, PlacedPoint(*home, home->objectTemplate->enterPoints[0]), route, false);
}

}  // namespace

WaysAtStake WaysAtStake::On(const GameScreen& screen) {
  WaysAtStake stake;
  for (const Handle<GameObject>& object : screen.objects) {
    if (const Handle<Human> human = Handle<Human>::DynamicCast(object)) {
      const bool unit = dynamic_cast<const Worker*>(human.Get()) || dynamic_cast<const Druid*>(human.Get());
      if (unit && (human->IsBusy() || human->chainDone == 0)) stake.walkers.Append(human);
    } else if (const Handle<MapObject> job = Handle<MapObject>::DynamicCast(object)) {
      // The exact 0 leaves out a job at 0.3, already under way, and one at -1, the mark
      // WheatField::OnRestored sets.
      if (job->workProgress == 0.0f && HasEnterPoint(*job)) stake.jobs.Append(job);
    }
  }
  return stake;
}

bool WaysAtStake::SparedOn(LevelMap& map) const {
  for (const Handle<MapObject>& job : jobs) {
    if (!map.ReachesEnterPoint(*job)) return false;
  }
  const Handle<MapObject> mainBuilding = Human::LevelMainBuilding();
  for (const Handle<Human>& walker : walkers) {
    const Druid* druid = dynamic_cast<const Druid*>(walker.Get());
    if (!HasWayTo(map, *walker, druid ? druid->Home() : mainBuilding)) return false;
  }
  return true;
}

}  // namespace Game
