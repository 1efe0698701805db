// The game's entry point: the command line (game/app/start_options.h), the data folder of an
// installed game, then the engine's main routine with the game's routines (game_start.h).

#include <cstdio>
#include <span>
#include <string>

#include "engine/app/app_main.h"
#include "engine/app/settings.h"
#include "game/app/game_loop.h"
#include "game/app/game_start.h"
#include "game/app/start_options.h"

namespace {

// The game's identifier: one copy of this game runs per user.
constexpr const char* kGameInstanceId = "3f0c6a52-9d1e-4b7a-a8c5-6e21d4f09b73";

// Where an installed game keeps its data, relative to its executable (the build sets it from the
// install folders: "../share/kq" for bin/kq).
#ifndef KQ_DATA_FROM_EXECUTABLE
#define KQ_DATA_FROM_EXECUTABLE ""
#endif

}  // namespace

int main(int argc, char** argv) {
  Game::StartOptions options;
  const std::span<const char* const> args(argv + (argc > 0 ? 1 : 0), argc > 1 ? static_cast<size_t>(argc - 1) : 0u);
  const std::string wrong = Game::ParseStartOptions(args, options);
  const char* program = argc > 0 ? argv[0] : nullptr;
  if (!wrong.empty()) {
    std::fprintf(stderr, "%s\n%s", wrong.c_str(), Game::StartOptionsUsage(program).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Game::StartOptionsUsage(program).c_str(), stdout);
    return 0;
  }
  Game::SetStartOptions(options);
  Game::SetDrawOnlyChanges(true);
  appEnterDataFolder("game.ini", KQ_DATA_FROM_EXECUTABLE);
  return appMain(Game::GameRoutinesForEngine(), kGameInstanceId);
}
