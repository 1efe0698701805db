#include "game/app/load_game_data.h"

#include "data/metadata/metadata.h"
#include "presentation/particle_file_cache.h"

namespace {

// Made once; the game's shut-down empties and frees it. The kit's library joins when the graphics
// load the particle kit.
void CreateParticleFileCache() {
  if (!gParticleFileCache) gParticleFileCache = new ParticleFileCache();
}

}  // namespace

void LoadGameData() {
  CreateParticleFileCache();
  // 2-4: the sound manager, the run-time globals, the editor registry and the typed codes.
  LoadGlobalMetadata();
  // 6-9: the object templates, the animated-sprite list, the spreadsheets, Game::Game::Initialize.
}
