// Map objects on level -3 of the sample campaign, the real game on the recording device: a 17 ms
// step of the level with 200 map objects, each asking every step whether the stock pays for its
// work and enough people are there, colouring its ring, placing its icons and running its pulses
// (half of them pointed out), while 20 workers walk long routes. Up to ten steps run in a frame:
// one must take well under 1.7 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/costed_objects.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/map_object.h"
#include "game/actors/worker.h"

namespace {

using bench_objects::CostedObjectKind;
using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kObjects = 200;
constexpr int32_t kWorkers = 20;

// The game on level -3 with kWorkers workers walking and kObjects objects in rows of twenty, each
// with a row of costs and an enter point, every other one pointed out again whenever its pulses end.
struct BusyLevel : CostedObjectKind, WalkingLevel<Game::Worker> {
  BusyLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    AddWalkers(kWorkers, 350.0f, 50.0f);
    for (int32_t i = 0; i < kObjects; ++i) {
      Handle<Game::MapObject> object =
          MakeObject(60.0f + static_cast<float>(i % 20) * 45.0f, 80.0f + static_cast<float>(i / 20) * 60.0f);
      level->AddObject(object);
      objects.push_back(object);
    }
  }
  ~BusyLevel() { objects.clear(); }

  void Step() {
    for (size_t i = 0; i < objects.size(); i += 2) {
      if (objects[i]->pulse1 < 0.0f) objects[i]->PointOut(0);
    }
    Run(1);
  }

  std::vector<Handle<Game::MapObject>> objects;
};

void BM_LevelStepWithMapObjectsAndWorkers(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  BusyLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 60; ++i) world.Step();  // under way
  for (auto _ : state) world.Step();
  state.counters["objects"] = static_cast<double>(world.objects.size());
  state.counters["workers"] = kWorkers;
}
BENCHMARK(BM_LevelStepWithMapObjectsAndWorkers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
