/*
 * Stands in for a sheep on the map and runs the catch. OrderWork reserves a pen and orders the
 * job; the callbacks then run in turn: OnWalkStarted holds the sheep, OnWorkFinished hides it, and
 * OnCarried pens it and counts the goal. The plant field with the pen's occupied flag is the
 * reservation, which CancelWork and WithdrawCatch undo and OnCarried hands to the sheep.
 */
#include "game/objects/sheep_map_object.h"

#include <utility>

#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/actors/worker_home.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"
#include "game/objects/work_order.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"
#include "runtime/random.h"

namespace Game {

namespace {

// With no progress callback the bar stays where OnWorkStarted puts it.
constexpr WorkPlan<SheepMapObject> kCatch{.speedUp = 0,
                                          .onProgress = nullptr,
                                          .onWalkStart = &SheepMapObject::OnWalkStarted,
                                          .extend = &SheepMapObject::AddCarry};

}  // namespace

void SheepMapObject::Init() {
  objectInfo = SheetRow(ObjectKind::Sheep);
  infoKey = String("sheep info");
  objectTemplate = GetOrCreateEditor<SheepMapObjectEditor>("Objects\\sheep_map_object");
  interactive = 0;
}

// ---- The screen.

void SheepMapObject::DetachFromScreen(Handle<GameScreen> screen) {
  MapObject::DetachFromScreen(screen);
  owner = nullptr;
}

void SheepMapObject::ReleaseReferences() {
  MapObject::ReleaseReferences();
  owner = nullptr;
  plant = nullptr;
  goalItem = nullptr;
}

void SheepMapObject::Update(float dt) {
  // Read before the base update, so that a change of the flag in there does not decide the goal
  // check below.
  const bool wasInteractive = interactive != 0;
  MapObject::Update(dt);
  if (owner) {
    x = owner->x;
    y = owner->y;
    width = owner->width;
    height = owner->height;
  }
  if (wasInteractive && goalItem && goalItem->PrerequisitesCompleted() && goalItem->completed) {
    interactive = acceptsInput = highlightsOnHover = 0;
  }
}

// ---- The catch.

Handle<SheepPlant> SheepMapObject::ChoosePlant() const {
  GameScreen* screen = CurrentLevel().screen;
  if (!screen) return {};
  // A pen of the feeder's order first, -1 pairing with -1 as every order with its equal.
  const bool ordered = owner && owner->feeder;
  const int32_t order = ordered ? PlacementOrder(*owner->feeder) : -1;
  Handle<SheepPlant> fallback;
  for (const Handle<GameObject>& object : screen->objects) {
    Handle<SheepPlant> pen = Handle<SheepPlant>::DynamicCast(object);
    if (!pen || !pen->CanTake()) continue;
    if (ordered && PlacementOrder(*pen) == order) return pen;
    // Only the first free pen is kept, while the loop runs on in search of one with the matching
    // order.
    if (!fallback) fallback = std::move(pen);
  }
  return fallback;
}

void SheepMapObject::OrderWork() {
  Handle<SheepPlant> pen = ChoosePlant();
  if (!pen) {
    // Every pen is full: nothing is paid, and the click says no.
    if (noIcon) noIcon->Show(0.0f);
    PlaySoundAt(*this, "wrongclick");
    return;
  }
  // Set before the order is placed, because AddCarry reads plant when it extends the job; the pen
  // is marked occupied only once the order went through, so a refusal has no mark to undo.
  plant = std::move(pen);
  if (!OrderStandardWork(*this, kCatch)) {
    plant = nullptr;
    return;
  }
  plant->occupied = 1;
}

void SheepMapObject::AddCarry(int32_t worker, Task& /*walk*/, Task& chain) {
  // One sheep needs one carry, so the other workers' chains get no step from here.
  if (worker != 0 || !plant) return;
  const Handle<Task> carry = MakeCarryTask({}, plant);
  carry->onFinish = MethodCallback::Bind(selfIndex, &SheepMapObject::OnCarried);
  chain.steps.Append(carry);
}

void SheepMapObject::ReleasePlant() {
  if (plant) plant->occupied = 0;
  plant = nullptr;
}

void SheepMapObject::CancelWork() {
  const bool ordered = workProgress >= 0.0f;
  MapObject::CancelWork();
  // Goes on only if the base call really ended the job, seen in workProgress going from zero or
  // more to below zero; otherwise the reservation and the feed timer stay as they are.
  if (!ordered || workProgress >= 0.0f) return;
  ReleasePlant();
  if (owner) owner->RestoreFeedTimer();
}

void SheepMapObject::WithdrawCatch() {
  LevelServices* level = CurrentLevel().services;
  if (GlobalTaskManager* tasks = level ? level->WorkerTasks() : nullptr) {
    if (tasks->CancelTasksFor(Handle<MapObject>::FromIndexCounted(selfIndex))) ReturnToIdle();
  }
  ReleasePlant();
  workProgress = -1.0f;
  interactive = acceptsInput = highlightsOnHover = 0;
  goalItem = nullptr;
  hasGoal = 0;
}

bool SheepMapObject::WorkerComing() const {
  LevelServices* level = CurrentLevel().services;
  const Handle<GameObject> home = level ? level->MainBuilding() : Handle<GameObject>();
  const auto* residents = dynamic_cast<const WorkerHome*>(home.Get());
  if (!residents) return false;
  for (const Handle<Worker>& worker : residents->Residents()) {
    const Task* step = worker ? worker->LiveStep() : nullptr;
    // Compares the step's target with this very object, so a worker busy elsewhere, or already on
    // the carry to the pen, does not count.
    if (step && step->target.Get() == this) return true;
  }
  return false;
}

void SheepMapObject::OnWalkStarted(Handle<Task> /*step*/) {
  if (owner) owner->HoldAtFeeder();
}

void SheepMapObject::OnWorkStarted(Handle<Task> /*step*/) {
  interactive = acceptsInput = highlightsOnHover = 0;
  workProgress = kCatchingProgress;
}

void SheepMapObject::OnWorkFinished(Handle<Task> /*step*/) {
  PlaySoundAt(*this, "farm_sheep");
  workProgress = -1.0f;
  if (owner) owner->Caught();
}

void SheepMapObject::OnCarried(Handle<Task> step) {
  Handle<SheepPlant> pen = Handle<SheepPlant>::DynamicCast(step ? step->target : Handle<MapObject>());
  if (owner && pen) owner->Pen(pen);
  // Cleared without touching occupied: through ReleasePlant a later withdrawal would free a pen
  // with a sheep in it.
  if (pen && pen == plant) plant = nullptr;  // the sheep holds the pen now
  if (goalItem) goalItem->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  hasGoal = 0;
  goalItem = nullptr;
}

}  // namespace Game
