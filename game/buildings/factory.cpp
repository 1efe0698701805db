/*
 * Gives production buildings their shared life: setup from a FactoryKind, rewards for completion
 * and demolition, the answer to a press, and the collect order. A press goes through OrderWork to
 * OrderCollectAt, which pays, builds a chain of tasks for each worker and queues it; the tasks
 * then call back into the three hooks. The hooks and the order share workProgress, which in turn
 * decides whether a new collect is possible, how the working picture fades and whether boost
 * particles show. Init comes first, because the later steps read the kind and row it stores.
 */
#include "game/buildings/factory.h"

#include <algorithm>
#include <utility>

#include "engine/sound/sound_lib.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "runtime/color.h"
#include "runtime/method_callback.h"

namespace Game {

namespace {

constexpr Color kUnknownColour{191, 0, 0, 255};  // the dark red of the hints

LevelServices* TheLevel() { return CurrentLevel().services; }

// Does nothing while there is no game or no experience manager, so callers need no check of their
// own.
void AddExperience(const char* key) {
  if (gGame && gGame->experience) gGame->experience->AddExperience(key);
}

// An empty goal handle is skipped, so a level without this goal needs no special case.
void AddGoalProgress(const Handle<GoalItem>& goal, int32_t selfIndex) {
  if (goal) goal->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
}

}  // namespace

// ---- Construction.

void Factory::Init(const FactoryKind& values, Handle<Metadata::BuildingFields> layout) {
  // Only the address is kept, so the record must outlive the factory. It is set first because
  // FolderPicture reads the image folder through it further down.
  kind = &values;
  FoodFactoryEditor* buildingTemplate = GetOrCreateEditor<FoodFactoryEditor>(String(values.templateName));
  objectTemplate = buildingTemplate;
  placement = GetOrCreateEditor<GameObjectEditor>(String(values.placementName));
  if (placement) placement->objectTemplate = buildingTemplate;
  // The building's common part ran in the base's constructor.
  if (gGame) objectInfo = &gGame->objectsInfo[values.row];
  infoKey = String(values.infoKey);
  SetFields(std::move(layout));
  snowCover = FolderPicture("snow");
  brokenSnowCover = FolderPicture("snow_broken");
  decorations = FolderPicture("decoration");
  // Without a goals panel the handle stays empty, and OnDemolished then adds no progress. The
  // build goal, by contrast, is looked up when the building is completed.
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) destroyGoal = goals->GoalOfKind(values.destroyGoal);
}

Handle<Animation> Factory::FolderPicture(const char* name) const {
  return Animation::Make(String::Concat(kind ? kind->imageFolder : "", name));
}

void Factory::PlayInto(const ResourceRef<SoundEffect>& sound, ResourceRef<SoundInstance>& slot) {
  // An empty sound leaves the slot untouched, including an instance kept there earlier.
  if (sound) slot = sound->PlayAt({x, y}, false);
}

void Factory::PlayWorkSound(float stepSeconds) {
  // With a row time of 12 and a generation factor of 1.5 the step lasts 8 seconds, and 12 > 8
  // picks the short sound. At factor 1 the two are equal and the full sound plays.
  if (objectInfo && objectInfo->timeCollectCost > stepSeconds) {
    PlayInto(shortWorkSound, shortWorkSoundInstance);
  } else {
    PlayInto(workSound, workSoundInstance);
  }
}

void Factory::StopLoop(ResourceRef<SoundInstance>& slot) {
  if (slot && slot->sound) sndStop(slot->sound);
  slot = nullptr;
}

void Factory::FadeWorkBlend(float dt) {
  // A waiting order has progress 0 and does not count as working, so the blend starts to rise only
  // with the first real progress.
  const bool working = workProgress > 0.0f && !finishing;
  // At 3 a second a full fade takes a third of a second. The last 0.3 seconds of a step take a
  // full blend from 1 to about 0.1, and the rest fades once the step is over.
  workBlend = std::clamp(workBlend + (working ? kBlendRate : -kBlendRate) * dt, 0.0f, 1.0f);
}

