// The weather's cost on level 1 of the sample campaign, its rain and snow at full strength with
// their pools grown as far as they go (799 of 800 drops; the flakes land and are made again after
// some 14 s, so their pool levels off near 580), and a fog: BM_WeatherStep times one level step
// (Level::Update: the ripples, the pools, every object), BM_WeatherDraw the rain's and the snow's
// draws and the overlay's painting, BM_RipplesDraw the water drawn through its mesh.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/effects/shadow_map.h"
#include "game/effects/water_ripples.h"
#include "game/effects/weather.h"
#include "game/level/level.h"
#include "presentation/quad_batcher.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr float kStep = 0.017f;

// Level 1 made current, in rain, snow and fog at full strength, 30 s in; null when it did not load.
Game::Level* StormyLevel() {
  NewRun();
  Game::GameInit();
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  if (!game.ChangeScreen(Game::ScreenId::LevelScreenBase + 1) || !game.levelScreen) return nullptr;
  game.heldScreen = game.currentScreen;
  auto* level = dynamic_cast<Game::Level*>(game.levelScreen.Get());
  if (!level) return nullptr;
  level->rain->SetUp(true, 100.0f);
  level->snow->SetUp(true, 100.0f);
  level->shadowMap = Game::ShadowMap::Create(60.0f, true);
  level->AddObject(level->shadowMap);
  for (int i = 0; i < 1800; ++i) level->Update(kStep);  // the pools full, the fades done
  return level;
}

void BM_WeatherStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Game::Level* level = StormyLevel();
  if (!level) {
    Game::GameDone();
    return state.SkipWithError("level 1 did not load");
  }
  for (auto _ : state) level->Update(kStep);
  state.counters["drops"] = static_cast<double>(level->rain->drops.Count());
  state.counters["flakes"] = static_cast<double>(level->snow->flakes.Count());
  Game::GameDone();
}
BENCHMARK(BM_WeatherStep)->Unit(benchmark::kMicrosecond);

void BM_WeatherDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Game::Level* level = StormyLevel();
  if (!level || !g_quadBatcher) {
    Game::GameDone();
    return state.SkipWithError("level 1 did not load");
  }
  for (auto _ : state) {
    g_quadBatcher->BeginFrame();
    level->shadowMap->RenderOverlay(*g_quadBatcher);
    level->rain->Draw(*g_quadBatcher);
    level->snow->Draw(*g_quadBatcher);
    level->shadowMap->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
  }
  Game::GameDone();
}
BENCHMARK(BM_WeatherDraw)->Unit(benchmark::kMicrosecond);

void BM_RipplesDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Game::Level* level = StormyLevel();
  if (!level || !g_quadBatcher || !level->ripples) {
    Game::GameDone();
    return state.SkipWithError("level 1 did not load");
  }
  for (auto _ : state) {
    g_quadBatcher->BeginFrame();
    level->ripples->Draw(*g_quadBatcher, level->waterTarget);
    g_quadBatcher->EndFrame();
  }
  Game::GameDone();
}
BENCHMARK(BM_RipplesDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
