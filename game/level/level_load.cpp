// Game::Level::Load: the level's files, walk map, ground and placed objects, in the loader's order.

#include <memory>
#include <utility>

#include "data/metadata/metadata.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/level_editor.h"
#include "game/templates/object_editor.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr int32_t kGroundRows = 10;
constexpr int32_t kGroundTileFactor = 1;

// The registered animation of that name, drawn from its own pages (never from the runtime atlas:
// the ground is as large as the screen); empty when there is none.
Handle<Animation> OwnPagesAnimation(const String& name) {
  const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(name);
  if (!sprite) return {};
  sprite->useAtlas = 0;
  return Animation::MakeForSprite(sprite);
}

}  // namespace

void Level::Load() {
  const String number = String::FromInt(levelNumber, 2);
  LoadLevelMetadata(levelNumber);
  levelIndex = levelNumber + (levelNumber < 0 ? 3 : 2);
  TheEditorRegistry().LoadFile(String("Data\\settings\\Levels\\level_") + number + ".bin");
  layout = GetOrCreateEditor<LevelEditor>(String("Levels\\level_") + number);
  const MetadataNative::Level& record = MetadataNative::gMetadata->Level;
  metadata = Metadata::MakeView(record);
  CreateGui();
  RefreshInterface();
  InstallLevelMap(*this, LevelMap::Create(LevelMap::FileNameOf(levelNumber), record.LevelMap));
  LoadGround(number);
  CreatePlacedObjects();
  won = false;
  ResetLevelFactors();
  workerTasks = GlobalTaskManager::Create(GlobalTaskManager::ModeFlagForCurrentPlayer());
  AddObject(workerTasks);
  druidTasks = GlobalTaskManager::Create(GlobalTaskManager::ModeFlagForCurrentPlayer());
  AddObject(druidTasks);
  if (gGame && gGame->ambientSound) gGame->ambientSound->StartLevel(metadata->GetLevelSoundSettings());
}

void Level::CreateGui() {
  if (const auto make = TheLevelHooks().CreateGui) gui = make(*this);
  if (gui) AddObject(gui);
}

void Level::LoadGround(const String& number) {
  groundRows = kGroundRows;
  groundTileFactor = kGroundTileFactor;
  const String name = String("data\\images\\levels\\level_") + number + "\\ground";
  ground = OwnPagesAnimation(name);
  if (!ground) {
    kqLog("level", "level %d has no ground picture \"%s\": nothing is drawn under its objects", levelNumber,
          name.CStr());
    return;  // and no side tiles either
  }
  const int32_t count = 2 * groundRows * groundTileFactor;
  for (int32_t i = 1; i <= count; ++i) {
    Handle<Animation> tile = OwnPagesAnimation(name + "_" + String::FromInt(i, 2));
    if (!tile) break;  // a level may have fewer tiles; the first gap ends them
    groundTiles.Append(std::move(tile));
  }
}

void Level::CreatePlacedObjects() {
  // By index: the layout belongs to the registry, and nothing here may hold on to its storage.
  for (int32_t i = 0; i < layout->placements.Count(); ++i) {
    GameObjectEditor* record = layout->placements[i].get();
    Handle<GameObject> object;
    try {
      object = CreateObjectFromEditor(record->objectTemplate, record);
    } catch (const GameError& error) {
      kqLogError("level", "level %d: the object of \"%s\" at (%d, %d) cannot be made, so it is left out: %s",
                 levelNumber, record->objectTemplate ? record->objectTemplate->name.CStr() : "", record->X, record->Y,
                 error.what());
      continue;
    }
    if (!object) continue;  // no class for its template (the factory says so once per type)
    AddObject(object);
    RegisterObject(std::move(object));
  }
}

}  // namespace Game