Point Factory::ClipOrigin(float lotRise) const {
  // Where the building's own picture is drawn: its placement plus its lot's, as the level snapped
  // it, on whole pixels, so that the pictures stay on the building.
  Point at{static_cast<float>(SaturateToInt32(x)), static_cast<float>(SaturateToInt32(y))};
  if (LotRecord()) at.y -= lotRise;
  return at;
}

Point Factory::ClipOffset(const Handle<Metadata::Clip>& clip) {
  const MetadataNative::IntPoint& offset = clip->record->Animation.Offset;
  return {static_cast<float>(offset.x), static_cast<float>(offset.y)};
}

GoalTargetFacts Factory::GoalFacts() const {
  GoalTargetFacts facts;
  // A bare factory reports index 0, which is also the farm's, so the role is what tells the two
  // apart.
  facts.role = kind ? GoalRole::Production : GoalRole::Building;
  facts.index = kind ? kind->productionIndex : 0;
  facts.broken = broken != 0;
  facts.onLot = static_cast<bool>(buildPlace);
  return facts;
}

// ---- Completion and demolition.

void Factory::OnBuilt() {
  BuildingObject::OnBuilt();
  if (!kind) return;
  // Set again after the base's completion, so the class's key holds whatever that step left here.
  infoKey = String(kind->infoKey);
  AddExperience(kind->buildExperience);
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) AddGoalProgress(goals->GoalOfKind(kind->buildGoal), selfIndex);
  PlayTracked(kind->finishSound);
}

void Factory::OnDemolished() {
  BuildingObject::OnDemolished();
  if (!kind) return;
  AddExperience(kind->demolishExperience);
  AddGoalProgress(destroyGoal, selfIndex);
}

// ---- The press and the collect order.

void Factory::OrderWork() {
  // The order of the tests matters: an unusable factory never reaches demolition mode, and
  // demolition comes before the unfinished and broken cases, so it applies to those too.
  if (!usable) return SendWorkers();
  LevelServices* level = TheLevel();
  if (level && level->DemolitionMode()) return OrderDemolition();
  if (IsUnfinished()) return OrderConstruction();
  if (broken) {
    // Unlike the building base, a factory does not ask its lot first.
    if (CanBuild()) OrderRepair();
    return;
  }
  // Fails from the moment an order is placed, as progress is then 0 and no longer negative, so a
  // second press does not pay again.
  if (CanCollect()) OrderCollect();
}

void Factory::OrderCollect() { OrderCollectAt("action", -1); }

void Factory::OrderCollectAt(const char* action, int32_t enterPoint) {
  LevelServices* level = TheLevel();
  GlobalTaskManager* queue = level ? level->WorkerTasks() : nullptr;
  // Leaves before any state changes: without a row or a task queue nothing is paid and the factory
  // stays idle.
  if (!objectInfo || !queue) return;
  const ObjectInfo& row = *objectInfo;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  const Handle<MapObject> home = Handle<MapObject>::DynamicCast(level->MainBuilding());

  ResetPanels();
  // From here CanCollect is false, even though no worker has arrived yet.
  workProgress = 0.0f;
  loadIcon = Animation::MakeFromCString(kCollectIcon);
  level->PayCost(objectInfo, CostKind::Collect, level->MainBuilding());

  Handle<GlobalTask> order = GlobalTask::Create();
  order->object = self;
  order->workersWanted = row.People(CostKind::Collect);
  order->KeepPaidCost(row, CostKind::Collect);
  // Fixed now: a bonus that starts or ends during the work does not change it.
  const float seconds = row.timeCollectCost / LevelResourceGenerationSpeed;
  // Each worker gets a separate chain of walk, work and carry. The hooks are bound as virtual
  // members, so a subclass's override, such as FoodFactory2::OnCollectStarted, is the one that
  // runs.
  for (int32_t i = 0; i < order->workersWanted; ++i) {
    Handle<Task> walk = MakeTargetTask({}, self);
    // A negative index leaves the walk's own default in place.
    if (enterPoint >= 0) walk->enterPointIndex = enterPoint;
    Handle<Task> work = order->AppendTimedWork(std::move(walk), self, action, seconds,
                                               home ? MakeCarryTask({}, home) : Handle<Task>());
    // Every worker's step reports, also one of no time, which ends at once and delivers.
    work->onStart = MethodCallback::Bind(selfIndex, &Factory::OnCollectStarted);
    work->onProgress = MethodCallback::Bind(selfIndex, &Factory::OnCollectProgress);
    work->onFinish = MethodCallback::Bind(selfIndex, &Factory::OnCollectFinished);
  }
  // Handed over last, once each worker's tasks are appended; the local handle is not used after
  // the move.
  queue->QueueTask(std::move(order));
}

