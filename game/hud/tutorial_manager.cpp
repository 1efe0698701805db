#include "game/hud/tutorial_manager.h"

#include "game/level/level_hooks.h"

namespace Game {

KQ_LEVEL_HOOK(CreateTutorial, &TutorialManager::MakeForLevel);

Handle<GameObject> TutorialManager::MakeForLevel(Level&) { return Create(); }

}  // namespace Game
