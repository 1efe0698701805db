#pragma once
// The least level there is before the level screen, for the level-map, actor and widget tests and
// benchmarks: a screen that is a level, names its main building and says whether its goals are
// met, made the game's current and level screen for the life of a scope.

#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "runtime/handle_table.h"

namespace level_test {

// Stands in for Game::Level.
class TestLevel final : public Game::GameScreen, public Game::LevelServices {
 public:
  LevelServices* AsLevel() override { return this; }
  bool GoalsMet() override { return won; }
  SoundInstance* RainSound() override { return nullptr; }
  Handle<Game::GameObject> MainBuilding() override { return mainBuilding; }

  Handle<Game::GameObject> mainBuilding;
  bool won = false;  // what GoalsMet answers
};

// The game object (gGame) with a TestLevel as its current and level screen; all gone at the end.
struct ScopedLevel {
  ScopedLevel() {
    Game::gGame = game.Get();
    level = Create<TestLevel>();
    game->currentScreen = level;
    game->levelScreen = level;
  }
  ~ScopedLevel() {
    game->levelScreen = nullptr;
    game->currentScreen = nullptr;
    level = nullptr;
    game = nullptr;
    Game::gGame = nullptr;
  }
  ScopedLevel(const ScopedLevel&) = delete;
  ScopedLevel& operator=(const ScopedLevel&) = delete;

  Handle<Game::Game> game = Create<Game::Game>();
  Handle<TestLevel> level;
};

}  // namespace level_test
