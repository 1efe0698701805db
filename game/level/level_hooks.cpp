#include "game/level/level_hooks.h"

#include "runtime/log.h"

namespace Game {

namespace {

LevelHooks& Hooks() {
  static LevelHooks hooks;
  return hooks;
}

}  // namespace

const LevelHooks& TheLevelHooks() { return Hooks(); }

bool RegisterLevelHook(Handle<GameObject> (*LevelHooks::*step)(Level&), Handle<GameObject> (*function)(Level&),
                       const char* name) {
  auto& slot = Hooks().*step;
  if (slot) {
    kqLog("level", "the level's load step %s is registered twice; the second is refused", name);
    return false;
  }
  slot = function;
  return true;
}

}  // namespace Game
