// The farms on level -3 of the sample campaign, the real game on the recording device: 40 farms
// and 40 improved farms standing in rows, every other one at work, stepped and drawn: the farms'
// fades and clip cycles, the crosses turning in perspective (a transform of their own each), on top
// of what every building does each step. A settlement holds a handful of them; this is a crowded
// level. Up to ten steps and one draw run in a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/buildings/food_factory.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kEachKind = 40;

// The farms' records: they outlive the game, which ends after the level's members are gone.
std::vector<std::unique_ptr<Game::GameObjectEditor>>& Records() {
  static std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
  return records;
}

struct FarmLevel : WalkingLevel<Game::Human> {
  FarmLevel() : WalkingLevel(700.0f) {
    if (!loaded) return;
    for (int32_t i = 0; i < 2 * kEachKind; ++i) {
      Handle<Game::Factory> farm;
      if (i % 2) {
        farm = Game::FoodFactory2::Make();
      } else {
        farm = Game::FoodFactory::Make();
      }
      auto record = std::make_unique<Game::GameObjectEditor>();
      record->X = 20 + (i % 10) * 100;
      record->Y = 20 + (i / 10) * 80;
      farm->placement = record.get();
      Records().push_back(std::move(record));
      farm->buildProgress = 1.0f;
      if (i % 4 < 2) farm->workProgress = 0.5f;  // at work, never finishing
      level->AddObject(farm);
      farm->ApplyPlacement();
      farms.push_back(farm);
    }
  }
  ~FarmLevel() { farms.clear(); }

  std::vector<Handle<Game::Factory>> farms;
};

void BM_FarmsStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  FarmLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(60);  // under way
  for (auto _ : state) {
    for (const Handle<Game::Factory>& farm : world.farms) farm->Update(bench_walking::kStep);
  }
  state.counters["farms"] = static_cast<double>(world.farms.size());
}
BENCHMARK(BM_FarmsStep)->Unit(benchmark::kMicrosecond);

void BM_FarmsDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  FarmLevel world;
  if (!world.loaded || !g_quadBatcher) return state.SkipWithError("level -3 did not load");
  world.Run(60);
  for (auto _ : state) {
    g_quadBatcher->BeginFrame();
    for (const Handle<Game::Factory>& farm : world.farms) farm->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
  }
  state.counters["farms"] = static_cast<double>(world.farms.size());
}
BENCHMARK(BM_FarmsDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
