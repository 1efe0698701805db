#include "game/app/load_game_data.h"

#include "data/metadata/metadata.h"
#include "engine/graphics/particle_kit.h"
#include "game/app/game.h"
#include "presentation/animation_player.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/sprite_animation.h"
#include "runtime/error.h"

namespace {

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

}  // namespace

void LoadGameData() {
  CreateParticleFileCache();
  CreateSoundManager();
  // 3-4: the run-time globals, the editor registry and the typed codes.
  LoadGlobalMetadata();
  // 6: the object templates.
  LoadAnimationList();
  Game::InstallAnimationFollower();  // the metadata views serve players of their animation records
  if (!Game::gGame) ThrowGameError("start-up: the game object must exist before the settings are read");
  Game::gGame->LoadSettings();
  // 9: Game::Game::Initialize.
}
