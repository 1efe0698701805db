#include "game/buildings/main_building.h"

#include <utility>

#include "data/metadata/metadata.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/templates/game_object_editor.h"
#include "presentation/resource_caches.h"
#include "runtime/color.h"

namespace Game {

KQ_OBJECT_CLASS(MainBuildingEditor, MainBuilding);

namespace {

constexpr float kDoorSwing = 0.5f;  // seconds
constexpr float kFlagFrameTime = 0.05f;
constexpr Point kFlagOffset{-15.0f, -35.0f};
constexpr Color kWhite{255, 255, 255, 255};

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
  flag = MakeFlagAnimation();
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::MainBuilding];
  infoKey = String("main building");
  demolishable = 0;  // the level's demolition mode never marks it
  selectionMarker->state = MarkerState::NoWorkers;  // blue
  metadata = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.Base);
  SetFields(metadata->GetFactoriesField()->GetBuildingFields());
  buildProgress = 1.0f;
  level = 1;
  inSound = GetSound("building_ppl_in");
  outSound = GetSound("building_ppl_out");
  doorTimer = 0.0f;
  doorOpen = 0;
}

void MainBuilding::AttachToScreen(Handle<GameScreen> screen) {
  BuildingObject::AttachToScreen(screen);
  if (!screen) return;
  Handle<Worker> resident = Worker::Create();
  PlaceAtDoor(*resident);
  screen->AddObject(resident);
  residents.Append(std::move(resident));
}

void MainBuilding::DetachFromScreen(Handle<GameScreen> screen) {
  BuildingObject::DetachFromScreen(screen);
  if (screen) {
    for (const Handle<Worker>& resident : residents) screen->RemoveObject(resident);
  }
  residents.Clear();
}

void MainBuilding::ReleaseReferences() { residents.Clear(); }

void MainBuilding::Update(float dt) {
  BuildingObject::Update(dt);
  flag->Update(dt);
  doorTimer = doorTimer > 0.0f ? doorTimer - dt : 0.0f;
}

void MainBuilding::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  flag->Draw(batcher, {x + kFlagOffset.x, y + kFlagOffset.y}, kWhite);
}

void MainBuilding::WorkerComesOut() {
  const bool swinging = doorTimer > 0.0f;
  doorTimer = kDoorSwing;
  if (doorOpen && swinging) return;
  if (outSound) outSound->PlayAt({x, y}, false);
  doorOpen = 1;
}

void MainBuilding::WorkerGoesIn() {
  const bool swinging = doorTimer > 0.0f;
  doorTimer = kDoorSwing;
  if (!doorOpen && swinging) return;
  if (inSound) inSound->PlayAt({x, y}, false);
  doorOpen = 0;
}

}  // namespace Game
