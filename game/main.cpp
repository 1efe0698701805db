// The game's entry point: the engine's main routine with the game's routines (game_start.h).

#include "engine/app/app_main.h"
#include "game/app/game_start.h"

namespace {

// The game's identifier: one copy of this game runs per user.
constexpr const char* kGameInstanceId = "3f0c6a52-9d1e-4b7a-a8c5-6e21d4f09b73";

}  // namespace

int main() { return appMain(Game::GameRoutinesForEngine(), kGameInstanceId); }
