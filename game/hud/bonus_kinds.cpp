/*
 * Puts a bonus's effect on the level when it starts and takes it off when it ends. Each Activate
 * runs the base's start first and then applies its effect to shared state: a level-wide factor,
 * the main building's residents, or the level timer and its panel. Deactivate undoes that, except
 * that the extra worker's departure is only requested there and carried out by a later Update,
 * once a resident is free. CreateBonusOfKind is the single place that maps a kind to its class.
 */
#include "game/hud/bonus_kinds.h"

#include "game/actors/global_task.h"
#include "game/actors/worker.h"
#include "game/app/level_services.h"
#include "game/buildings/main_building.h"
#include "game/hud/time_panel.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"

namespace Game {

namespace {

MainBuilding* LevelMainBuilding() {
  Level* level = BonusLevel();
  return level ? dynamic_cast<MainBuilding*>(level->mainBuilding.Get()) : nullptr;
}

}  // namespace

// ---- The four factors.

FactorBonus::FactorBonus(BonusKind bonusKind, const char* iconName, const char* tipKey, Factor held)
    : factor(held) {
  kind = bonusKind;
  Setup(BonusSettingsOf(bonusKind), iconName, tipKey);
}

void FactorBonus::Activate(Handle<GameObject> source) {
  Bonus::Activate(std::move(source));
  *factor.global = value * factor.scale;
  PlayUnlessWon(factor.sound);
}

void FactorBonus::Deactivate() {
  Bonus::Deactivate();
  // The factor is overwritten at each start and not recomputed here. If a bonus of value 1.5
  // starts and then one of value 2, the factor stays at 2 x scale whichever ends first, and
  // returns to normal with the last.
  if (!OtherOfKindActive()) *factor.global = factor.normal;
}

// Here the scale is the normal speed, so Value acts as a multiplier: 1.5 gives one and a half
// times the normal walk. The other factors have scale 1 and take Value as it is.
SpeedBonus::SpeedBonus()
    : FactorBonus(BonusKind::MoveSpeed, "speed", "speed bonus info",
                  {&LevelWalkSpeed, kNormalWalkSpeed, kNormalWalkSpeed, "bonus_speed_up"}) {}

WorkSpeedBonus::WorkSpeedBonus()
    : FactorBonus(BonusKind::WorkSpeed, "work", "work speed bonus info", {&LevelWorkSpeed, 1.0f, 1.0f, "bonus_build_up"}) {}

ResourcesGenerationSpeedBonus::ResourcesGenerationSpeedBonus()
    : FactorBonus(BonusKind::ResourcesGenerationSpeed, "house", "resources generation speed bonus info",
                  {&LevelResourceGenerationSpeed, 1.0f, 1.0f, "bonus_making"}) {}

ResourcesX2Bonus::ResourcesX2Bonus()
    : FactorBonus(BonusKind::ResourcesX2, "x2", "resources x2 bonus info", {&LevelResourceGain, 1.0f, 1.0f, "bonus_res2x"}) {}

// ---- The extra worker.

ExtraWorkerBonus::ExtraWorkerBonus() {
  kind = BonusKind::ExtraWorker;
  Setup(BonusSettingsOf(kind), "skarnd", "extra worker bonus info");
  removalPending = false;
}

void ExtraWorkerBonus::Activate(Handle<GameObject> source) {
  Bonus::Activate(std::move(source));
  if (MainBuilding* home = LevelMainBuilding()) {
    Handle<Worker> worker = Worker::Create();
    home->PlaceAtDoor(*worker);
    BonusLevel()->AddObject(worker);
    // Moved in last, because the handle is empty afterwards and the door and the level both need
    // the worker first.
    home->residents.Append(std::move(worker));
  }
  removalPending = false;
  PlayUnlessWon("bonus_new_worker");
}

void ExtraWorkerBonus::Deactivate() {
  Bonus::Deactivate();
  // Without a main building the bonus added nobody, so nobody leaves.
  removalPending = LevelMainBuilding() != nullptr;
}

void ExtraWorkerBonus::Update(float dt) {
  Bonus::Update(dt);
  if (!removalPending) return;
  // A start during the wait would clear removalPending and add another worker while the earlier
  // one had still to leave, so the button stays disabled until the removal is settled.
  button->Enabled = 0;
  MainBuilding* home = LevelMainBuilding();
  if (!home) {
    removalPending = false;
    button->Enabled = ready ? 1 : 0;
    return;
  }
  Array<Handle<Worker>>& residents = home->residents;
  int32_t leaving = -1;
  for (int32_t i = 0; i < residents.Count() && leaving < 0; ++i) {
    // An empty handle is passed over, and the loop stops at the first free resident.
    if (residents[i] && !residents[i]->IsBusy()) leaving = i;
  }
  if (leaving < 0) return;  // everybody works: the removal waits for a free worker

  // The jobs that will want more workers than remain would never be staffed.
  const int32_t remaining = residents.Count() - 1;
  // A job is judged by its full crew, those still wanted plus those already assigned. With 4
  // residents 3 remain, so a job wanting 3 more beside 1 assigned needs 4 and is cancelled, while
  // one wanting 2 beside 1 can still be staffed.
  if (GlobalTaskManager* jobs = BonusLevel()->WorkerTasks()) {
    // Collected first and cancelled afterwards, since the loops walk the job lists themselves and
    // a cancellation may change them.
    Array<Handle<MapObject>> cancelled;
    for (const Array<Handle<GlobalTask>>* list : {&jobs->queue, &jobs->inProgress}) {
      for (const Handle<GlobalTask>& job : *list) {
        if (job && job->object && job->workersWanted + job->workersAssigned > remaining) cancelled.Append(job->object);
      }
    }
    for (const Handle<MapObject>& object : cancelled) object->CancelWork();
  }
  residents.RemoveAt(leaving);
  removalPending = false;
  button->Enabled = ready ? 1 : 0;
}

// ---- The freeze.

FreezeTimeBonus::FreezeTimeBonus() {
  kind = BonusKind::FreezeTime;
  Setup(BonusSettingsOf(kind), "time", "freeze time bonus info");
}

TimePanel* FreezeTimeBonus::Panel() {
  Level* level = BonusLevel();
  HudServices* hud = level ? level->Hud() : nullptr;
  GoalsPanel* goals = hud ? hud->Goals() : nullptr;
  return goals ? dynamic_cast<TimePanel*>(goals->timePanel.Get()) : nullptr;
}

void FreezeTimeBonus::Activate(Handle<GameObject> source) {
  Bonus::Activate(std::move(source));
  if (Level* level = BonusLevel()) level->timerRunning = false;
  if (TimePanel* panel = Panel()) panel->frozen = true;
}

void FreezeTimeBonus::Update(float dt) {
  Bonus::Update(dt);
  if (!active) return;
  // The product is the time left in seconds: a drain time of 10 at a load of 0.15 gives 1.5, where
  // the ice starts to break.
  if (button->DrainTime * button->Load <= kBreakLead) {
    if (TimePanel* panel = Panel()) panel->frozen = false;
  }
}

void FreezeTimeBonus::Deactivate() {
  // Takes the place of Bonus::Deactivate, which would end the run with its stop sound.
  EndRun(false);
  if (Level* level = BonusLevel()) level->timerRunning = true;
}

// ---- Making them.

Handle<Bonus> CreateBonusOfKind(BonusKind kind) {
  switch (kind) {
    case BonusKind::MoveSpeed: return SpeedBonus::Create();
    case BonusKind::WorkSpeed: return WorkSpeedBonus::Create();
    case BonusKind::ResourcesGenerationSpeed: return ResourcesGenerationSpeedBonus::Create();
    case BonusKind::ResourcesX2: return ResourcesX2Bonus::Create();
    case BonusKind::ExtraWorker: return ExtraWorkerBonus::Create();
    case BonusKind::FreezeTime: return FreezeTimeBonus::Create();
    // The empty handle tells LevelBonuses to skip the entry.
    default: return {};
  }
}

}  // namespace Game
