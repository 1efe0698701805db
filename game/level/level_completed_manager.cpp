/*
 * Runs the scene that follows a won level as a small state machine driven by a stage number and a
 * timer. Start does the one-time work: it closes the tutorial and HUD parts, swaps the sound, sets
 * stage 0 and sends workers to the level's zones. Update then moves from gathering to title to
 * dialog, launching fireworks until the last. The steps reach the level through Level::Played and
 * the screen through gGame, and skip their work on either when it is empty.
 */
#include "game/level/level_completed_manager.h"

#include <cmath>
#include <utility>

#include "game/actors/building_view.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/actors/map_points.h"
#include "game/actors/task.h"
#include "game/actors/worker_home.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_type.h"
#include "game/effects/firework.h"
#include "game/level/hud_services.h"
#include "game/level/level.h"
#include "game/level/tutorial_services.h"
#include "game/templates/game_object_editor.h"
#include "presentation/game_sound.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/random.h"

namespace Game {

namespace {

constexpr const char* kMusic = "data\\music\\Music_Level_Completed.ogg";
constexpr const char* kJingle = "game_finished";

bool IsHouse(const MapObject& object) {
  return IsOfType(object, TypeId::HouseEditor);
}

// A building's door: its placement's point (its truncated position without one), plus its lot's
// point when it stands on one (a house's placement counts from its lot's), plus its template's
// first enter point.
IntPoint DoorOf(const MapObject& building) {
  // For example, a house placed at (30, 40) on a lot at (500, 300) with the enter point (10, 60)
  // has its door at (540, 400).
  IntPoint at = building.placement ? IntPoint{building.placement->X, building.placement->Y}
                                   : IntPoint{SaturateToInt32(building.x), SaturateToInt32(building.y)};
  const auto* view = dynamic_cast<const BuildingView*>(&building);
  const Handle<MapObject> lot = view ? view->BuildingPlace() : Handle<MapObject>();
  if (building.placement && lot && lot->placement) {
    at = {AddClamped(at.x, lot->placement->X), AddClamped(at.y, lot->placement->Y)};
  }
  if (!building.objectTemplate || building.objectTemplate->enterPoints.IsEmpty()) return at;
  const OrientedPoint& door = building.objectTemplate->enterPoints[0];
  return {AddClamped(at.x, door.x), AddClamped(at.y, door.y)};
}

}  // namespace

void LevelCompletedManager::Start() {
  if (started) return;
  // Set before the work below, so a call of Start made from within one of these steps returns at
  // once.
  started = true;
  EndPlay();
  StartSound();
  stage = 0;
  stageTimer = 0.0f;
  CheerWorkers();
}

void LevelCompletedManager::EndPlay() {
  Level* level = Level::Played();
  if (!level) return;
  if (const Handle<GameObject> tutorial = level->tutorial) {
    if (auto* gate = dynamic_cast<TutorialServices*>(tutorial.Get()); gate && gate->IsItemShown()) gate->Stop();
    level->RemoveObject(tutorial);
    level->tutorial = nullptr;
  }
  if (HudServices* hud = level->Hud()) {
    hud->StopBonusBar();
    // Nothing more is bought on a won level: the shop closes with its bubble and bar.
    if (hud->ShopOpen()) hud->HideShop();
  }
  // The field is emptied before the call, so code run by OnMouseLeave finds no hovered object.
  if (const Handle<GameObject> hovered = std::exchange(level->hoveredObject, nullptr)) hovered->OnMouseLeave();
}

void LevelCompletedManager::StartSound() {
  AmbientSoundManager* ambient = gGame ? gGame->ambientSound.Get() : nullptr;
  if (!ambient) return;
  // Stopping comes first; done later it would also cut off the jingle and the music started below.
  ambient->StopAll();
  try {
    ambient->music = GetMusic(String(kMusic));
  } catch (const GameError& error) {
    kqLog("sound", "%s; the level ends without music", error.what());
    // Left null on a failed load, which the check before PlayMusic relies on.
    ambient->music = nullptr;
  }
  if (ResourceRef<SoundInstance> jingle = GetSound(String(kJingle))->Play(false)) {
    ambient->trackedSounds.Append(std::move(jingle));
  }
  if (ambient->music) ambient->music->PlayMusic();  // looping, at the stored music volume
  ambient->UpdateObjectSounds(false);
}

void LevelCompletedManager::Update(float dt) {
  // The timer is tested before dt is added, so a stage changes in the update after the one that
  // brought the timer to 2 s, and at most one stage changes per update.
  if (stage == 0 && stageTimer >= kStageTime) {
    stage = 1;
    stageTimer = 0.0f;
    ShowLabel();
  } else if (stage == 1 && stageTimer >= kStageTime) {
    if (label && label->shown) label->shown = false;  // it fades out
    stage = 2;
    stageTimer = 0.0f;
    OpenDialog();
  }
  stageTimer += dt;
  if (stage == 2) return;
  // True when this step passed a multiple of the period: with steps of 0.016 s the timer at 0.096
  // leaves 0.096, too much, and at 0.112 leaves 0.012, so one is launched. A step longer than the
  // period still launches just one.
  if (static_cast<double>(dt) >= std::fmod(static_cast<double>(stageTimer), static_cast<double>(kFireworkPeriod))) {
    LaunchFirework();
  }
}

void LevelCompletedManager::LaunchFirework() {
  // The draws in this order: region, delay, x, y.
  const Region& region = kRegions[RandomInt(0, 5)];
  const float delay = RandomFloat(0.0f, kFireworkDelayMax);
  const int32_t x = static_cast<int32_t>(RandomFloat(region.left, region.right));
  const int32_t y = static_cast<int32_t>(RandomFloat(region.top, region.bottom));
  Firework::Create({x, y}, delay);
}

// Works in three passes: over the level's objects for houses and zones, over the main building's
// residents, then over the gathered workers to queue the jobs. `budget` counts the workers that
// may still join.
void LevelCompletedManager::CheerWorkers() {
  Level* level = Level::Played();
  if (!level) return;
  Array<Handle<Worker>> cheering;
  Array<Handle<LevelCompletedWorkerZone>> zones;
  int32_t budget = kNewWorkers;

  // Index and Count are read anew each time round, so the loop stays valid if AddObject below
  // lengthens this list.
  for (int32_t i = 0; i < level->objects.Count(); ++i) {
    const Handle<MapObject> object = Handle<MapObject>::DynamicCast(level->objects[i]);
    if (!object) continue;
    if (IsHouse(*object)) {
      const auto* view = dynamic_cast<const BuildingView*>(object.Get());
      // A spent budget skips the house but does not end the loop, since zones may still follow in
      // the list.
      if ((view && view->IsBroken()) || budget <= 0) continue;
      Handle<Worker> worker = Worker::Create();
      const IntPoint door = DoorOf(*object);
      const Point hotSpot = worker->GetHotSpotOffset();
      // Puts the worker's hot spot, not its corner, on the door: door (540, 400) and offset (20,
      // 60) give the position (520, 340).
      worker->SetPosition({static_cast<float>(door.x) - hotSpot.x, static_cast<float>(door.y) - hotSpot.y});
      worker->outside = 1;  // out at the door, seen
      if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(worker);
      cheering.Append(std::move(worker));
      --budget;
    } else if (Handle<LevelCompletedWorkerZone> zone = Handle<LevelCompletedWorkerZone>::DynamicCast(object)) {
      zones.Append(std::move(zone));
    }
  }

  // The residents of the main building make up the rest; a level without one has none to give.
  budget += kCheeringWorkers - kNewWorkers;
  // With one unbroken house the budget is now 4 - 1 + 4 = 7, so up to seven residents join.
  if (const auto* home = dynamic_cast<const WorkerHome*>(level->mainBuilding.Get())) {
    for (const Handle<Worker>& resident : home->Residents()) {
      if (budget <= 0) break;
      cheering.Append(resident);
      --budget;
    }
  }

  GlobalTaskManager* queue = level->workerTasks.Get();
  for (const Handle<Worker>& worker : cheering) {
    if (zones.IsEmpty() || !queue) break;
    // The job does not name `worker`, which serves only to choose the zone; the tasks are made
    // with an empty first argument.
    Handle<GlobalTask> job = GlobalTask::Create();
    const Handle<LevelCompletedWorkerZone> zone = FindNearestZone(*worker, zones);
    if (!zone) break;  // the first worker that reaches none ends the sharing out
    job->object = zone;
    job->workersWanted = 1;
    job->startSteps.Append(MakeTargetTask({}, zone));
    Handle<Task> cheer = MakeStepTask({});
    cheer->steps.Append(MakeTimedActionTaskFromText({}, RandomInt(0, 1) == 0 ? "happy1" : "happy2", kCheerTime));
    job->followUpTasks.Append(std::move(cheer));
    queue->QueueTask(std::move(job));
    // The claimed zone leaves the list so that the next worker cannot choose it; the loop stops
    // right after the removal, which shifts the indices.
    for (int32_t i = 0; i < zones.Count(); ++i) {
      if (zones[i].Get() == zone.Get()) {
        zones.RemoveAt(i);
        break;
      }
    }
  }
}

Handle<LevelCompletedWorkerZone> LevelCompletedManager::FindNearestZone(
    Worker& worker, const Array<Handle<LevelCompletedWorkerZone>>& zones) {
  LevelMap* map = CurrentLevel().map;
  if (!map) return {};
  // Negative means no route found yet, because 0 is a valid length for a worker already there.
  float best = -1.0f;
  Handle<LevelCompletedWorkerZone> nearest;
  Array<PathWaypoint> route;
  for (const Handle<LevelCompletedWorkerZone>& zone : zones) {
    IntPoint target{};
    if (!zone->GatheringPoint(target)) {
      kqLog("level", "worker zone at (%d, %d) has no enter point in its template; no worker goes there",
            SaturateToInt32(zone->x), SaturateToInt32(zone->y));
      continue;
    }
    route.Clear();
    if (!map->FindRoute(worker, {target.x, target.y}, route, false)) continue;
    const float length = worker.PathLength(route);
    if (best < 0.0f || length < best) {
      best = length;
      nearest = zone;
    }
  }
  return nearest;
}

void LevelCompletedManager::ShowLabel() {
  label = LevelCompletedLabel::Create();
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(label);
  label->shown = true;
}

void LevelCompletedManager::OpenDialog() {
  dialog = LevelCompletedDialog::Create();
  // `dialog` is set before this, so whoever looks for the star slots through the manager finds
  // them once the dialog is on the screen.
  if (gGame && gGame->currentScreen) gGame->currentScreen->AddObject(dialog);
  dialog->Show();
}

}  // namespace Game
