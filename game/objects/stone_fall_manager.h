#pragma once
// Game::StoneFallManager: the stones that fall on a level now and then, as its metadata's
// "StoneFallSettings" ask. The level's load makes one for every level (its StoneFalls step) and
// puts it on the level's screen; the level keeps no handle of its own.
//
// For now no stone falls: the manager only stands on the screen.
//
// Main thread only.

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class StoneFallManager final : public GameObject {
 public:
  StoneFallManager() = default;
  static Handle<StoneFallManager> Create() { return ::Create<StoneFallManager>(); }
  // The load step.
  static Handle<GameObject> MakeForLevel(Level& level);
};

}  // namespace Game
