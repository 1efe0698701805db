#include "game/buildings/druid_hut.h"

#include "game/actors/level_map.h"
#include "game/app/game.h"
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
  infoKey = String("druid hut info");
  if (GameScreen* screen = CurrentLevel().screen) PutDruidOn(*screen);
}

void DruidHut::PutDruidOn(GameScreen& screen) {
  if (druid) return;
  druid = Druid::Make(Handle<MapObject>::FromIndexCounted(selfIndex));
  PlaceAtDoor(*druid);
  screen.AddObject(druid);
}

}  // namespace Game
