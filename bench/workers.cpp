// Workers on level -3 of the sample campaign, the real game on the recording device, its walk map
// replaced by snow: a 17 ms step of the level with 60 workers walking long routes, each leaving a
// print of a foot twice a walk loop (the prints fade over 4 seconds, so some 800 lie on the level
// at once and step with it), and the draw of that level (warm: the first draw, which loads the
// pictures, is not timed). A level step lasts 17 ms. And a frame (step and draw) of 1,000 workers
// that find the handle table full before their first step: none of them has the players of its
// pictures yet.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/grid_picture.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "data/metadata/metadata_records.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/effects/foot_print.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/handle_table.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kWorkers = 60;
constexpr const char* kSnowMap = "data\\images\\levels\\bench_snow.map";

// The snow map's record, which must outlive the map (the level holds it): a base constructed before
// the level and destroyed after it.
struct SnowRecord {
  MetadataNative::LevelMap record;
};

// The game on level -3, all snow, with kWorkers workers outside.
struct SnowLevel : SnowRecord, WalkingLevel<Game::Worker> {
  SnowLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    const std::vector<std::string> snow(kGridRows, std::string(kGridColumns, '4'));
    gMapGridCache->Insert(String(kSnowMap), bench_grid::FromRows(snow));
    Game::InstallLevelMap(*level, Game::LevelMap::Create(kSnowMap, record));
    AddWalkers(kWorkers, 350.0f, 50.0f);
  }
  int32_t Prints() const {
    int32_t n = 0;
    for (const Handle<Game::GameObject>& object : level->objects) {
      n += dynamic_cast<Game::FootPrint*>(object.Get()) ? 1 : 0;
    }
    return n;
  }
};

void BM_LevelStepWithWorkersOnSnow(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  SnowLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(300);  // 5 s under way: as many prints lie as fade
  for (auto _ : state) world.Run(1);
  state.counters["prints"] = world.Prints();
}
BENCHMARK(BM_LevelStepWithWorkersOnSnow)->Unit(benchmark::kMicrosecond);

void BM_LevelDrawWithWorkersOnSnow(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  SnowLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(300);
  QuadBatcher& batcher = *g_quadBatcher;
  const auto draw = [&] {
    batcher.BeginFrame();
    world.level->Draw(batcher);
    batcher.EndFrame();
  };
  draw();  // the first draw loads and uploads the pictures: not timed
  for (auto _ : state) draw();
  state.counters["prints"] = world.Prints();
}
BENCHMARK(BM_LevelDrawWithWorkersOnSnow)->Unit(benchmark::kMicrosecond);

void BM_FrameOfWorkersOnAFullTable(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  WalkingLevel<Game::Worker> world(600.0f);
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(2);  // the tutorial starts on the second step
  world.AddWalkers(static_cast<int32_t>(state.range(0)), 330.0f, 4.0f);
  std::vector<Handle<char>> taken;
  while (HandleTable::liveCount < HandleTable::kSlotCount) taken.push_back(NewHandle(1));
  QuadBatcher& batcher = *g_quadBatcher;
  for (auto _ : state) {
    world.level->Update(bench_walking::kStep);
    batcher.BeginFrame();
    world.level->Draw(batcher);
    batcher.EndFrame();
  }
  taken.clear();
}
BENCHMARK(BM_FrameOfWorkersOnAFullTable)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
