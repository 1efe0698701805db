/*
 * Runs the settlement's base: a production timer, a chain of upgrades, the workers who live in it
 * and their door. Update drives it step by step, advancing either the upgrade's pulse or
 * production, then choosing the upgrade icon and refreshing the running loop and the door timer.
 * An upgrade passes from OrderWork through the kUpgrade plan to the three upgrade callbacks. The
 * last of them raises level, from which SelectUpgradeInfo derives the next row, so the two must
 * stay in that order.
 */
#include "game/buildings/main_building.h"

#include <algorithm>
#include <utility>

#include "data/metadata/metadata.h"
#include "engine/sound/sound_lib.h"
#include "game/actors/level_map.h"
#include "game/actors/oriented_animation.h"
#include "game/actors/work_plan.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/object_factory.h"
#include "game/level/goal_item.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(MainBuildingEditor, MainBuilding);

namespace {

constexpr float kDoorSwing = 0.5f;  // seconds
constexpr float kFlagFrameTime = 0.05f;
constexpr Point kFlagOffset{-15.0f, -35.0f};
constexpr Color kWhite{255, 255, 255, 255};

// Null without a game, or when the current level screen is not a Level; callers have to allow for
// that.
Level* TheLevelScreen() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

// The upgrade, on the next row as it stands (WorkPlan::sheetRowOnly): each worker builds at a door
// of its own, then walks back in.
constexpr WorkPlan<MainBuilding> kUpgrade{.row = &MapObject::upgradeInfo,
                                          .sheetRowOnly = 0,
                                          .action = "build",
                                          .onStart = &MainBuilding::OnUpgradeStarted,
                                          .onProgress = &MainBuilding::OnUpgradeProgress,
                                          .onFinish = &MainBuilding::OnUpgraded,
                                          .after = WorkAfter::BackToObject,
                                          .extend = &MainBuilding::WalkToDoor};

}  // namespace

Handle<Animation> MakeFlagAnimation() {
  Handle<Animation> flag = Animation::MakeFromCString("data\\images\\Flag");
  flag->frameTime = kFlagFrameTime;
  return flag;
}

MainBuilding::MainBuilding(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord) {
  Init(buildingTemplate, placementRecord);
}

void MainBuilding::Init(MainBuildingEditor* buildingTemplate, GameObjectEditor* placementRecord) {
  placement = placementRecord;
  objectTemplate = buildingTemplate;
  if (placement) placement->objectTemplate = buildingTemplate;
  // The building's common part ran in the base's constructor.
  flag = MakeFlagAnimation();
  smallDust = ParticlesObject::CreateWithRecord(String("data\\particles\\build_dust_small.pyro"),
                                                String("Objects\\BuildDust\\SmallDust"), false);
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::MainBuilding];
  infoKey = String("main building");
  interactive = 1;
  demolishable = 0;  // the level's demolition mode never marks it
  generationTimer = 0.0f;
  selectionMarker->state = MarkerState::NoWorkers;  // blue
  metadata = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Base);
  // Reads the layout through metadata, so the view above has to be made first.
  SetFields(metadata->GetFactoriesField()->GetBuildingFields());
  buildProgress = 1.0f;
  level = 1;
  // Depends on level being set just above; with a cap of 1 it leaves upgradeInfo null.
  SelectUpgradeInfo();
  upgradeIcon = InfoIcon::FromImage(String("data\\images\\gui\\icons\\upgrade"));
  upgradeGrayIcon = InfoIcon::FromImage(String("data\\images\\gui\\icons\\upgrade_gray"));
  pulseTime = 99.0f;
  upgrading = 0;
  snowCover = Animation::MakeFromCString("data\\images\\objects\\buildings\\mainbuilding\\snow");
  inSound = GetSound("building_ppl_in");
  outSound = GetSound("building_ppl_out");
  doorTimer = 0.0f;
  doorOpen = 0;
  runSound = GetSound(placement && placement->snow ? "people_run_snow" : "people_run");
  workersCounter = WorkersCounter::Create();
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) goalItem = goals->GoalOfKind(GoalKind::UpgradeMainBuilding);
}

// ---- The screen.

void MainBuilding::AddResident(GameScreen* screen) {
  Handle<Worker> resident = Worker::Create();
  PlaceAtDoor(*resident);
  if (screen) screen->AddObject(resident);
  // The move empties the local handle, so placing the worker and adding it to the screen must come
  // first. Without a screen the worker still joins the list.
  residents.Append(std::move(resident));
}

void MainBuilding::AttachToScreen(Handle<GameScreen> screen) {
  BuildingObject::AttachToScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (!on) return;
  AddResident(on);
  const Handle<GameObject> self = Handle<GameObject>::FromIndexCounted(selfIndex);
  for (const Handle<InfoIcon>& icon : {upgradeIcon, upgradeGrayIcon}) {
    icon->Target = self;
    on->AddObject(icon);
  }
  on->AddObject(smallDust);
  on->AddObject(workersCounter);
}

