#include "game/level/level.h"

#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/levels_info.h"
#include "game/app/screen_registry.h"
#include "game/templates/object_editor.h"
#include "game/templates/type_ids.h"

namespace Game {

KQ_SCREEN_LEVELS(Level);

namespace {

constexpr int32_t kBonusLevelNumbering = 999;

}  // namespace

Level::Level(int32_t number) { Init(number); }

Level::~Level() {
  // The level's part of the metadata no longer applies; what the fields hold goes with them, last
  // to first, and the screen base then lets the objects drop their references.
  ForgetLevelMetadata();
}

Handle<Level> Level::Create(int32_t number) { return ::Create<Level>(number); }

void Level::Init(int32_t number) {
  levelIndex = number;
  levelNumber = number;
  halted = false;
}

void Level::RegisterObject(Handle<GameObject> object) {
  const ObjectEditor* objectTemplate = object ? object->objectTemplate : nullptr;
  if (!objectTemplate) return;
  if (LevelMap* map = levelMap.Get()) map->Register(object);
  // The factory makes only main buildings of type 11 (the type table fixes the class per id).
  if (objectTemplate->GetTypeId() == static_cast<int32_t>(TypeId::MainBuildingEditor)) {
    mainBuilding = std::move(object);
  }
}

Level* Level::Played() { return gGame ? dynamic_cast<Level*>(gGame->levelScreen.Get()) : nullptr; }

WString Level::HeaderText() {
  const Handle<Level> level = Handle<Level>::DynamicCast(gGame ? gGame->levelScreen : Handle<GameScreen>());
  if (!level) ThrowGameError("level: the header of the level asked for while no level is played");
  return HeaderTextOf(gGame->levelsInfo.At(level->levelIndex));
}

WString Level::HeaderTextOf(const LevelInfo& row) {
  const StringsInfo& texts = gGame->stringsInfo;
  if (row.levelNumbering == kBonusLevelNumbering) return texts.GetText("bonus level header");
  WString text;
  if (row.chapter != 0) {
    text += texts.GetText("chapter").View();
    text += u" ";
    text += WString::FromInt(row.chapter).View();
    text += u" ";
  } else {
    text += texts.GetText("tutorial").View();
    text += u" ";
  }
  text += u"- ";
  text += texts.GetText("level index").View();
  text += u" ";
  text += WString::FromInt(row.levelNumbering).View();
  return text;
}

void Level::RefreshMap() {
  if (LevelMap* map = levelMap.Get()) map->Refresh(true, false);
}

void Level::Update(float dt) {
  if (LevelMap* map = levelMap.Get()) map->RebuildSplineLinks();
  GameScreen::Update(dt);
}

}  // namespace Game
