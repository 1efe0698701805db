#include "game/buildings/druid_hut.h"

#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/level/level.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"

namespace Game {

DruidHut::DruidHut() {
  infoKey = String("druid hut info");
  if (gGame) objectInfo = &gGame->objectsInfo[ObjectKind::DruidHut];
}

Handle<DruidHut> DruidHut::Make() {
  Handle<DruidHut> hut = ::Create<DruidHut>();
  hut->Init();
  return hut;
}

void DruidHut::Init() { objectTemplate = GetOrCreateEditor<DruidHutEditor>("Objects\\Buildings\\DruidHut"); }

void DruidHut::AttachToScreen(Handle<GameScreen> screen) {
  BuildingObject::AttachToScreen(screen);
  if (screen && !broken && buildProgress == 1.0f) PutDruidOn(*screen);
}

void DruidHut::ReleaseReferences() {
  BuildingObject::ReleaseReferences();
  druid = nullptr;
}

void DruidHut::OnBuilt() {
  BuildingObject::OnBuilt();
  infoKey = String("druid hut info");
  if (GameScreen* screen = CurrentLevel().screen) PutDruidOn(*screen);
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
