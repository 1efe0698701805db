#pragma once
// Game::QuitScreen: the last screen of the program, made for screen id 9999 (the main menu's exit).
// Once it has finished it sets the entry module's quit request (AppState::quitRequested): the frame
// routine then reports that the game wants to end and the main loop closes the window.
//
// For now it finishes at its first update and shows nothing of its own; its picture, its footer
// line and its timing (six seconds or a click, then a fade) are yet to come.

#include "game/app/game_screen.h"

namespace Game {

class QuitScreen : public GameScreen {
 public:
  QuitScreen();
  ~QuitScreen() override = default;

  void Update(float dt) override;
};

}  // namespace Game
