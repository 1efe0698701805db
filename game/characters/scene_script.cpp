/*
 * Opens comics, tests the level clock and worker routes, and steps a teleport for scripted scenes.
 * Nothing is kept here between calls: the caller holds the teleport, its effect and the fade value
 * and passes them in at each step. A missing screen, level or main building gives false.
 */
#include "game/characters/scene_script.h"

#include <algorithm>
#include <cmath>

#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/characters/npc_dialog.h"
#include "game/effects/particles_object.h"
#include "game/level/level.h"
#include "game/templates/object_editor.h"
#include "runtime/array.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr int32_t kTeleportHold = 16;

}  // namespace

bool OpenSceneComic(const char* comic, MethodCallback closed) {
  GameScreen* screen = CurrentScreen();
  if (!screen) {
    kqLogError("characters", "the comic \"%s\" has no screen to open on", comic);
    return false;
  }
  Handle<NPCDialog> window;
  try {
    window = NPCDialog::CreateWithComic(String(comic));
  } catch (const TableFullError&) {
    // A full table goes on to the caller; the handler below would otherwise turn it into a mere
    // log line.
    throw;
  } catch (const GameError& error) {
    kqLogError("characters", "the comic \"%s\" cannot be shown: %s", comic, error.what());
    return false;
  }
  // Set before Show, since an unreadable comic closes at once and would find no callback.
  window->closedCallback = closed;
  screen->AddObject(window);
  window->Show();
  return true;
}

bool LevelTimePast(float seconds) {
  const Level* level = Level::Played();
  return level && level->levelTime > seconds;
}

bool WorkerReaches(const GameObject& object, float dx, float dy) {
  LevelMap* map = CurrentLevel().map;
  const Handle<MapObject> home = Human::LevelMainBuilding();
  const auto* residents = dynamic_cast<const WorkerHome*>(home.Get());
  if (!map || !residents) return false;
  const ObjectEditor* t = object.objectTemplate;
  const float hotX = t ? t->HotSpotX : 0.0f, hotY = t ? t->HotSpotY : 0.0f;
  // Each part is truncated before the sum: x 100.7, hot spot 0.5 of width 50 and dx -3.9 give 100
  // + 25 - 3 = 122, not 121.
  const MapGrid::Point target{static_cast<int32_t>(std::trunc(object.x)) + static_cast<int32_t>(hotX * object.width) +
                                  static_cast<int32_t>(dx),
                              static_cast<int32_t>(std::trunc(object.y)) + static_cast<int32_t>(hotY * object.height) +
                                  static_cast<int32_t>(dy)};
  for (const Handle<Worker>& worker : residents->Residents()) {
    if (!worker) continue;
    Array<PathWaypoint> route;
    if (map->FindRoute(*worker, target, route, false)) return true;
  }
  return false;
}

int32_t TeleportHoldFrame(const Animation& teleport) {
  const int32_t frames = teleport.spriteAnimation ? teleport.spriteAnimation->FrameCount() : 0;
  // Ten frames give 9; an empty picture gives -1, raised to 0.
  return std::max(0, std::min(kTeleportHold, frames - 1));
}

bool HoldTeleport(Animation& teleport, ParticlesObject& escape, float& fade, float dt) {
  // The picture is no longer updated once on the hold frame, so it cannot run past it while the
  // fade counts down.
  if (teleport.currentFrame != TeleportHoldFrame(teleport)) {
    teleport.Update(dt);
    return false;
  }
  fade = std::max(0.0f, fade - dt);
  escape.Start(0.0f);
  return fade <= 0.0f;
}

}  // namespace Game
