// Houses on level -3 of the sample campaign, the real game on the recording device: a 17 ms step
// of the level with 60 houses of the six types, each producing a batch every 2 s, which waits with
// its shield shown until the next second's collect takes it (the batch given back as a collect
// would), while their upgrade icons, stars and smoke follow. Up to ten steps run in a frame: one
// must take well under 1.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/worker.h"
#include "game/app/game.h"
#include "game/app/objects_info.h"
#include "game/buildings/house.h"
#include "game/templates/game_object_editor.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kHouses = 60;

struct HouseLevel : WalkingLevel<Game::Worker> {
  HouseLevel() : WalkingLevel(600.0f) {
    if (!loaded) return;
    for (int32_t type = 0; type < Game::House::kTypeCount; ++type) {
      Game::ObjectInfo& row = Game::gGame->objectsInfo[static_cast<Game::ObjectKind>(
          static_cast<int32_t>(Game::ObjectKind::House1) + type)];
      row.timeUpdate = 2.0f;
      row.slotsNumber = 1000000;
    }
    for (int32_t i = 0; i < kHouses; ++i) {
      Handle<Game::House> house = Game::House::Make(i % Game::House::kTypeCount);
      auto record = std::make_unique<Game::GameObjectEditor>();
      record->X = 40 + (i % 10) * 95;
      record->Y = 60 + (i / 10) * 105;
      record->objectTemplate = house->objectTemplate;
      house->placement = record.get();
      records.push_back(std::move(record));
      house->buildProgress = 1.0f;
      house->ApplyPlacement();
      house->generationTimer = static_cast<float>(i) * 0.03f;  // spread over the period
      level->AddObject(house);
      houses.push_back(house);
    }
  }
  ~HouseLevel() {
    for (const Handle<Game::House>& house : houses) level->RemoveObject(house);
    houses.clear();
  }

  void Step() {
    Run(1);
    ++steps;
    if (steps % 60 != 0) return;
    for (const Handle<Game::House>& house : houses) {  // the collects of a second
      house->ownInfo = Game::ObjectInfo();
      house->storedBatches = 0;
    }
  }

  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;  // outlive the houses
  std::vector<Handle<Game::House>> houses;
  int64_t steps = 0;
};

void BM_LevelStepWithProducingHouses(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  HouseLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  for (int i = 0; i < 120; ++i) world.Step();  // under way
  for (auto _ : state) world.Step();
  state.counters["houses"] = kHouses;
}
BENCHMARK(BM_LevelStepWithProducingHouses)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
