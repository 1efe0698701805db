#pragma once
// The sample's first level as the read-back tests of things on a level draw it: the level screen
// with its ground and its HUD (a stock of nothing, its numbers where the texts file puts them, its
// goals and time panel from the level's row of the settings), the game's current and level screen,
// the tween curves made and the editor registry holding the texts file, all for the life of the
// object.
//
//   game_test::FirstLevelScreen first(*game);
//   first.level->AddObject(...);
//   const std::vector<uint32_t> px = Frame(first.level, "name");

#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/tween_curves.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "presentation/animation_player.h"
#include "presentation/resource_caches.h"
#include "runtime/handle_table.h"

namespace game_test {

struct FirstLevelScreen {
  explicit FirstLevelScreen(Game::Game& game) : game(game) {
    InitTweenCurves();
    Game::gEditorRegistry = &registry;
    registry.LoadFile("Data\\settings\\texts.bin");
    game.defaultFont = GetFont("Data\\Fonts\\font.font");
    level = Create<Game::Level>(-3);
    Game::FillGoalKindNames();
    game.LoadSettings();    // the level's row, which the HUD's goals and time panel read
    level->levelIndex = 0;  // level -3's
    level->ground = Game::Animation::MakeFromCString("data\\images\\levels\\level_-3\\ground");
    game.currentScreen = level;
    game.levelScreen = level;
    level->gui = Game::GUI::MakeForLevel(*level);
    level->AddObject(level->gui);
  }
  ~FirstLevelScreen() {
    game.levelScreen = nullptr;
    game.currentScreen = nullptr;
    level = nullptr;
    Game::gEditorRegistry = nullptr;
  }
  FirstLevelScreen(const FirstLevelScreen&) = delete;
  FirstLevelScreen& operator=(const FirstLevelScreen&) = delete;

  // Marks every object on the level as stepped, so that the screen draws it.
  void MarkUpdated() {
    for (const Handle<Game::GameObject>& object : level->objects) object->hasBeenUpdated = 1;
  }

  Game::Game& game;
  Game::EditorRegistry registry;
  Handle<Game::Level> level;
};

}  // namespace game_test
