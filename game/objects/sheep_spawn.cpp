/*
 * Counts down to each new sheep, adds it to the screen and keeps a link to it in `herd`, which
 * caps how many are alive at once. The first update runs SetUp, which can set `stopped`; Spawn
 * sets it too when the settings or a sheep cannot be had, and nothing here clears it. The timer
 * keeps drawing waits while the spawn is stopped. Earthquakes are handled after spawning and do
 * not depend on it.
 */
#include "game/objects/sheep_spawn.h"

#include <iterator>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/actors/map_points.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/bridge.h"
#include "game/objects/sheep.h"
#include "game/objects/sheep_end_zone.h"
#include "game/objects/work_order.h"
#include "game/templates/object_editor.h"
#include "presentation/map_grid.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(SheepSpawnEditor, SheepSpawn);

namespace {

float DrawWait() { return static_cast<float>(RandomInt(SheepSpawn::kShortestWait, SheepSpawn::kLongestWait)); }

}  // namespace

void SheepSpawn::Init() {
  earthquakes = 0;
  spawnTimer = DrawWait();
}

void SheepSpawn::Update(float dt) {
  SheepMarker::Update(dt);
  // SetUp looks up the end zones among the screen's objects, so it waits for the first update
  // instead of running in the constructor.
  if (!setUp) SetUp();
  if (spawnTimer > 0.0f) {
    // The timer may end below zero, and the sheep comes one update later: 0.05 left and a step of
    // 0.1 give -0.05, then the next update draws a new wait and spawns. The overshoot is dropped.
    spawnTimer -= dt;
  } else {
    spawnTimer = DrawWait();
    if (objectTemplate && !objectTemplate->enterPoints.IsEmpty() && !stopped) Spawn();
  }
  // The count check also keeps the index into kQuakeTimes below in range once all three quakes are
  // done.
  if (PlacementOrder(*this) != 0 || earthquakes >= static_cast<int32_t>(std::size(kQuakeTimes))) return;
  const Level* level = Level::Played();
  if (level && level->levelTime > kQuakeTimes[earthquakes]) Shake();
}

// Needs a template with at least one enter point; Update checks both before it calls Spawn.
Point SheepSpawn::Door() const {
  const OrientedPoint& door = objectTemplate->enterPoints[0];
  return {x + static_cast<float>(door.x), y + static_cast<float>(door.y)};
}

void SheepSpawn::SetUp() {
  setUp = 1;
  const LevelContext level = CurrentLevel();
  if (!objectTemplate || objectTemplate->enterPoints.IsEmpty()) return;  // it makes none anyway
  if (!level.screen || !level.map || !level.map->grid) return;
  // The walk map alone, without what stands on it: a way that objects block may open in play.
  // A point off the map counts as unreachable (the level's set-up check has named it at load): the
  // route planning would take it for the nearest edge cell.
  const int32_t order = PlacementOrder(*this);
  const IntPoint from = PlacedPoint(*this, objectTemplate->enterPoints[0]);
  bool zoneOnMap = false, zoneOffMap = false;
  if (OnWalkMap(from)) {
    for (const Handle<SheepEndZone>& zone : SameOrder<SheepEndZone>(*level.screen, order)) {
      const ObjectEditor* kind = zone->objectTemplate;
      if (!kind || kind->enterPoints.IsEmpty()) continue;
      const IntPoint to = PlacedPoint(*zone, kind->enterPoints[0]);
      if (!OnWalkMap(to)) {
        zoneOffMap = true;
        continue;
      }
      zoneOnMap = true;
      Array<PathWaypoint> route;
      // One zone with a route is enough: the check ends here with `stopped` still 0.
      if (level.map->grid->SearchRoute(from, to, {}, &route, -1)) return;
    }
  }
  stopped = 1;
  // With one zone off the map and another on it but unreachable, both flags are set and the line
  // below is still logged. It is logged too when the order has no zone at all.
  if (!OnWalkMap(from) || (zoneOffMap && !zoneOnMap)) return;  // said at load
  kqLogError("objects", "the sheep spawn at (%d, %d) has no end zone of its order %d that a sheep could walk to: "
                        "it makes no sheep", static_cast<int>(x), static_cast<int>(y), static_cast<int>(order));
}

void SheepSpawn::Spawn() {
  if (!Sheep::HasSettings()) {
    stopped = 1;
    kqLogError("objects", "the level's metadata has no \"Sheep\" record: no sheep come on this level");
    return;
  }
  GameScreen* screen = CurrentLevel().screen;
  if (!screen) return;
  // Goes from the end down, so that RemoveAt does not shift an entry that has yet to be looked at.
  for (int32_t i = herd.Count() - 1; i >= 0; --i) {
    const Handle<Sheep> sheep = herd[i].Get();
    if (!sheep || sheep->removeRequested) herd.RemoveAt(i);
  }
  if (herd.Count() >= kMostAlive) {
    if (!toldFull) {
      kqLogError("objects", "the sheep spawn at (%d, %d) has %d sheep on the level: it makes no more until one leaves",
                 static_cast<int>(x), static_cast<int>(y), static_cast<int>(herd.Count()));
    }
    toldFull = 1;
    return;
  }
  try {
    const Handle<Sheep> sheep = Sheep::Create();
    sheep->Start(Door(), PlacementOrder(*this));
    screen->AddObject(sheep);
    herd.Append(ObjectLink<Sheep>(sheep.Get()));
  } catch (const GameError& error) {
    stopped = 1;
    kqLogError("objects", "a sheep could not be made (%s): the spawn at (%d, %d) makes no more", error.what(),
               static_cast<int>(x), static_cast<int>(y));
  }
}

void SheepSpawn::Shake() {
  // Counted before anything can return, so each quake time is used up once. If level time jumps
  // from 100 to 310 s, this update takes the 180 s quake and the next one the 300 s quake.
  ++earthquakes;
  GameScreen* screen = CurrentLevel().screen;
  if (!screen) return;
  screen->StartEarthquake(RandomFloat(kShortestQuake, kLongestQuake));
  for (const Handle<GameObject>& object : screen->objects) {
    if (auto* fence = dynamic_cast<Bridge*>(object.Get()); fence && fence->IsFence() && !fence->IsDecor()) {
      if (RandomInt(0, kFenceBreakOdds - 1) == 0) fence->Break();
    } else if (auto* sheep = dynamic_cast<Sheep*>(object.Get()); sheep && sheep->state == Sheep::kPenned) {
      sheep->jailBreakTimer = 0.0f;
    }
  }
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
}

}  // namespace Game
