// Workers on level -3 of the sample campaign, the real game on the recording device, its walk map
// replaced by snow: a 17 ms step of the level with 60 workers walking long routes, each leaving a
// print of a foot twice a walk loop (the prints fade over 4 seconds, so some 800 lie on the level
// at once and step with it), and the draw of that level. A level step lasts 17 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/grid_picture.h"
#include "bench/sample_game.h"
#include "data/metadata/metadata_records.h"
#include "game/actors/level_map.h"
#include "game/actors/map_object.h"
#include "game/actors/task.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/effects/foot_print.h"
#include "game/templates/object_editor.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kWorkers = 60;
constexpr float kStep = 0.017f;
constexpr const char* kSnowMap = "data\\images\\levels\\bench_snow.map";

// The game on level -3, all snow, with kWorkers workers outside, each walking to one of two far
// targets and, when it arrives, to the other.
struct SnowLevel {
  SnowLevel() {
    NewRun();
    Game::GameInit();
    Game::Game& game = *Game::gGame;
    game.heldScreen = nullptr;
    loaded = game.ChangeScreen(Game::ScreenId::LevelScreenBase - 3) && game.levelScreen;
    game.heldScreen = game.currentScreen;
    if (!loaded) return;
    level = game.levelScreen;
    const std::vector<std::string> snow(kGridRows, std::string(kGridColumns, '4'));
    gMapGridCache->Insert(String(kSnowMap), bench_grid::FromRows(snow));
    Game::InstallLevelMap(*level, Game::LevelMap::Create(kSnowMap, record));
    place.enterPoints.Append(Game::OrientedPoint{0, 0, 4});
    for (const float x : {60.0f, 960.0f}) {
      Handle<Game::MapObject> target = Create<Game::MapObject>();
      target->objectTemplate = &place;
      target->x = x;
      target->y = 600.0f;
      level->AddObject(target);
      ends.push_back(target);
    }
    for (int32_t i = 0; i < kWorkers; ++i) {
      Handle<Game::Worker> worker = Game::Worker::Create();
      worker->x = 100.0f + static_cast<float>(i % 12) * 70.0f;
      worker->y = 350.0f + static_cast<float>(i / 12) * 50.0f;
      worker->outside = 1;
      level->AddObject(worker);
      workers.push_back(worker);
    }
  }
  ~SnowLevel() {
    workers.clear();
    ends.clear();
    level = nullptr;
    Game::GameDone();
  }
  // Sends every worker without a task to the end it is further from.
  void KeepWalking() {
    for (const Handle<Game::Worker>& worker : workers) {
      if (!worker->runningTasks.IsEmpty()) continue;
      const Handle<Game::ActiveObject> owner = Handle<Game::ActiveObject>::FromIndexCounted(worker->selfIndex);
      Handle<Game::Task> job = Game::MakeStepTask(owner);
      job->steps.Append(Game::MakeTargetTask(owner, ends[worker->x < 500.0f ? 1 : 0]));
      worker->QueueTask(job);
    }
  }
  void Run(int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
      KeepWalking();
      level->Update(kStep);
    }
  }
  int32_t Prints() const {
    int32_t n = 0;
    for (const Handle<Game::GameObject>& object : level->objects) {
      n += dynamic_cast<Game::FootPrint*>(object.Get()) ? 1 : 0;
    }
    return n;
  }

  bool loaded = false;
  MetadataNative::LevelMap record;
  Game::ObjectEditor place;
  Handle<Game::GameScreen> level;
  std::vector<Handle<Game::MapObject>> ends;
  std::vector<Handle<Game::Worker>> workers;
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
  for (auto _ : state) {
    batcher.BeginFrame();
    world.level->Draw(batcher);
    batcher.EndFrame();
  }
  state.counters["prints"] = world.Prints();
}
BENCHMARK(BM_LevelDrawWithWorkersOnSnow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
