// Game::Level::Load: the level's files, walk map, water, ground, placed objects and weather, in the
// loader's order.

#include <memory>
#include <string>
#include <utility>

#include "data/metadata/metadata.h"
#include "engine/files/file_manager.h"
#include "game/actors/global_task.h"
#include "game/actors/level_map.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/expirience_manager.h"
#include "game/app/game.h"
#include "game/app/level_services.h"
#include "game/effects/layout_objects.h"
#include "game/level/level.h"
#include "game/level/level_hooks.h"
#include "game/effects/lightning.h"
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
constexpr float kRipplesLead = 10.0f;  // seconds the ripples run ahead at load
constexpr int32_t kCalmRipplesLevel = 4;
constexpr float kCalmRipplesStrength = 0.3f;
constexpr int32_t kWaterTargetSide = 512;
// Registry entries a level must leave free once it is set up, for what play makes (sounds,
// pictures and effects), besides one per lightning.
constexpr int32_t kRegistryReserve = 512;

// The registered animation of that name, drawn from its own pages (never from the runtime atlas:
// water and ground are as large as the screen); empty when there is none.
Handle<Animation> OwnPagesAnimation(const String& name) {
  const SecondRef<SpriteAnimation> sprite = FindSpriteAnimation(name);
  if (!sprite) return {};
  sprite->useAtlas = 0;
  return Animation::MakeForSprite(sprite);
}

}  // namespace

void Level::Load() {
  ResetLeftOutCount();
  try {
    LoadParts();
  } catch (const TableFullError& error) {
    // Refused whole: a level that does not fit the tables at load would lose its objects at random.
    ThrowGameError("level %d is too large for the game: %s", levelNumber, error.what());
  }
}

void Level::LoadParts() {
  RegistryUse registry{.before = ResourceRegistry::liveCount};
  levelTime = 0.0f;
  const Files files = FileNames(levelNumber);
  if (gGame) gGame->levelsInfo.PlayableAt(files.row);  // a refused row is no level to play
  LoadLevelMetadata(levelNumber);
  levelIndex = files.row;
  clock = 0.0f;
  // Without its placements a level has no main building and can never be won.
  if (!fileExists(files.level)) ThrowGameError("its level file \"%s\" is missing", files.level.CStr());
  TheEditorRegistry().LoadFile(files.level);
  layout = GetOrCreateEditor<LevelEditor>(files.layout);
  const MetadataNative::Level& record = MetadataNative::gMetadata->Level;
  metadata = Metadata::MakeView(record);
  gui = AddMadeObject(TheLevelHooks().CreateGui);
  RefreshInterface();
  InstallLevelMap(*this, LevelMap::Create(files.walkMap, record.LevelMap));
  caustics = GetImage("data\\images\\caustics.png");
  LoadWater(files);
  LoadGround(files);
  if (water) StartRipples();
  tutorial = AddMadeObject(TheLevelHooks().CreateTutorial);
  registry.beforePlacements = ResourceRegistry::liveCount;
  CreatePlacedObjects();
  registry.afterPlacements = ResourceRegistry::liveCount;
  won = false;
  if (const auto setUpQuests = TheLevelHooks().SetUpQuests) setUpQuests(*this);
  timerRunning = true;
  UpdateBuildPlaces();
  UpdateRoadPits();
  UpdateQuestFlowers();
  ResetLevelFactors();
  workerTasks = GlobalTaskManager::Create(GlobalTaskManager::ModeFlagForCurrentPlayer());
  AddObject(workerTasks);
  druidTasks = GlobalTaskManager::Create(GlobalTaskManager::ModeFlagForCurrentPlayer());
  AddObject(druidTasks);
  if (gGame && gGame->experience) gGame->experience->levelTotal = 0;
  AddMadeObject(TheLevelHooks().Birds);
  AddMadeObject(TheLevelHooks().StoneFalls);
  if (gGame && gGame->ambientSound) gGame->ambientSound->StartLevel(metadata->GetLevelSoundSettings());
  SetUpWeather();
  const Handle<Metadata::Weather> weather = metadata->GetWeather();
  CheckRegistryRoom(registry, weather->CountLightnings());
  for (int32_t i = 0; i < weather->CountLightnings(); ++i) {
    Lightning::Create(static_cast<float>(weather->GetLightnings(i)->record->Time), true);
  }
  lavaMode = metadata->GetWater()->record->LavaMode;
  startSoundPlayed = false;
  if (const auto checkSetUp = TheLevelHooks().CheckSetUp) checkSetUp(*this);
}

