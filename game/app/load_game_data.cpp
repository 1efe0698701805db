#include "game/app/load_game_data.h"

#include "data/metadata/metadata.h"
#include "engine/graphics/particle_kit.h"
#include "presentation/particle_file_cache.h"

namespace {

// Made once, with the particle kit loaded and its library kept in the cache; the game's shut-down
// empties and frees the cache and unloads the kit.
void CreateParticleFileCache() {
  if (!gParticleFileCache) gParticleFileCache = new ParticleFileCache();
  grLoadParticleKit();
  gParticleFileCache->library = grGetParticleKit();
}

}  // namespace

void LoadGameData() {
  CreateParticleFileCache();
  // 2-4: the sound manager, the run-time globals, the editor registry and the typed codes.
  LoadGlobalMetadata();
  // 6-9: the object templates, the animated-sprite list, the spreadsheets, Game::Game::Initialize.
}
