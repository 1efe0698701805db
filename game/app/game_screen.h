#pragma once
// Game::GameScreen: the base of every screen. It holds the screen's objects, which it updates,
// draws and feeds with input.
//
// This is its least form: the object list that the ambient sound manager walks and the cast to
// the level's services. The game application grows it (input routing, update, sorted drawing).

#include "game/app/game_object.h"
#include "runtime/array.h"
#include "runtime/handle_table.h"

namespace Game {

class LevelServices;

class GameScreen : public BaseClass {
 public:
  GameScreen() { objects.SetGrowStep(16); }
  ~GameScreen() override = default;

  // The level behind a screen that is a level; null for every other screen.
  virtual LevelServices* AsLevel() { return nullptr; }
  virtual void RefreshInterface() {}  // takes up new settings and texts

  Array<Handle<GameObject>> objects;
};

}  // namespace Game