void MainBuilding::DetachFromScreen(Handle<GameScreen> screen) {
  BuildingObject::DetachFromScreen(screen);
  if (GameScreen* on = ScreenOr(screen)) {
    on->RemoveObject(upgradeIcon);
    on->RemoveObject(upgradeGrayIcon);
    on->RemoveObject(smallDust);
    on->RemoveObject(workersCounter);
    for (const Handle<Worker>& resident : residents) on->RemoveObject(resident);
  }
  // Cleared only after the loop above, which needs the list to take the workers off the screen. An
  // empty list also keeps a later attach from adding its first worker to the old ones.
  residents.Clear();
}

void MainBuilding::ReleaseReferences() {
  BuildingObject::ReleaseReferences();
  residents.Clear();
  StopRunning();
}

// ---- Upgrades.

int32_t MainBuilding::MaxLevel() const {
  // A level without its row of the levels sheet is refused by its load; a stand-in has no upgrades.
  const Level* screen = TheLevelScreen();
  if (!screen || !gGame || screen->levelIndex < 0 || screen->levelIndex >= gGame->levelsInfo.Count()) return 1;
  const int32_t cap = gGame->levelsInfo.At(screen->levelIndex).maxMainBuildingLevel;
  // A cell of 0 gives 1, which means no upgrades, and a cell of 9 gives kTopLevel, 6.
  return std::clamp(cap, 1, kTopLevel);
}

void MainBuilding::SelectUpgradeInfo() {
  upgradeInfo = nullptr;
  if (!gGame || level < 1 || level >= MaxLevel()) return;
  // Relies on the upgrade rows standing one after another in ObjectKind. Level 1 gives
  // MainBuildingUp2 itself and level 3 gives the row two further on, "up4". As level is below a
  // cap of at most 6, the offset never exceeds 4.
  const int32_t next = static_cast<int32_t>(ObjectKind::MainBuildingUp2) + level - 1;
  upgradeInfo = &gGame->objectsInfo[static_cast<ObjectKind>(next)];
}

// The level test comes first, so the price is not looked up at the cap, where there is no next
// row.
bool MainBuilding::CanUpgrade() { return level < MaxLevel() && CanAffordUpgrade(*this); }

void MainBuilding::ShowUpgradeIcon(bool show) {
  LevelServices* services = CurrentLevel().services;
  const bool goalsMet = services && services->GoalsMet();
  if (upgradeInfo && show && !goalsMet) {
    // Update calls this each step while the building is idle, so the icons swap as soon as the
    // stock crosses the price. One is hidden whenever the other is shown.
    const bool affordable = CanAffordUpgrade(*this);
    (affordable ? upgradeIcon : upgradeGrayIcon)->Show(0.0f);
    (affordable ? upgradeGrayIcon : upgradeIcon)->Hide(0.0f);
  } else {
    upgradeIcon->Hide(0.0f);
    upgradeGrayIcon->Hide(0.0f);
  }
}

void MainBuilding::OrderWork() {
  LevelServices* services = CurrentLevel().services;
  if (!CanUpgrade() || !services || !services->WorkerTasks()) return SendWorkers();
  OrderStandardWork(*this, kUpgrade);
}

void MainBuilding::WalkToDoor(int32_t worker, Task& walk, Task& /*chain*/) {
  // Workers count from 0: with three enter points, workers 0 to 2 get one each, and worker 3 keeps
  // the index its walk came with.
  if (objectTemplate && worker < objectTemplate->enterPoints.Count()) walk.enterPointIndex = worker;
  walk.workStep = 1;
}

void MainBuilding::OnUpgradeStarted(Handle<Task> /*step*/) {
  pulseTime = 99.0f;
  upgrading = 1;
  StartUpgradeDust(*smallDust);
}

void MainBuilding::OnUpgradeProgress(Handle<Task> step) {
  workProgress = StepFraction(*step);
  // Each stroke restarts the pulse curve from 0; between strokes Update adds the elapsed time.
  if (HasJustStruck(*step)) pulseTime = 0.0f;
  if (const Handle<Human> worker = Handle<Human>::DynamicCast(step->owner)) worker->outside = 1;
}

void MainBuilding::OnUpgraded(Handle<Task> /*step*/) {
  // Must come before SelectUpgradeInfo below, which overwrites upgradeInfo. After the first
  // upgrade objectInfo is the "up2" row, level is 2, and upgradeInfo is "up3", or null if the cap
  // is 2.
  if (upgradeInfo) objectInfo = upgradeInfo;
  ++level;
  // A negative value means no work is running, which lets Update show the upgrade icon again.
  workProgress = -1.0f;
  upgrading = 0;
  smallDust->Stop();
  AddResident(TheLevelScreen());
  RestartUpgradeParticles();
  if (completedSound) completedSound->PlayAt({x, y}, false);
  SelectUpgradeInfo();
  AddExperience("action_upgrade_main_building");
  PlayTracked("base_upgrade_finish");
  if (goalItem) goalItem->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
}

// ---- Production, icons, sounds.

