#pragma once
// Game::BirdsManager: the birds and bats that fly over a level now and then, as its metadata's
// "BirdsSettings" ask. The level's load makes one for every level (its Birds step), enabled with
// its clock at 0, and puts it on the level's screen; the level keeps no handle of its own.
//
// For now no bird flies: the manager keeps its flag and its clock only.
//
// Main thread only.

#include "game/app/game_object.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class BirdsManager final : public GameObject {
 public:
  BirdsManager() = default;
  static Handle<BirdsManager> Create() { return ::Create<BirdsManager>(); }
  // The load step.
  static Handle<GameObject> MakeForLevel(Level& level);

  void Update(float dt) override { elapsed += dt; }

  // Fields, in order.
  bool enabled = true;
  float elapsed{};  // seconds since the level began
};

}  // namespace Game
