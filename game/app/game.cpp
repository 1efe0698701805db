#include "game/app/game.h"

#include "game/app/app_state.h"

namespace Game {

Game* gGame = nullptr;

Game::Game() {
  SetDisplayModeListener(selfIndex, [](BaseClass& target, bool fullScreen) {
    if (auto* game = dynamic_cast<Game*>(&target)) game->OnFullScreenOption(fullScreen);
  });
}

}  // namespace Game
