// Treasures on level -3 of the sample campaign, the real game on the recording device: a 17 ms step
// of the level while a chest's thousand rewards are in the air, each one's arc, bounces and side
// turns worked out every step (a treasure that has come to rest is thrown again), and the step of
// the chest that let them out. Up to ten steps run in a frame: one must take well under 1.7 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/worker.h"
#include "game/objects/treasure.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kTreasures = 1000;

struct TreasureLevel : WalkingLevel<Game::Worker> {
  TreasureLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    owner = Create<Game::GameObject>();
    owner->SetPosition({500.0f, 380.0f});
    for (int32_t i = 0; i < kTreasures; ++i) {
      // Started out of step, as a chest lets them out a tenth of a second apart.
      treasures.push_back(Game::Treasure::Spawn<Game::TreasureSilver>(owner, 0.001f * static_cast<float>(i)));
    }
  }
  ~TreasureLevel() {
    treasures.clear();
    owner = nullptr;
  }

  void Step() {
    for (const Handle<Game::TreasureSilver>& treasure : treasures) {
      if (!treasure->resting) continue;
      treasure->resting = 0;
      treasure->bounces = 0;
      treasure->flightTime = 0.0f;
      treasure->startX = treasure->x;
      treasure->startY = treasure->y;
      treasure->Launch(0.0f);
    }
    Run(1);
  }

  Handle<Game::GameObject> owner;
  std::vector<Handle<Game::TreasureSilver>> treasures;
};

void BM_LevelStepWithAThousandTreasuresInTheAir(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  TreasureLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 60; ++i) world.Step();  // under way
  for (auto _ : state) world.Step();
  int32_t inTheAir = 0;
  for (const Handle<Game::TreasureSilver>& treasure : world.treasures) inTheAir += treasure->resting ? 0 : 1;
  state.counters["treasures"] = static_cast<double>(world.treasures.size());
  state.counters["in_the_air"] = static_cast<double>(inTheAir);
}
BENCHMARK(BM_LevelStepWithAThousandTreasuresInTheAir)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
