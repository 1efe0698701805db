// Trees on level -3 of the sample campaign, the real game on the recording device: a 17 ms step of
// the level with 200 trees of the sample's oak (their map-object step, sway, shadows and icons),
// a tenth of them toppling or springing up again at any time, and one draw of the level with them.
// Up to ten steps run in a frame: one must take well under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/objects/tree.h"
#include "game/templates/editor_classes.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "presentation/quad_batcher.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kTrees = 200;

// The trees' records: they outlive the game, which ends after the level's members are gone.
std::vector<std::unique_ptr<Game::GameObjectEditor>>& Records() {
  static std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
  return records;
}

struct Forest : WalkingLevel<Game::Human> {
  Forest() : WalkingLevel(380.0f) {
    if (!loaded) return;
    auto* oak = Game::GetOrCreateEditor<Game::TreeEditor>("Objects\\Trees\\Oak");
    if (!oak) {
      loaded = false;
      return;
    }
    for (int32_t i = 0; i < kTrees; ++i) {
      auto record = std::make_unique<Game::GameObjectEditor>();
      record->X = 40 + (i % 20) * 50;
      record->Y = 120 + (i / 20) * 64;
      record->objectTemplate = oak;
      Handle<Game::Tree> tree = Create<Game::Tree>(level, oak, record.get());
      tree->ApplyPlacement();
      level->AddObject(tree);
      Records().push_back(std::move(record));
      trees.push_back(tree);
    }
  }
  ~Forest() { trees.clear(); }

  // A tenth of the trees keep falling and growing again, by turns.
  void Step() {
    for (size_t i = 0; i < trees.size(); i += 10) {
      Game::Tree& tree = *trees[i];
      if (tree.standing && !tree.growing && tree.fallProgress == 0.0f) tree.fallProgress = 0.0001f;
      if (!tree.standing) tree.Regrow();
    }
    Run(1);
  }

  std::vector<Handle<Game::Tree>> trees;
};

void BM_LevelStepWithTwoHundredTrees(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Forest world;
  if (!world.loaded) return state.SkipWithError("level -3 or its oak did not load");
  for (int i = 0; i < 60; ++i) world.Step();  // under way
  for (auto _ : state) world.Step();
  state.counters["trees"] = static_cast<double>(world.trees.size());
}
BENCHMARK(BM_LevelStepWithTwoHundredTrees)->Unit(benchmark::kMicrosecond);

void BM_DrawTwoHundredTrees(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Forest world;
  if (!world.loaded || !g_quadBatcher) return state.SkipWithError("level -3 or its oak did not load");
  world.Step();
  for (auto _ : state) {
    g_quadBatcher->BeginFrame();
    for (const Handle<Game::Tree>& tree : world.trees) tree->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
  }
  state.counters["trees"] = static_cast<double>(world.trees.size());
}
BENCHMARK(BM_DrawTwoHundredTrees)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
