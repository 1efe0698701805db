#include "game/app/load_game_data.h"

#include "data/metadata/metadata.h"
#include "engine/graphics/particle_kit.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/templates/editor_registry.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"

namespace {

// The template files, in the order they are read.
constexpr const char* kTemplateFiles[] = {"Data\\settings\\editors.bin", "Data\\settings\\texts.bin",
                                          "Data\\settings\\objects.bin"};

// Made once, with the particle kit loaded and its library kept in the cache; the game's shut-down
// empties and frees the cache and unloads the kit.
void CreateParticleFileCache() {
  if (!gParticleFileCache) gParticleFileCache = new ParticleFileCache();
  grLoadParticleKit();
  gParticleFileCache->library = grGetParticleKit();
}

// Starts the sound library with the game's sound script; SoundManager::Delete ends it.
void CreateSoundManager() {
  if (!gSoundManager) gSoundManager = new SoundManager();
}

// The registry of the template classes; the game's shut-down deletes it.
void CreateEditorRegistry() {
  if (!Game::gEditorRegistry) Game::gEditorRegistry = new Game::EditorRegistry();
}

void RequireGameObject() {
  if (!Game::gGame) ThrowGameError("start-up: the game object must exist before the data is loaded");
}

}  // namespace

void PrepareGameData() {
  RequireGameObject();
  CreateParticleFileCache();
  CreateSoundManager();
  Game::ResetAppState();  // the step clock starts now, the typed codes and their buffer are empty
}

void LoadGameDataFiles() {
  RequireGameObject();
  CreateEditorRegistry();
  LoadGlobalMetadata();
  for (const char* file : kTemplateFiles) Game::gEditorRegistry->LoadFile(file);
  LoadAnimationList();
  Game::InstallAnimationFollower();  // the metadata views serve players of their animation records
  Game::gGame->LoadSettings();
}

void LoadGameData() {
  PrepareGameData();
  LoadGameDataFiles();
  Game::gGame->Initialize();
}