// ---- The workers' hooks.

void Factory::OnCollectStarted(Handle<Task> step) {
  const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner);
  if (!worker) return;
  if (worker->goInSound) worker->goInSound->PlayAt({x, y}, false);
  worker->outside = 0;  // it works inside
}

void Factory::OnCollectProgress(Handle<Task> step) {
  // The workers of an order write this one field, so it shows the step that reported last.
  workProgress = StepFraction(*step);
  // A step of 5 seconds is not finishing at 4.5 elapsed but is at 4.75. A step no longer than
  // kFinishingTime is finishing from its first report. The flag then stays set until
  // OnCollectFinished clears it.
  if (!finishing && step->duration - step->elapsed <= kFinishingTime) finishing = 1;
}

void Factory::OnCollectFinished(Handle<Task> step) {
  // Reset before the worker is checked, so the factory becomes idle again even when the step's
  // owner is not a worker.
  workProgress = -1.0f;
  finishing = 0;
  const Handle<Worker> worker = Handle<Worker>::DynamicCast(step->owner);
  if (!worker) return;
  if (worker->comeOutSound) worker->comeOutSound->PlayAt({x, y}, false);
  worker->outside = 1;
  if (objectInfo) worker->CollectResources(*objectInfo, Handle<MapObject>::FromIndexCounted(selfIndex), true);
  AddExperience("action_collect_resources");
}

// ---- The step.

void Factory::Update(float dt) {
  BuildingObject::Update(dt);
  // Set after the base's step, so it overrides the marker state chosen there.
  if (!usable && selectionMarker) selectionMarker->state = MarkerState::Unavailable;
  // Progress must be negative, so the particles already stop while an order waits at 0.
  const bool boosted = LevelResourceGenerationSpeed > 1.0f && !broken && buildProgress == 1.0f && workProgress < 0.0f;
  if (boosted) {
    boostParticles->Start(0.0f);
  } else {
    boostParticles->Stop();
  }
}

// ---- An unusable factory's tooltip.

void Factory::FillResourcePanel(const WString& profitTitle, const WString& costTitle) {
  if (usable) return MapObject::FillResourcePanel(profitTitle, costTitle);
  if (!tooltip) return;
  PopUpWindow& popUp = *tooltip;
  // Cleared first, so filling the panel again still leaves a single line.
  popUp.Rows.Clear();
  popUp.Rows.Append(PanelRow());
  const WString text = gGame ? gGame->stringsInfo.GetText("unknown building") : WString::FromString("unknown building");
  popUp.Rows[0].Append(TextInfo::CreateWithFont(text, DefaultFont(), Point{0.0f, 0.0f}, kUnknownColour));
}

void Factory::ShowHintPanel(float time) {
  if (usable) return MapObject::ShowHintPanel(time);
  // A negative time asks for a new pop-up; other calls only move the existing one. The old pop-up
  // is removed before its handle is overwritten, as the handle would be lost otherwise.
  if (time < 0.0f) {
    RemovePopUp(tooltip);
    tooltip = PopUpWindow::CreateDefault();
    if (progressBar) tooltip->Buttons.Append(Handle<Control>(progressBar));
    if (GameScreen* screen = CurrentLevel().screen) screen->AddObject(tooltip);
    FillResourcePanel(WString(), WString());
    tooltip->Open = 1;
  }
  if (tooltip) tooltip->PlaceNear(Handle<GameObject>::FromIndexCounted(selfIndex), 0.0f, 0.0f);
}

}  // namespace Game
