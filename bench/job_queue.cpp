// The job queue's choice of the nearest free workers on level -3 of the sample campaign (the real
// game on the recording device), its walk map replaced by scattered obstacles on the whole 102 x 76
// grid: 3 workers picked among 20 free residents of the main building for a target with 4 enter
// points, for which a plain scan (each round measuring every remaining candidate to every enter
// point) makes 240 route searches. The queue asks for workers on the level step in which a job
// reaches the head of the queue, and on every step while it waits for more: a level step lasts
// 17 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/grid_picture.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "data/metadata/metadata_records.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/buildings/main_building.h"
#include "game/level/level.h"
#include "presentation/resource_caches.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kCandidates = 20;
constexpr int32_t kWanted = 3;
constexpr const char* kMapName = "data\\images\\levels\\bench_jobs.map";

// The map's record, which must outlive the map (the level holds it).
struct JobsRecord {
  MetadataNative::LevelMap record;
};

// Level -3 with the scattered map, 20 free residents spread over the level and a target with four
// enter points in its lower right corner.
struct JobsLevel : JobsRecord, WalkingLevel<Game::Worker> {
  JobsLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    gMapGridCache->Insert(String(kMapName).ToLower(), bench_grid::FromRows(bench_grid::ScatteredRows(28)));
    Game::InstallLevelMap(*level, Game::LevelMap::Create(kMapName, record));
    home = Handle<Game::MainBuilding>::DynamicCast(Handle<Game::Level>::DynamicCast(level)->mainBuilding);
    if (!home) return;
    for (int32_t i = home->residents.Count(); i < kCandidates; ++i) {
      Handle<Game::Worker> worker = Game::Worker::Create();
      worker->x = 40.0f + static_cast<float>(i % 5) * 150.0f;
      worker->y = 60.0f + static_cast<float>(i / 5) * 130.0f;
      worker->outside = 1;
      level->AddObject(worker);
      home->residents.Append(std::move(worker));
    }
    for (const Game::OrientedPoint& p : {Game::OrientedPoint{-30, 0, 2}, Game::OrientedPoint{30, 0, 6},
                                         Game::OrientedPoint{0, -30, 4}, Game::OrientedPoint{0, 30, 0}}) {
      targetTemplate.enterPoints.Append(p);
    }
    target = Create<Game::MapObject>();
    target->objectTemplate = &targetTemplate;
    target->x = 900.0f;
    target->y = 650.0f;
    level->AddObject(target);
  }
  ~JobsLevel() {
    target = nullptr;
    home = nullptr;
  }

  Handle<Game::MainBuilding> home;
  Game::ObjectEditor targetTemplate;
  Handle<Game::MapObject> target;
};

void BM_PickThreeFreeWorkersOfTwenty(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  JobsLevel world;
  if (!world.loaded || !world.home) return state.SkipWithError("level -3 did not load with its main building");
  Game::Level& level = *Handle<Game::Level>::DynamicCast(world.level);
  int32_t picked = 0;
  for (auto _ : state) {
    Array<Handle<Game::Human>> out;
    level.PickFreeWorkers(kWanted, out, world.target);
    picked = out.Count();
  }
  if (picked != kWanted) state.SkipWithError("fewer workers than wanted found a way");
  state.counters["candidates"] = world.home->residents.Count();
  state.counters["plain scan searches"] = kWanted * world.home->residents.Count() * world.targetTemplate.enterPoints.Count();
}
BENCHMARK(BM_PickThreeFreeWorkersOfTwenty)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
