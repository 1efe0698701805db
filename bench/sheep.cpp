// A herd on the sample's sheep meadow (level 10): 40 sheep crossing it toward their end zone, both
// troughs filled and taken, so that every free sheep weighs them on every step. BM_HerdStep times
// Level::Update with the herd (each sheep's walk and its look for food, the map objects following
// them); the sheep are put back at the east edge when they reach the end zone's side.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/objects/sheep.h"
#include "game/objects/sheep_feeder.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kSheep = 40;
constexpr float kStep = 0.017f;

void BM_HerdStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  NewRun();
  Game::GameInit();
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  if (!game.ChangeScreen(Game::ScreenId::LevelScreenBase + 10) || !game.levelScreen) {
    Game::GameDone();
    return state.SkipWithError("level 10 did not load");
  }
  game.heldScreen = game.currentScreen;
  Game::GameScreen& level = *game.levelScreen;
  for (const Handle<Game::GameObject>& object : level.objects) {
    if (auto* feeder = dynamic_cast<Game::SheepFeeder*>(object.Get())) {
      feeder->OnWorkFinished({});
      feeder->occupied = 1;
    }
  }
  std::vector<Handle<Game::Sheep>> herd;
  for (int32_t i = 0; i < kSheep; ++i) {
    Handle<Game::Sheep> sheep = Game::Sheep::Create();
    sheep->Start(Point{980.0f - 20.0f * static_cast<float>(i), 580.0f + static_cast<float>(i % 4) * 10.0f}, 0);
    level.AddObject(sheep);
    herd.push_back(sheep);
  }
  for (auto _ : state) {
    level.Update(kStep);
    state.PauseTiming();
    for (Handle<Game::Sheep>& sheep : herd) {
      if (sheep->active) continue;
      sheep = Game::Sheep::Create();
      sheep->Start(Point{980.0f, 580.0f}, 0);
      level.AddObject(sheep);
    }
    state.ResumeTiming();
  }
  state.counters["sheep"] = static_cast<double>(herd.size());
  herd.clear();
  Game::GameDone();
}
BENCHMARK(BM_HerdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
