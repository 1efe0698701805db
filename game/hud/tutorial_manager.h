#pragma once
// Game::TutorialManager: the level's tutorial, which shows the tips of the level's metadata one by
// one and holds the level while one is shown. The level's load makes it (its CreateTutorial step)
// and puts it on the level's screen; the level keeps it.
//
// For now it shows no tip: IsItemShown is always false, so the level never waits for it; Start
// only notes that the level started it.
//
// Main thread only.

#include "game/app/game_object.h"
#include "game/level/tutorial_services.h"
#include "runtime/handle_table.h"

namespace Game {

class Level;

class TutorialManager final : public GameObject, public TutorialServices {
 public:
  TutorialManager() = default;
  static Handle<TutorialManager> Create() { return ::Create<TutorialManager>(); }
  // The load step: a new manager for the level.
  static Handle<GameObject> MakeForLevel(Level& level);

  // Whether a tip is shown (the level's input waits for it then).
  bool IsItemShown() const override { return false; }
  void Start() override { started = true; }

  bool started{};  // the level started the tutorial
};

}  // namespace Game
