// The level at scale, the real game on level -3 of the sample campaign with the recording device:
// N map objects, each with a row of costs and an enter point (so every step asks whether the stock
// pays and enough people are there), spread over the play area, and W workers walking long routes.
// One iteration is one 17 ms step of the level and one draw of it (the game's CPU side of drawing:
// the draw order and the quads into the recording device); warm: the pictures are loaded and
// uploaded before the timing starts.
//
// Each case prints the time per frame, the time per object (objects + workers) and the handles the
// level holds, so growth shows: linear growth keeps "per_object" flat from 300 to 3,000.
//
// And the route planning of one walk on that level (Game::Task::PlanPath, as a worker's new job or a
// refreshed map asks it of every walker): the route search and what the planning asks of the level.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_main.h"
#include "bench/costed_objects.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "presentation/quad_batcher.h"
#include "runtime/handle_table.h"

namespace {

using bench_objects::CostedObjectKind;
using bench_walking::WalkingLevel;
using sample_game::TheEngine;

struct ScaleLevel : CostedObjectKind, WalkingLevel<Game::Worker> {
  ScaleLevel(int32_t objectCount, int32_t workerCount) : WalkingLevel(600.0f) {
    if (!loaded) return;
    // Twelve walkers a row: a thousand stand in rows 4 pixels apart.
    AddWalkers(workerCount, 330.0f, workerCount > 120 ? 4.0f : 50.0f);
    for (int32_t i = 0; i < objectCount; ++i) {
      Handle<Game::MapObject> object =
          MakeObject(20.0f + static_cast<float>((i * 37) % 960), 60.0f + static_cast<float>((i * 53) % 660));
      level->AddObject(object);
      objects.push_back(object);
    }
  }
  ~ScaleLevel() { objects.clear(); }

  void Frame() {
    Run(1);
    QuadBatcher& batcher = *g_quadBatcher;
    batcher.BeginFrame();
    level->Draw(batcher);
    batcher.EndFrame();
  }

  std::vector<Handle<Game::MapObject>> objects;
};

void BM_LevelStepAndDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  const auto objectCount = static_cast<int32_t>(state.range(0));
  const auto workerCount = static_cast<int32_t>(state.range(1));
  ScaleLevel world(objectCount, workerCount);
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 60; ++i) world.Frame();  // under way, every picture loaded
  for (auto _ : state) world.Frame();
  const double perFrame = static_cast<double>(objectCount + workerCount);
  state.counters["per_object"] =
      benchmark::Counter(perFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["handles"] = HandleTable::liveCount - 1;
  state.counters["on_screen"] = world.level->objects.Count();
}
BENCHMARK(BM_LevelStepAndDraw)
    ->Args({100, 10})
    ->Args({300, 10})
    ->Args({1000, 10})
    ->Args({3000, 10})
    ->Args({100, 600})
    ->Args({5000, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_RoutePlanning(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  ScaleLevel world(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 60; ++i) world.Frame();
  size_t next = 0;
  for (auto _ : state) {
    const Handle<Game::Worker>& walker = world.walkers[next++ % world.walkers.size()];
    const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(walker->selfIndex);
    Handle<Game::Task> walk = Game::MakeTargetTask(owner, world.ends[walker->x < 500.0f ? 1 : 0]);
    walk->PlanPath();
    benchmark::DoNotOptimize(walk->path.Count());
  }
  state.counters["on_screen"] = world.level->objects.Count();
}
BENCHMARK(BM_RoutePlanning)->Args({5000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