float MainBuilding::GenerationProgress() {
  const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
  return period > 0.0f ? generationTimer / period : 0.0f;
}

void MainBuilding::StopRunning() {
  if (runSoundInstance && runSoundInstance->sound) sndStop(runSoundInstance->sound);
  // UpdateRunningSound starts a loop only while this handle is empty, so it must be cleared for
  // the sound to come back.
  runSoundInstance = nullptr;
}

void MainBuilding::UpdateRunningSound() {
  // One resident on the move is enough, and the whole building shares a single loop however many
  // are running.
  const bool running = std::any_of(residents.begin(), residents.end(), [](const Handle<Worker>& resident) {
    return resident && (resident->IsBusy() || resident->outside) && resident->currentStep && resident->currentStep->target;
  });
  if (running && !AmbientSoundManager::ObjectSoundsHeld()) {
    if (!runSoundInstance && runSound) runSoundInstance = runSound->PlayAt({x, y}, true);
  } else {
    StopRunning();
  }
}

void MainBuilding::Update(float dt) {
  // Reads as (interactive || CanUpgrade()) ? 1 : 0, so this line can switch the flag on but never
  // off.
  interactive = interactive || CanUpgrade() ? 1 : 0;
  BuildingObject::Update(dt);
  const bool built = buildProgress == 1.0f;
  if (upgrading) {
    // The production timer is left as it stands during an upgrade, so the time already gathered
    // counts towards the new row's period.
    pulseTime += dt;
  } else if (built && CanCollect()) {
    // With a generation speed of 2, a period of 10 is reached after 5 seconds.
    generationTimer += LevelResourceGenerationSpeed * dt;
    if (tooltip && progressBar) progressBar->SetProgress(GenerationProgress());
    const float period = objectInfo ? objectInfo->timeUpdate : 0.0f;
    if (period <= 0.0f) {
      generationTimer = 0.0f;  // a row without a period produces nothing
    } else if (generationTimer >= period) {
      // The surplus is dropped and a step pays out at most once: with a period of 10, a timer at
      // 10.2 goes back to 0, not to 0.2.
      generationTimer = 0.0f;
      if (LevelServices* services = CurrentLevel().services) services->AddResources(*objectInfo);
    }
  }
  if (!IsIced()) flag->Update(dt);

  PlaceUpgradeIcons(*upgradeIcon, *upgradeGrayIcon, metadata ? metadata->record->UpOffset : MetadataNative::IntPoint{});
  upgradeIcon->Update(dt);
  upgradeGrayIcon->Update(dt);
  workersCounter->SetDepthRelativeTo(Handle<GameObject>::FromIndexCounted(selfIndex), 1.0f);
  workersCounter->SetPosition({x, y});
  LevelServices* services = CurrentLevel().services;
  const bool demolitionMode = services && services->DemolitionMode();
  // Idle means a negative workProgress or exactly 1; values from 0 up to 1 belong to running work
  // and hide both icons.
  if (built && level < MaxLevel() && !demolitionMode && (workProgress < 0.0f || workProgress == 1.0f)) {
    ShowUpgradeIcon(true);
  } else {
    upgradeIcon->Hide(0.0f);
    upgradeGrayIcon->Hide(0.0f);
  }

  UpdateRunningSound();
  // The last subtraction may end just below 0, and the next step sets it to 0. The door code only
  // asks whether it is above 0, so both count as still.
  doorTimer = doorTimer > 0.0f ? doorTimer - dt : 0.0f;
}

void MainBuilding::Draw(QuadBatcher& batcher) {
  const Matrix3 saved = upgrading ? BeginPulse(batcher, pulseTime) : batcher.projection;
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  // Put back before the flag, ice and dust are drawn, so that only the building and its covers
  // pulse.
  batcher.projection = saved;
  flag->Draw(batcher, {x + kFlagOffset.x, y + kFlagOffset.y}, kWhite);
  DrawIce(batcher);
  smallDust->DrawItems(batcher);
}

// ---- The door.

void MainBuilding::WorkerComesOut() {
  // Must be read before the timer is reset on the next line, or the door would seem to be swinging
  // on every call.
  const bool swinging = doorTimer > 0.0f;
  doorTimer = kDoorSwing;
  // A worker leaving 0.3 s after another is silent but resets the timer, so the door swings until
  // 0.8 s. One leaving at 1 s is heard again, although doorOpen is still 1.
  if (doorOpen && swinging) return;
  if (outSound) outSound->PlayAt({x, y}, false);
  doorOpen = 1;
}

void MainBuilding::WorkerGoesIn() {
  const bool swinging = doorTimer > 0.0f;
  doorTimer = kDoorSwing;
  // The mirror of WorkerComesOut: silent only if the door was last used inwards and still swings.
  // If a worker has just come out, doorOpen is 1 and the sound plays at once.
  if (!doorOpen && swinging) return;
  if (inSound) inSound->PlayAt({x, y}, false);
  doorOpen = 0;
}

}  // namespace Game
