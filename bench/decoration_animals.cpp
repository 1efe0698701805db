// One step of level 1 of the sample campaign with 300 decoration animals on it, made by the object
// factory from the sample's templates as a level file places them: walkers, butterflies, still
// animals, jumping stoats, eagle's nests and lizards in turn. BM_DecorationAnimalsStep times
// Level::Update; a step of the whole level with them should stay well under a millisecond.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/screen_id.h"
#include "game/templates/editor_registry.h"
#include "game/templates/game_object_editor.h"
#include "game/templates/object_editor.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kAnimals = 300;
constexpr const char* kKinds[] = {
    "Objects\\Decorations\\Hedgehog1", "Objects\\Decorations\\Stoat1",     "Objects\\Decorations\\Rabbit",
    "Objects\\Decorations\\Frog",      "Objects\\Decorations\\Butterfly1", "Objects\\Decorations\\Elk",
    "Objects\\Decorations\\Goose1",    "Objects\\Decorations\\Stoat2",     "Objects\\Decorations\\EagleNest",
    "Objects\\decoration_lizzard",
};

// Level 1 made current with the animals on it (their records in `records`); null when it did not
// load or an animal could not be made.
Game::GameScreen* LevelWithAnimals(std::vector<std::unique_ptr<Game::GameObjectEditor>>& records) {
  NewRun();
  Game::GameInit();
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  if (!game.ChangeScreen(Game::ScreenId::LevelScreenBase + 1) || !game.levelScreen) return nullptr;
  game.heldScreen = game.currentScreen;
  Game::GameScreen& level = *game.levelScreen;
  for (int32_t i = 0; i < kAnimals; ++i) {
    auto* kind = dynamic_cast<Game::ObjectEditor*>(Game::gEditorRegistry->FindEditor(kKinds[i % std::size(kKinds)]));
    if (!kind) return nullptr;
    records.push_back(std::make_unique<Game::GameObjectEditor>());
    Game::GameObjectEditor& record = *records.back();
    record.objectTemplate = kind;
    record.X = 20 + (i % 20) * 48;
    record.Y = 40 + (i / 20) * 44;
    const Handle<Game::GameObject> animal = level.CreateObjectFromEditor(kind, &record);
    if (!animal) return nullptr;
    level.AddObject(animal);
  }
  level.Update(1.0f / 60.0f);
  return &level;
}

void BM_DecorationAnimalsStep(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  std::vector<std::unique_ptr<Game::GameObjectEditor>> records;
  Game::GameScreen* level = LevelWithAnimals(records);
  if (!level) {
    Game::GameDone();
    return state.SkipWithError("level 1 or an animal did not load");
  }
  for (auto _ : state) level->Update(1.0f / 60.0f);
  state.counters["objects"] = static_cast<double>(level->objects.Count());
  Game::GameDone();
}
BENCHMARK(BM_DecorationAnimalsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
