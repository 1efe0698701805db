/*
 * Keeps the single table of load steps, writable for registration, const for readers.
 */
#include "game/level/level_hooks.h"

#include "runtime/log.h"

namespace Game {

namespace level_hooks_detail {

// Built on the first call, so static initialisers can register in any order.
LevelHooks& Table() {
  static LevelHooks hooks;
  return hooks;
}

bool RefuseSecond(const char* name) {
  kqLog("level", "the level's load step %s is registered twice; the second is refused", name);
  return false;
}

}  // namespace level_hooks_detail

const LevelHooks& TheLevelHooks() { return level_hooks_detail::Table(); }

}  // namespace Game
