#include "game/objects/birds_manager.h"

#include "game/level/level_hooks.h"

namespace Game {

KQ_LEVEL_HOOK(Birds, &BirdsManager::MakeForLevel);

Handle<GameObject> BirdsManager::MakeForLevel(Level&) { return Create(); }

}  // namespace Game
