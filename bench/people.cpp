// People on level -3 of the sample campaign, the real game on the recording device: a 17 ms step of
// the level with 60 people walking long routes outside, each raising its run dust through the
// particle kit (the dust objects step with the level), and the draw of that level with 60 gain
// marks rising over it. A level step lasts 17 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/app/level_services.h"
#include "game/effects/float_text.h"
#include "presentation/quad_batcher.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

constexpr int32_t kPeople = 60;

// The game on level -3 with kPeople people outside at the run dust's speed.
struct PeopleLevel : WalkingLevel<Game::Human> {
  PeopleLevel() : WalkingLevel(380.0f) {
    if (!loaded) return;
    Game::LevelWalkSpeed = 200.0f;  // the run dust
    AddWalkers(kPeople, 200.0f, 60.0f);
  }
};

void BM_LevelStepWithPeopleWalking(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  PeopleLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(120);  // under way, the dust risen
  for (auto _ : state) world.Run(1);
  int32_t raising = 0;
  for (const Handle<Game::Human>& human : world.walkers) raising += human->runParticles->running ? 1 : 0;
  state.counters["raising dust"] = raising;
}
BENCHMARK(BM_LevelStepWithPeopleWalking)->Unit(benchmark::kMicrosecond);

void BM_LevelDrawWithPeopleAndMarks(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  PeopleLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load");
  world.Run(60);
  for (const Handle<Game::Human>& human : world.walkers) {
    Game::FloatText::CreateWithIcon(u"+5", Game::kWoodIconBig, Game::kFloatTextGreen)->ShowAt({human->x, human->y});
  }
  world.level->Update(bench_walking::kStep);
  QuadBatcher& batcher = *g_quadBatcher;
  for (auto _ : state) {
    batcher.BeginFrame();
    world.level->Draw(batcher);
    batcher.EndFrame();
  }
}
BENCHMARK(BM_LevelDrawWithPeopleAndMarks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
