// Level -3 of the sample campaign loaded through the screen switch, as the fade does it: the level
// screen made, its metadata, level file and layout, walk map, ground and side tiles, placed objects
// and sounds, then the runtime atlas reset and the caches pruned. The graphics are the recording
// device and the sound the manual output.
//
// BM_LevelFirstLoad is the first load of a run (the level file and the walk grid are read);
// BM_LevelLoadAgain a later one (the layout and the grid are kept for the run, the metadata is read
// again), the level before it let go on the way.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kLevelMinus3 = Game::ScreenId::LevelScreenBase - 3;

// The switch as the fade makes it: nothing else holds the screen that goes.
bool SwitchTo(int32_t id) {
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  const bool made = game.ChangeScreen(id);
  game.heldScreen = game.currentScreen;
  return made && game.levelScreen;
}

void BM_LevelFirstLoad(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    Game::GameInit();
    state.ResumeTiming();
    const bool loaded = SwitchTo(kLevelMinus3);
    state.PauseTiming();
    Game::GameDone();
    state.ResumeTiming();
    if (!loaded) return state.SkipWithError("level -3 did not load");
  }
}
BENCHMARK(BM_LevelFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LevelLoadAgain(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  NewRun();
  Game::GameInit();
  bool loaded = SwitchTo(kLevelMinus3);
  for (auto _ : state) {
    loaded = loaded && SwitchTo(kLevelMinus3);
  }
  Game::GameDone();
  if (!loaded) state.SkipWithError("level -3 did not load");
}
BENCHMARK(BM_LevelLoadAgain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
