#include "game/objects/sheep_spawn.h"

#include <iterator>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/level/level.h"
#include "game/objects/bridge.h"
#include "game/objects/sheep.h"
#include "game/objects/work_order.h"
#include "game/templates/object_editor.h"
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
  if (spawnTimer > 0.0f) {
    spawnTimer -= dt;
  } else {
    spawnTimer = DrawWait();
    if (objectTemplate && !objectTemplate->enterPoints.IsEmpty() && !stopped) Spawn();
  }
  if (PlacementOrder(*this) != 0 || earthquakes >= static_cast<int32_t>(std::size(kQuakeTimes))) return;
  const Level* level = Level::Played();
  if (level && level->levelTime > kQuakeTimes[earthquakes]) Shake();
}

void SheepSpawn::Spawn() {
  if (!Sheep::HasSettings()) {
    stopped = 1;
    kqLogError("objects", "the level's metadata has no \"Sheep\" record: no sheep come on this level");
    return;
  }
  GameScreen* screen = CurrentLevel().screen;
  if (!screen) return;
  try {
    const Handle<Sheep> sheep = Sheep::Create();
    const OrientedPoint& door = objectTemplate->enterPoints[0];
    sheep->Start({x + static_cast<float>(door.x), y + static_cast<float>(door.y)}, PlacementOrder(*this));
    screen->AddObject(sheep);
  } catch (const GameError& error) {
    stopped = 1;
    kqLogError("objects", "a sheep could not be made (%s): the spawn at (%d, %d) makes no more", error.what(),
               static_cast<int>(x), static_cast<int>(y));
  }
}

void SheepSpawn::Shake() {
  ++earthquakes;
  GameScreen* screen = CurrentLevel().screen;
  if (!screen) return;
  screen->StartEarthquake(RandomFloat(kShortestQuake, kLongestQuake));
  for (const Handle<GameObject>& object : screen->objects) {
    if (auto* fence = dynamic_cast<Bridge*>(object.Get()); fence && fence->IsFence()) {
      if (RandomInt(0, kFenceBreakOdds - 1) == 0) fence->Break();
    } else if (auto* sheep = dynamic_cast<Sheep*>(object.Get()); sheep && sheep->state == Sheep::kPenned) {
      sheep->jailBreakTimer = 0.0f;
    }
  }
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
}

}  // namespace Game
