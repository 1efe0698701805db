// One step and one drawing of level 1 of the sample campaign (water with caustics, ground and side
// tiles, the HUD) with 300 further objects on it, each drawing one quad, into the recording device.
// BM_LevelStep times Level::Update (the timer, the ripples, every object's update, the stock goals);
// BM_LevelDraw times Level::Draw (the water composed in its target, the ground, the objects sorted
// and drawn, one frame each), warm: the first draw, which loads the pictures, is not timed.
#include <benchmark/benchmark.h>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "presentation/quad_batcher.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kObjects = 300;

// A flat square where it stands.
class Square final : public Game::GameObject {
 public:
  void Draw(QuadBatcher& batcher) override {
    batcher.DrawImage(nullptr, QuadRect{x, y, 16.0f, 16.0f}, TextureRect{0, 0, 1, 1}, Color{90, 140, 60, 255});
  }
};

// Level 1 made current with the squares on it; null when it did not load.
Game::GameScreen* LevelWithSquares() {
  NewRun();
  Game::GameInit();
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  if (!game.ChangeScreen(Game::ScreenId::LevelScreenBase + 1) || !game.levelScreen) return nullptr;
  game.heldScreen = game.currentScreen;
  Game::GameScreen& level = *game.levelScreen;
  for (int32_t i = 0; i < kObjects; ++i) {
    const Handle<Game::GameObject> square = level.AddObject(Create<Square>());
    square->SetPosition(Point{static_cast<float>(20 + (i % 20) * 48), static_cast<float>(40 + (i / 20) * 44)});
  }
  level.Update(1.0f / 60.0f);  // every object updated once: drawn from now on
  return &level;
}

void BM_LevelStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Game::GameScreen* level = LevelWithSquares();
  if (!level) {
    Game::GameDone();
    return state.SkipWithError("level 1 did not load");
  }
  for (auto _ : state) level->Update(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(level->objects.Count());
  Game::GameDone();
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

void BM_LevelDraw(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  Game::GameScreen* level = LevelWithSquares();
  if (!level || !g_quadBatcher) {
    Game::GameDone();
    return state.SkipWithError("level 1 did not load");
  }
  const auto draw = [level] {
    g_quadBatcher->BeginFrame();
    level->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
  };
  draw();  // the first draw loads and uploads the pictures: not timed
  for (auto _ : state) draw();
  state.counters["objects"] = static_cast<double>(level->objects.Count());
  Game::GameDone();
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
