#include "game/objects/stone_fall_manager.h"

#include "game/level/level_hooks.h"

namespace Game {

KQ_LEVEL_HOOK(StoneFalls, &StoneFallManager::MakeForLevel);

Handle<GameObject> StoneFallManager::MakeForLevel(Level&) { return Create(); }

}  // namespace Game
