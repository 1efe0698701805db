// The level's choice of the nearest free workers for a job, on level -3 of the sample campaign with
// its own walk map (the real game on the recording device): 3 workers picked among 12 free
// residents of the main building for a target with 2 enter points, for which a plain scan makes
// 2 x (12 + 11 + 10) route searches: by the east edge, on a cell nobody reaches (a blocked cell:
// every search fails at once), and across the river far from its ford; and the common small case,
// 1 worker of 3 free ones standing near a target with one enter point. The level's job queue asks
// on the step in which a job reaches the head of the queue and on every step while it waits: a
// step lasts 17 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/actors/level_map.h"
#include "game/actors/worker.h"
#include "game/buildings/main_building.h"
#include "game/level/level.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kResidents = 12;
constexpr int32_t kWanted = 3;

// Level -3 with 12 free residents out on the level, a target with two enter points, and a second
// target whose enter points lie on the first cell of the map that nobody can walk to.
struct StockLevel : WalkingLevel<Game::Worker> {
  StockLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    home = Handle<Game::MainBuilding>::DynamicCast(Handle<Game::Level>::DynamicCast(level)->mainBuilding);
    if (!home) return;
    for (int32_t i = home->residents.Count(); i < kResidents; ++i) {
      Handle<Game::Worker> worker = Game::Worker::Create();
      worker->x = 200.0f + static_cast<float>(i % 4) * 120.0f;
      worker->y = 300.0f + static_cast<float>(i / 4) * 90.0f;
      worker->outside = 1;
      level->AddObject(worker);
      home->residents.Append(std::move(worker));
    }
    for (const Game::OrientedPoint& p : {Game::OrientedPoint{-30, 0, 2}, Game::OrientedPoint{30, 0, 6}}) {
      targetTemplate.enterPoints.Append(p);
    }
    reachable = Place(ends[1]->x, ends[1]->y);
    downstream = Place(640.0f, 720.0f);
    unreachable = Place(-1000.0f, -1000.0f);
    Game::LevelMap& map = *level->levelMap;
    Array<PathWaypoint> route;
    for (int32_t y = 8; y < 768 && unreachable->x < 0.0f; y += 16) {
      for (int32_t x = 8; x < 1024; x += 16) {
        route.Clear();
        if (!map.FindRoute(*home->residents[0], {x + 30, y}, route, false) &&
            !map.FindRoute(*home->residents[0], {x - 30, y}, route, false)) {
          unreachable->x = static_cast<float>(x);
          unreachable->y = static_cast<float>(y);
          break;
        }
      }
    }
  }
  ~StockLevel() {
    reachable = unreachable = downstream = nullptr;
    home = nullptr;
  }

  Handle<Game::MapObject> Place(float x, float y) {
    Handle<Game::MapObject> target = Create<Game::MapObject>();
    target->objectTemplate = &targetTemplate;
    target->x = x;
    target->y = y;
    level->AddObject(target);
    return target;
  }

  Handle<Game::MainBuilding> home;
  Game::ObjectEditor targetTemplate;
  Handle<Game::MapObject> reachable;
  Handle<Game::MapObject> unreachable;
  Handle<Game::MapObject> downstream;  // on the east bank, far south of the ford
};

// range(0): 0 for the target by the east edge, 1 for the one nobody reaches, 2 for one on the east
// bank far south of the ford, where every walk goes a long way round.
void BM_PickThreeFreeWorkersOfTwelve(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  StockLevel world;
  if (!world.loaded || !world.home) return state.SkipWithError("level -3 did not load with its main building");
  const bool cutOff = state.range(0) == 1;
  if (cutOff && world.unreachable->x < 0.0f) return state.SkipWithError("every cell of the map is reached");
  Game::Level& level = *Handle<Game::Level>::DynamicCast(world.level);
  const Handle<Game::MapObject>& target =
      cutOff ? world.unreachable : state.range(0) == 2 ? world.downstream : world.reachable;
  int32_t picked = 0;
  for (auto _ : state) {
    Array<Handle<Game::Human>> out;
    level.PickFreeWorkers(kWanted, out, target);
    picked = out.Count();
  }
  if (picked != (cutOff ? 0 : kWanted)) state.SkipWithError("the choice did not come out as the map says");
  state.counters["candidates"] = world.home->residents.Count();
}
BENCHMARK(BM_PickThreeFreeWorkersOfTwelve)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Three free residents of the twelve (the first row, 120 pixels apart) and a target with one enter
// point between the second row's first two.
void BM_PickOneOfThreeNearby(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  StockLevel world;
  if (!world.loaded || !world.home) return state.SkipWithError("level -3 did not load with its main building");
  Game::Level& level = *Handle<Game::Level>::DynamicCast(world.level);
  int32_t free = 0;
  for (const Handle<Game::Worker>& resident : world.home->residents) {
    resident->busy = free < 3 && resident->y < 350.0f ? 0 : 1;
    free += resident->busy ? 0 : 1;
  }
  Game::ObjectEditor oneDoor;
  oneDoor.enterPoints.Append(Game::OrientedPoint{0, 0, 4});
  const Handle<Game::MapObject> target = world.Place(260.0f, 390.0f);
  target->objectTemplate = &oneDoor;
  int32_t picked = 0;
  for (auto _ : state) {
    Array<Handle<Game::Human>> out;
    level.PickFreeWorkers(1, out, target);
    picked = out.Count();
  }
  if (free != 3 || picked != 1) state.SkipWithError("the three free residents are not on the level");
}
BENCHMARK(BM_PickOneOfThreeNearby)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
