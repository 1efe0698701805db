// The stone-fall manager's attempt on level 8 of the sample campaign, which runs every 2 s while
// stones are wanted: one pass over the level's objects, the shuffle, and for each of the four free
// stones its body put on the map, the level map marked and flooded again and the ways tested, then
// the accepted ones armed (every walk planned anew). The stones are put back in the sky between
// runs, untimed.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/actors/level_map.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/objects/stone_fall.h"
#include "game/objects/stone_fall_manager.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

void BM_StoneFallAttempt(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  NewRun();
  Game::GameInit();
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  if (!game.ChangeScreen(Game::ScreenId::LevelScreenBase + 8) || !game.levelScreen) {
    Game::GameDone();
    return state.SkipWithError("level 8 did not load");
  }
  game.heldScreen = game.currentScreen;
  Game::GameScreen& level = *game.levelScreen;
  level.Update(1.0f / 60.0f);
  Game::StoneFallManager* manager = nullptr;
  std::vector<Game::StoneFall*> stones;
  for (const Handle<Game::GameObject>& object : level.objects) {
    if (auto* m = dynamic_cast<Game::StoneFallManager*>(object.Get())) manager = m;
    if (auto* s = dynamic_cast<Game::StoneFall*>(object.Get())) stones.push_back(s);
  }
  if (!manager) {
    Game::GameDone();
    return state.SkipWithError("level 8 has no stone-fall manager");
  }
  for (auto _ : state) {
    manager->DropStones(4);
    state.PauseTiming();
    for (Game::StoneFall* stone : stones) {
      stone->armed = stone->falling = 0;
      stone->variant = Game::StoneFall::kFreeCells;
    }
    level.levelMap->Refresh(true, false);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(level.objects.Count());
  Game::GameDone();
}
BENCHMARK(BM_StoneFallAttempt)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
