// A layout of 1,000 placements turned into objects and added to a screen, as a level's load does:
// CreateObjectFromEditor and AddObject for each, the objects of a small test class standing in
// for a game class (template and record given to its constructor, its place read from the record).
// The screen's making and release are outside the measure.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_main.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/object_factory.h"
#include "game/app/object_factory_testing.h"
#include "game/templates/game_object_editor.h"

namespace {

constexpr int kPlacements = 1000;

class Marker final : public Game::GameObject {
 public:
  Marker(Game::BridgeEditor*, Game::GameObjectEditor*) {}
  void ApplyPlacement() override {
    x = static_cast<float>(placement->X);
    y = static_cast<float>(placement->Y);
    width = height = 16.0f;
  }
};

void BM_CreateAndAddObjects(benchmark::State& state) {
  Game::ScopedObjectClass markers(Game::TypeId::BridgeEditor,
                                  &Game::MakeFromLayout<Marker, Game::BridgeEditor, Game::FactoryArgs::TP>);
  Handle<Game::Game> game = Create<Game::Game>();
  Game::gGame = game.Get();
  Game::BridgeEditor bridge;
  std::vector<Game::GameObjectEditor> records(kPlacements);
  for (int i = 0; i < kPlacements; ++i) {
    records[i].X = (i * 37) % 1024;
    records[i].Y = (i * 53) % 768;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Handle<Game::GameScreen> screen = Create<Game::GameScreen>();
    state.ResumeTiming();
    for (Game::GameObjectEditor& record : records) screen->AddObject(screen->CreateObjectFromEditor(&bridge, &record));
    state.PauseTiming();
    if (screen->objects.Count() != kPlacements || !screen->objects[kPlacements - 1]) {
      state.SkipWithError("objects missing");
    }
    screen = nullptr;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPlacements);
  game = nullptr;
  Game::gGame = nullptr;
}
BENCHMARK(BM_CreateAndAddObjects)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
