// The game's start on the sample campaign: GameInit (the game object and its splines, the data load
// with the particle kit, the sound library, metadata, template files, animation list, spreadsheets,
// and Initialize up to the splash screen and the menu music), and GameDone. The graphics are the
// recording device and the sound the manual output, so the figures are the game's own work.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game_start.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

void BM_GameStart(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    state.ResumeTiming();
    Game::GameInit();
    state.PauseTiming();
    Game::GameDone();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond);

void BM_GameDone(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    Game::GameInit();
    state.ResumeTiming();
    Game::GameDone();
  }
}
BENCHMARK(BM_GameDone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
