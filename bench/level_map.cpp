// The level map's Refresh on a 102 x 76 grid, as objects change during play: the blocked cells of
// 40 blockers stamped, the reachable cells flooded from the main building's door and 60 tracked
// objects marked; then the same with 30 walkers under way, whose routes are all planned anew. A
// level step lasts 17 ms; Refresh runs whenever an object is built, repaired, cleared or removed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "data/metadata/metadata_records.h"
#include "bench/grid_picture.h"
#include "game/actors/active_object.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/app/game_object.h"
#include "game/templates/editor_classes.h"
#include "presentation/resource_caches.h"
#include "tests/game/actors/map_object_art.h"
#include "tests/game/actors/test_level.h"

namespace {

using IntPoint = ::MetadataNative::IntPoint;
constexpr const char* kMapName = "bench\\level.map";

// A level with its map, a main building in the middle, 40 blockers of six cells and 60 tracked
// objects of two enter points, spread over the grid.
struct BenchWorld {
  BenchWorld() {
    map_object_test::RegisterMapObjectArt();  // what every map object loads when it is made
    gMapGridCache->Clear();
    gMapGridCache->Insert(String(kMapName).ToLower(), bench_grid::FromRows(bench_grid::ScatteredRows(28)));
    map = Game::LevelMap::Create(kMapName, metadata);
    Game::InstallLevelMap(*level, map);

    building.enterPoints.Append(Game::OrientedPoint{0, 40, 4});
    level->mainBuilding = Place(building, 500, 360);
    for (int32_t dx = 0; dx < 3; ++dx) {
      for (int32_t dy = 0; dy < 2; ++dy) blocker.blockedPoints[0].Append(IntPoint{dx * 10, dy * 10});
    }
    for (int32_t i = 0; i < 40; ++i) Place(blocker, static_cast<float>(40 + (i % 8) * 120), static_cast<float>(40 + (i / 8) * 140));
    tracked.enterPoints.Append(Game::OrientedPoint{-20, 10, 2});
    tracked.enterPoints.Append(Game::OrientedPoint{20, 10, 6});
    for (int32_t i = 0; i < 60; ++i) Place(tracked, static_cast<float>(70 + (i % 10) * 95), static_cast<float>(90 + (i / 10) * 110));
  }
  ~BenchWorld() {
    gMapGridCache->Clear();
    gSpriteAnimationCache->Clear();
  }

  Handle<Game::GameObject> Place(Game::ObjectEditor& t, float x, float y) {
    Handle<Game::GameObject> object = Create<Game::GameObject>();
    object->objectTemplate = &t;
    object->x = x;
    object->y = y;
    level->AddObject(object);
    map->Register(object);
    return object;
  }

  MetadataNative::LevelMap metadata;
  Game::MainBuildingEditor building;
  Game::DecorationNPCEditor blocker;  // one blocked set, not tracked
  Game::TreeEditor tracked;
  level_test::ScopedLevel scope;
  Handle<level_test::TestLevel>& level = scope.level;
  Handle<Game::LevelMap> map;
};

void BM_RefreshBlockersAndReachability(benchmark::State& state) {
  BenchWorld world;
  if (world.map->blockers.Count() != 40 || world.map->reachTracked.Count() != 61) state.SkipWithError("bad world");
  for (auto _ : state) world.map->Refresh(true, false);
  int32_t reached = 0;
  for (uint8_t f : world.map->cellFlags) reached += (f & kCellReachable) != 0;
  state.counters["reachable cells"] = reached;
}
BENCHMARK(BM_RefreshBlockersAndReachability)->Unit(benchmark::kMicrosecond);

void BM_RefreshBlockersOnly(benchmark::State& state) {
  BenchWorld world;
  for (auto _ : state) world.map->Refresh(false, false);
}
BENCHMARK(BM_RefreshBlockersOnly)->Unit(benchmark::kMicrosecond);

// 30 walkers spread over the west half, each under way to one of 30 objects in the east half.
void BM_RefreshReplanning30Walkers(benchmark::State& state) {
  BenchWorld world;
  Game::ObjectEditor target;
  target.enterPoints.Append(Game::OrientedPoint{0, 20, 4});
  target.enterPoints.Append(Game::OrientedPoint{30, 0, 6});
  for (int32_t i = 0; i < 30; ++i) {
    Handle<Game::ActiveObject> walker = Create<Game::ActiveObject>();
    walker->x = static_cast<float>(30 + (i % 6) * 70);
    walker->y = static_cast<float>(40 + (i / 6) * 140);
    world.level->AddObject(walker);
    Handle<Game::MapObject> goal = Create<Game::MapObject>();
    goal->objectTemplate = &target;
    goal->x = static_cast<float>(560 + (i % 5) * 90);
    goal->y = static_cast<float>(30 + (i / 5) * 120);
    world.level->AddObject(goal);
    Handle<Game::Task> step = Game::MakeTargetTask(walker, goal);
    step->PlanPath();
    world.map->walkingTasks.Append(step);
  }
  int64_t routed = 0;
  for (auto _ : state) {
    world.map->Refresh(true, false);
    for (const Handle<Game::Task>& step : world.map->walkingTasks) routed += !step->path.IsEmpty();
  }
  state.counters["routed walkers"] = static_cast<double>(routed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RefreshReplanning30Walkers)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