void Level::StartRipples() {
  ripples = WaterRipples::Create();
  ripples->callbackTarget = selfIndex;
  ripples->stepCallback = &Level::OnRipplesStep;
  ripples->Update(kRipplesLead);
  if (levelNumber == kCalmRipplesLevel) ripples->strength = kCalmRipplesStrength;
  waterTarget = Image::NewRenderTarget(kWaterTargetSide, kWaterTargetSide);
  waterCoverDue_ = true;
}

Handle<GameObject> Level::AddMadeObject(Handle<GameObject> (*step)(Level&)) {
  if (!step) return {};
  Handle<GameObject> made = step(*this);
  if (made) AddObject(made);
  return made;
}

void Level::LoadWater(const Files& files) {
  const String name = files.pictures + "water";
  water = OwnPagesAnimation(name);
  if (!water) kqLog("level", "level %d has no water picture \"%s\": it has no water", levelNumber, name.CStr());
}

void Level::LoadGround(const Files& files) {
  groundRows = kGroundRows;
  groundTileFactor = kGroundTileFactor;
  const String name = files.pictures + "ground";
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
  CreateLayoutObjects(*this, *layout, {"level", "level " + std::to_string(levelNumber)},
                      [this](const Handle<GameObject>& made) { RegisterObject(made); });
}

void Level::SetUpWeather() {
  const Handle<Metadata::Weather> weather = metadata->GetWeather();
  const MetadataNative::WeatherEffect& rainEntry = *weather->GetRain()->record;
  const MetadataNative::WeatherEffect& snowEntry = *weather->GetSnow()->record;
  const MetadataNative::WeatherEffect& fogEntry = *weather->GetFog()->record;
  rain = Rain::Create(rainEntry.Power);
  AddObject(rain);
  snow = SnowFall::Create(snowEntry.Power);
  AddObject(snow);
  rain->SetUp(rainEntry.Enabled, rainEntry.Power);
  snow->SetUp(snowEntry.Enabled, snowEntry.Power);
  if (!shadowMap) {
    const MetadataNative::Weather& entries = *weather->record;
    if (entries.Night) {
      shadowMap = ShadowMap::Create(1.0f, false);
    } else if (fogEntry.Enabled) {
      shadowMap = ShadowMap::Create(1.0f, true);
    } else if (entries.Blizzard) {
      try {
        shadowMap = Blizzard::Create();
      } catch (const GameError& error) {
        kqLogError("level", "level %d: %s: it has no blizzard", levelNumber, error.what());
      }
    }
    if (shadowMap) {
      AddObject(shadowMap);
      shadowMap->density = fogEntry.Enabled ? ShadowMap::DensityOf(fogEntry.Power) : 0.0f;
      shadowMap->SetWeather(weather);
      if (dynamic_cast<const Blizzard*>(shadowMap.Get())) AddMadeObject(TheLevelHooks().Cold);
    }
  }
}

void Level::CheckRegistryRoom(const RegistryUse& use, int32_t lightnings) {
  // Play makes sounds, pictures and effects, and a lightning holds an entry for its thunder while
  // it plays: a level that leaves less room than that does not fit. What holds the entries is
  // named, so that the level's author knows what to take away.
  const int32_t held = ResourceRegistry::liveCount;
  const int32_t freeEntries = ResourceRegistry::kEntryCount - held;
  if (freeEntries >= kRegistryReserve + lightnings) return;
  const std::string forLightnings =
      lightnings > 0 ? " and " + std::to_string(lightnings) + " for its lightnings" : std::string();
  ThrowTableFull("it leaves %d of the resource registry's %d entries free, fewer than the %d kept for play%s: its "
                 "placed objects hold %d, the rest of its set-up %d, and %d were held before it loaded",
                 freeEntries, ResourceRegistry::kEntryCount - 1, kRegistryReserve, forLightnings.c_str(),
                 use.afterPlacements - use.beforePlacements,
                 held - use.before - (use.afterPlacements - use.beforePlacements), use.before - 1);
}

}  // namespace Game
