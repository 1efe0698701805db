#include "game/objects/work_order.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "game/actors/building_view.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/oriented_animation.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/buildings/building_object.h"
#include "game/effects/particles_object.h"
#include "game/level/goal_item.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr int32_t kShadowLayer = -2;

const char* NameOf(const MapObject& object) {
  return object.objectTemplate ? object.objectTemplate->name.CStr() : "an object without a template";
}

// A row the object cannot be worked without: logged, and the object is of no use from now on.
bool RefuseWithoutRow(MapObject& object, const ObjectInfo* row) {
  if (row && row->fromSheet) return false;
  kqLogError("jobs", "%s has no row of the objects sheet, so its work cannot be ordered", NameOf(object));
  object.usable = 0;
  object.SendWorkers();
  return true;
}

}  // namespace

namespace work_order_detail {

bool Begin(MapObject& object, const Shape& shape, Order& order) {
  if (object.workProgress >= 0.0f && object.workProgress != 1.0f) return false;  // under way
  LevelServices* level = CurrentLevel().services;
  const bool druids = shape.queue == WorkQueue::Druids;
  GlobalTaskManager* queue = level ? (druids ? level->DruidTasks() : level->WorkerTasks()) : nullptr;
  if (!queue) return false;
  if (RefuseWithoutRow(object, shape.row)) return false;
  const ObjectInfo& row = *shape.row;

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

  object.ResetPanels();
  object.workProgress = 0.0f;
  level->PayCost(&row, shape.cost, level->MainBuilding());

  order.object = Handle<MapObject>::FromIndexCounted(object.selfIndex);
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

Unit MakeUnit(const Order& order) {
  const Shape& shape = *order.shape;
  Unit unit;
  unit.walk = shape.walk == WorkWalk::Carry ? MakeCarryTask2({}, order.object) : MakeTargetTask({}, order.object);
  unit.chain = MakeStepTask({});
  unit.action = MakeTimedActionTask({}, String(shape.action), order.seconds, shape.speedUp);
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
  const Handle<OrientedAnimation>* cast = druid->animations.Find("cast");
  if (!cast || !*cast) return {};
  const Handle<Animation>& player = (*cast)->entries[0];
  const SpriteAnimation* picture = player ? player->spriteAnimation.Get() : nullptr;
  if (!picture) return {};
  return static_cast<float>(picture->FrameCount()) * player->frameTime;
}

// ---- Pieces of the callbacks.

void StopTakingClicks(MapObject& object) { Lock(object); }

float ReportProgress(MapObject& object, const Task& step) { return object.workProgress = StepFraction(step); }

void CountGoal(MapObject& object, Handle<GameObject> who) {
  if (object.goalItem) object.goalItem->AddProgress(1, std::move(who));
  object.goalItem = nullptr;
}

void AddExperience(const char* key) {
  if (gGame && gGame->experience) gGame->experience->AddExperience(key);
}

bool PlayFinishSound(const GameObject& at, const char* name) {
  if (gGame && gGame->ambientSound && !gGame->ambientSound->AreTrackedSoundsDone()) return false;
  const SecondRef<SoundEffect> sound = GetSound(name);
  if (!sound) return false;
  sound->PlayAt({at.x, at.y}, false);
  return true;
}

void SetBlockedCells(GameObject& object, uint32_t variant) {
  object.variant = variant;
  if (LevelMap* map = CurrentLevel().map) map->Refresh(true, false);
}

bool GoalOpen(const Handle<GoalItem>& goal) { return goal && goal->PrerequisitesCompleted() && !goal->IsCompleted(); }

const ObjectInfo* SheetRow(ObjectKind kind) {
  const std::string_view name = ObjectsInfo::RowName(kind);
  if (!gGame) ThrowGameError("the row \"%.*s\" is read while no game runs", static_cast<int>(name.size()), name.data());
  const ObjectInfo& row = gGame->objectsInfo[kind];
  if (!row.fromSheet) {
    ThrowGameError("the objects sheet has no row \"%.*s\"", static_cast<int>(name.size()), name.data());
  }
  return &row;
}

void ThrowUnknownVariant(const char* className, int32_t variant) {
  ThrowGameError("%s has no pictures for the template's variant %d", className, variant);
}

// ---- Conventions.

void Lock(MapObject& object) { object.interactive = object.acceptsInput = object.highlightsOnHover = 0; }

void Unlock(MapObject& object) { object.interactive = object.acceptsInput = object.highlightsOnHover = 1; }

int32_t PlacementOrder(const GameObject& object) { return object.placement ? object.placement->order : -1; }

void SetWorkIcon(MapObject& object, const char* picture) {
  object.loadIconSet = SharedPictures::Get({picture});  // never stepped: one for every object
  object.loadIcon = object.loadIconSet->pictures[0];
}

// ---- Drawing.

uint8_t FractionAlpha(float fraction) {
  if (!(fraction > 0.0f)) return 0;  // NaN too
  return static_cast<uint8_t>(std::min(fraction, 1.0f) * 255.0f);
}

uint8_t RemovalAlpha(float fade, float brightness) {
  const float gone = fade > 0.0f ? std::min(fade, 1.0f) : 0.0f;
  return FractionAlpha(std::sqrt(1.0f - gone) * std::min(brightness, 1.0f));
}

Point DrawPosition(const GameObject& object) {
  return object.placement ? Point{static_cast<float>(object.placement->X), static_cast<float>(object.placement->Y)}
                          : Point{object.x, object.y};
}

bool IsRedPass(const QuadBatcher& batcher) { return batcher.tint.g == 0 && batcher.tint.b == 0; }

// ---- Companions.

Handle<AnimationObject> MakeGroundShadow(const char* picture) {
  Handle<AnimationObject> shadow = ::Create<AnimationObject>(String(picture));
  shadow->layer = kShadowLayer;
  shadow->acceptsInput = shadow->highlightsOnHover = 0;
  return shadow;
}

void AttachCompanion(GameScreen* screen, const Handle<GameObject>& companion) {
  if (screen && companion) screen->AddObject(companion);
}

void DetachCompanion(GameScreen* screen, const Handle<GameObject>& companion) {
  if (screen && companion) screen->RemoveObject(companion);
}

void KeepWithOwner(ParticlesObject& effect, const GameObject& owner) {
  effect.anchorX = owner.x + owner.width * 0.5f;
  effect.anchorY = owner.y + owner.height * 0.5f;
  effect.SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(owner.selfIndex), 1.0f);
}

}  // namespace Game
