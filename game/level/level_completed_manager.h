#pragma once
// Game::LevelCompletedManager: the staged scene of a won level, which the level keeps in its
// `completion` field. For now it only holds the level-completed dialog once the dialog is open, so
// that the HUD's time panel finds the dialog's star slots; the scene itself comes later.
//
// Main thread only.

#include "game/app/game_object.h"
#include "game/level/level_completed_dialog.h"
#include "runtime/handle_table.h"

namespace Game {

class LevelCompletedManager : public GameObject {
 public:
  LevelCompletedManager() = default;
  ~LevelCompletedManager() override = default;

  static Handle<LevelCompletedManager> Create() { return ::Create<LevelCompletedManager>(); }
  // The scene begins; the level calls it once, on the update that first finds the level won.
  void Start() { started = true; }

  void ReleaseReferences() override { dialog = nullptr; }

  Handle<LevelCompletedDialog> dialog{};  // empty until the dialog is opened
  bool started{};                         // the scene runs
};

}  // namespace Game
