// The level's goals on level -3 of the sample campaign, the real game on the recording device: one
// step of the goals panel and its 124 goal items with five goals of the level, three of them
// listed (each listed line laid out again, as every step does), and one draw of the band with its
// summary and the three lines. A level step lasts 17 ms.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "bench/walking_level.h"
#include "game/actors/human.h"
#include "game/app/game.h"
#include "game/app/goal_kind.h"
#include "game/app/levels_info.h"
#include "game/level/goals_panel.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"

namespace {

using bench_walking::WalkingLevel;
using sample_game::TheEngine;

// Level -3 with five goals of the level, in order wood, stone, silver, food, trees.
struct GoalsLevel : WalkingLevel<Game::Human> {
  GoalsLevel() : WalkingLevel(380.0f) {
    if (!loaded) return;
    panel = Game::GoalsPanel::OfLevel();
    auto* shown = dynamic_cast<Game::Level*>(level.Get());
    if (!panel || !shown) {
      loaded = false;
      return;
    }
    Game::LevelInfo& row = Game::gGame->levelsInfo.levels.At(shown->levelIndex);
    int32_t order = 1;
    for (const Game::GoalKind kind :
         {Game::GoalKind::Wood, Game::GoalKind::Stone, Game::GoalKind::Silver, Game::GoalKind::Food, Game::GoalKind::Tree}) {
      Game::GoalInfo& goal = row.goals.At(static_cast<int32_t>(kind));
      goal.target = 10;
      goal.order = order++;
    }
    panel->SortGoals();
  }
  // What the screen steps of the goals: the panel and every item.
  void StepGoals() {
    panel->Update(bench_walking::kStep);
    for (const Handle<Game::GoalItem>& item : panel->items) item->Update(bench_walking::kStep);
  }

  Game::GoalsPanel* panel = nullptr;
};

void BM_GoalsStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  GoalsLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load with its goals panel");
  for (auto _ : state) world.StepGoals();
  state.counters["listed"] = 3;
}
BENCHMARK(BM_GoalsStep)->Unit(benchmark::kMicrosecond);

void BM_GoalsBandDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  GoalsLevel world;
  if (!world.loaded) return state.SkipWithError("level -3 did not load with its goals panel");
  world.StepGoals();
  QuadBatcher& batcher = *g_quadBatcher;
  for (auto _ : state) {
    batcher.BeginFrame();
    world.panel->Draw(batcher);
    for (const Handle<Game::GoalItem>& item : world.panel->items) {
      if (item->shown) item->Draw(batcher);
    }
    batcher.EndFrame();
  }
}
BENCHMARK(BM_GoalsBandDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
