/*
 * Turns a described job into entries for the level's job queue, and holds the small helpers that
 * work callbacks share. OrderStandardWork calls Begin first, which makes every check, pays and
 * fills the Order; then MakeUnit once for each wanted worker; then Queue. The Order keeps a plain
 * pointer to the caller's Shape, so the Shape must outlive it. An object's workProgress ties the
 * two halves together: Begin sets and tests it, and ReportProgress moves it on.
 */
#include "game/actors/work_plan.h"

#include <span>
#include <utility>

#include "game/actors/building_view.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/oriented_animation.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/log.h"

namespace Game {

namespace {

const char* NameOf(const MapObject& object) {
  return object.objectTemplate ? object.objectTemplate->name.CStr() : "an object without a template";
}

// A row the object cannot be worked without: logged, and the object is of no use from now on. A
// plan that takes the row as it stands refuses only a missing one, quietly.
bool RefuseRow(MapObject& object, const ObjectInfo* row, bool sheetRowOnly) {
  // In this mode a missing row changes nothing on the object, so a later press is judged afresh.
  if (!sheetRowOnly) return row == nullptr;
  if (row && row->fromSheet) return false;
  kqLogError("jobs", "%s has no row of the objects sheet, so its work cannot be ordered", NameOf(object));
  object.usable = 0;
  object.SendWorkers();
  return true;
}

}  // namespace

namespace work_order_detail {

bool Begin(MapObject& object, const Shape& shape, Order& order) {
  // Progress of 0 or 0.4 refuses the order; a negative value or exactly 1 lets it through.
  if (object.workProgress >= 0.0f && object.workProgress != 1.0f) return false;  // under way
  LevelServices* level = CurrentLevel().services;
  const bool druids = shape.queue == WorkQueue::Druids;
  GlobalTaskManager* queue = level ? (druids ? level->DruidTasks() : level->WorkerTasks()) : nullptr;
  if (!queue) return false;
  if (RefuseRow(object, shape.row, shape.sheetRowOnly != 0)) return false;
  const ObjectInfo& row = *shape.row;

  // For TimeCost the value is a factor: 0.5 with a row time of 8 gives 4 seconds. For a cast it is
  // replaced below.
  float seconds = shape.duration.value;
  switch (shape.duration.kind) {
    case WorkDuration::Kind::TimeCost: seconds *= row.Time(shape.cost); break;
    case WorkDuration::Kind::Seconds: break;
    case WorkDuration::Kind::Cast: {
      const std::optional<float> cast = CastSeconds();
      if (!cast) {
        kqLog("jobs", "the cast on %s cannot be timed: the level's first druid hut has no druid with a \"cast\" set; "
                      "the order is refused", NameOf(object));
        object.enoughPeople = 0;  // no druid can do it: the refusal says so
        object.SendWorkers();
        return false;
      }
      seconds = *cast;
      break;
    }
  }

  // Every refusal lies above this point, so a refused order has paid nothing. Setting progress to
  // 0 makes the test at the top refuse a second press while the job still waits in the queue.
  object.ResetPanels();
  object.workProgress = 0.0f;
  level->PayCost(&row, shape.cost, level->MainBuilding());

  order.object = Handle<MapObject>::FromIndexCounted(object.selfIndex);
  // Stays empty on a level without a main building; MakeUnit then leaves out the carry home.
  order.home = Handle<MapObject>::DynamicCast(level->MainBuilding());
  order.queue = queue;
  order.shape = &shape;
  order.seconds = seconds;
  order.job = GlobalTask::Create();
  GlobalTask& job = *order.job;
  job.object = order.object;
  job.druidJob = druids ? 1 : 0;
  job.workersWanted = row.People(shape.cost);
  job.KeepPaidCost(row, shape.cost);
  return true;
}

// Each call appends one walk and one chain, so equal indexes in the job's two arrays belong to the
// same worker. The steps get an empty owner because no worker is chosen yet.
Unit MakeUnit(const Order& order) {
  const Shape& shape = *order.shape;
  Unit unit;
  unit.walk = shape.walk == WorkWalk::Carry ? MakeCarryTask2({}, order.object) : MakeTargetTask({}, order.object);
  if (shape.enterPoint >= 0) unit.walk->enterPointIndex = shape.enterPoint;
  unit.chain = MakeStepTask({});
  unit.action = MakeTimedActionTask({}, String(shape.action), order.seconds, shape.speedUp);
  // The factory gives a timed action no target. Worker::WorkSound reads currentTarget to choose
  // the sound of an "action" step, for example the berry one at a bush.
  unit.action->target = order.object;
  unit.action->currentTarget = order.object;
  unit.chain->steps.Append(unit.action);
  if (shape.after == WorkAfter::CarryHome && order.home) unit.after = MakeCarryTask2({}, order.home);
  if (shape.after == WorkAfter::BackToObject) unit.after = MakeTargetTask({}, order.object);
  if (unit.after) unit.chain->steps.Append(unit.after);
  order.job->startSteps.Append(unit.walk);
  order.job->followUpTasks.Append(unit.chain);
  return unit;
}

// Runs after the caller's loop, so callbacks and extra steps are in place before the queue gets
// the job.
void Queue(const Order& order) { order.queue->QueueTask(order.job); }

}  // namespace work_order_detail

std::optional<float> CastSeconds() {
  LevelServices* level = CurrentLevel().services;
  if (!level) return {};
  const std::span<const Handle<MapObject>> huts = level->DruidHuts();
  if (huts.empty()) return {};
  const auto* hut = dynamic_cast<const BuildingView*>(huts.front().Get());
  const Handle<Human> druid = hut ? hut->HutDruid() : Handle<Human>();
  if (!druid) return {};
  return OneRunSeconds(*druid, "cast");
}

// Twelve frames at 0.05 seconds each give 0.6. Only entries[0] is measured, whichever way the
// actor faces.
std::optional<float> OneRunSeconds(const ActiveObject& actor, const char* set) {
  const Handle<OrientedAnimation>* players = actor.animations.Find(set);
  if (!players || !*players) return {};
  const Handle<Animation>& player = (*players)->entries[0];
  const SpriteAnimation* picture = player ? player->spriteAnimation.Get() : nullptr;
  if (!picture) return {};
  return static_cast<float>(picture->FrameCount()) * player->frameTime;
}

// ---- Pieces of the callbacks.

void StopTakingClicks(MapObject& object) { object.interactive = object.acceptsInput = object.highlightsOnHover = 0; }

// A step 3 seconds into 12 stores 0.25. Once 1 or -1 is stored, Begin accepts a new order.
float ReportProgress(MapObject& object, const Task& step) { return object.workProgress = StepFraction(step); }

void AddExperience(std::string_view key) {
  if (gGame && gGame->experience) gGame->experience->AddExperience(key);
}

// The sound played here is not added to the tracked ones, so it does not hold back a later finish
// sound.
bool PlayFinishSound(const GameObject& at, const char* name) {
  if (!AmbientSoundManager::TrackedSoundsDone()) return false;
  return PlaySoundAt(at, name);
}

bool PlaySoundAt(const GameObject& at, const char* name) {
  const SecondRef<SoundEffect> sound = GetSound(name);
  if (!sound) return false;
  sound->PlayAt({at.x, at.y}, false);
  return true;
}

// True means the sound was found, even when PlayAt returned no instance to track.
bool PlayTrackedSoundAt(const GameObject& at, const char* name) {
  const SecondRef<SoundEffect> sound = GetSound(name);
  if (!sound) return false;
  ResourceRef<SoundInstance> instance = sound->PlayAt({at.x, at.y}, false);
  if (gGame && gGame->ambientSound && instance) gGame->ambientSound->trackedSounds.Append(std::move(instance));
  return true;
}

// For frame 5 the previous one must be 4; a jump from 3 to 5 does not count, nor does a wrap from
// the last frame to 0.
bool ReachedFrame(const Animation& animation, int32_t frame) {
  return animation.currentFrame == frame && animation.previousFrame == frame - 1;
}

// The variant is stored before the refresh so that the map marks the new cells; with no map, only
// the variant changes.
void SetBlockedCells(GameObject& object, uint32_t variant) {
  object.variant = variant;
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
}

}  // namespace Game
