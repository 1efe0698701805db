#include "game/app/game.h"

namespace Game {

Game* gGame = nullptr;

}  // namespace Game
