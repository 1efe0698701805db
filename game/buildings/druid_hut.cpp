#include "game/buildings/druid_hut.h"

#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/buildings/start_buildings.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"

namespace Game {

namespace {

// A lot that starts the level with the hut, standing (13) or broken (26).
Handle<BuildingObject> MakeStartHut(BuildPlace& /*lot*/, int32_t /*value*/) { return DruidHut::Make(); }

KQ_START_BUILDING(13, 13, &MakeStartHut);
KQ_START_BUILDING(26, 26, &MakeStartHut);

constexpr const char* kInfoKey = "druid hut info";
constexpr const char* kPictures = "data\\images\\objects\\buildings\\druidhut\\";

Handle<Animation> HutPicture(const char* name) { return Animation::Make(String::Concat(kPictures, name)); }

}  // namespace

DruidHut::DruidHut() {
  infoKey = String(kInfoKey);
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::DruidHut];
}

Handle<DruidHut> DruidHut::Make() {
  Handle<DruidHut> hut = ::Create<DruidHut>();
  hut->Init();
  return hut;
}

void DruidHut::Init() {
  auto* hutTemplate = GetOrCreateEditor<DruidHutEditor>("Objects\\Buildings\\DruidHut");
  objectTemplate = hutTemplate;
  placement = GetOrCreateEditor<GameObjectEditor>("Objects\\Building\\DruidHut");
  if (placement) placement->objectTemplate = hutTemplate;
  snowCover = HutPicture("snow");
  mossCover = HutPicture("moss");
  decorations = HutPicture("decoration");
  infoKey = String(kInfoKey);
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::DruidHut];
  metadata = Metadata::MakeView(MetadataNative::gMetadata->Objects.Buildings.DruidHut);
  SetFields(metadata->GetBuildingFields());
}

// ---- The screen.

void DruidHut::AttachToScreen(Handle<GameScreen> screen) {
  BuildingObject::AttachToScreen(screen);
  GameScreen* on = ScreenOr(screen);
  if (on && !broken && buildProgress == 1.0f) PutDruidOn(*on);
}

void DruidHut::ReleaseReferences() {
  BuildingObject::ReleaseReferences();
  druid = nullptr;
}

void DruidHut::Update(float dt) {
  BuildingObject::Update(dt);
  interactive = NeedsBuilding() ? 1 : 0;  // only while there is building work to order
}

void DruidHut::Draw(QuadBatcher& batcher) {
  BuildingObject::Draw(batcher);
  DrawCoversAndLights(batcher);
  DrawIce(batcher);
}

GoalTargetFacts DruidHut::GoalFacts() const {
  GoalTargetFacts facts;
  facts.role = GoalRole::DruidHut;
  facts.broken = broken != 0;
  facts.onLot = static_cast<bool>(buildPlace);
  return facts;
}

// ---- Built and demolished.

void DruidHut::OnBuilt() {
  BuildingObject::OnBuilt();
  infoKey = String(kInfoKey);
  if (gGame && gGame->experience) gGame->experience->AddExperience("action_build_druid_hut");
  if (GoalsPanel* goals = GoalsPanel::OfLevel()) {
    goals->GoalOfKind(GoalKind::BuildDruidHut)->AddProgress(1, Handle<GameObject>::FromIndexCounted(selfIndex));
  }
  if (GameScreen* screen = CurrentLevel().screen) PutDruidOn(*screen);
  PlayTracked("house_finish");
}

void DruidHut::OnDemolished() {
  BuildingObject::OnDemolished();
  GameScreen* screen = CurrentLevel().screen;
  if (auto* level = dynamic_cast<Level*>(screen)) {
    const int32_t at = level->druidHuts.IndexOf(Handle<MapObject>::FromIndexCounted(selfIndex));
    if (at >= 0) level->druidHuts.RemoveAt(at);
  }
  if (!druid) return;
  const Handle<Druid> gone = std::move(druid);
  gone->hut = nullptr;
  // Work he has not begun ends as a withdrawal ends it: the cost back, the objects idle, the other
  // druids of the job sent home. A cast he has begun (or whose job the queue has already let go,
  // once he stood at the object) is past withdrawing, as it is for the player: it ends now, its
  // object's work done as it would have been. A job that is not withdrawn goes on without him.
  LevelServices* services = CurrentLevel().services;
  GlobalTaskManager* jobs = services ? services->DruidTasks() : nullptr;
  const Array<Handle<MapObject>> filed = jobs ? jobs->ObjectsWorkedOnBy(*gone) : Array<Handle<MapObject>>();
  const Array<Handle<MapObject>> ended = gone->EndWorkAtOnce(filed);
  for (const Handle<MapObject>& object : filed) {
    if (ended.IndexOf(object) < 0) object->CancelWork();
  }
  if (jobs) jobs->DropWorker(*gone);
  // Off the screen it is stepped no more and let go of by nobody else: it drops its tasks (and
  // through them what they hold) now.
  if (screen) screen->RemoveObject(gone);
  gone->ClearRunningTasks();
  gone->ReleaseReferences();
}

void DruidHut::PutDruidOn(GameScreen& screen) {
  if (druid) return;
  const Handle<MapObject> self = Handle<MapObject>::FromIndexCounted(selfIndex);
  // The level's druid picker finds the druid through its hut.
  if (auto* level = dynamic_cast<Level*>(&screen)) level->druidHuts.Append(self);
  druid = Druid::Make(self);
  PlaceAtDoor(*druid);
  screen.AddObject(druid);
}

}  // namespace Game
