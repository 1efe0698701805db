// Level -3 of the sample campaign loaded through the screen switch, as the fade does it: the level
// screen made, its metadata, level file and layout, walk map, ground and side tiles, placed objects
// and sounds, then the runtime atlas reset and the caches pruned. The graphics are the recording
// device and the sound the manual output.
//
// BM_LevelFirstLoad is the first load of a run (the level file and the walk grid are read);
// BM_LevelLoadAgain a later one (the layout and the grid are kept for the run, the metadata is read
// again), the level before it let go on the way. BM_LevelLoad500Objects is a first load of a
// generated level -3 of 500 placements: the main building and 499 oaks, made as plain placed
// objects that block their cells on the walk map.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_main.h"
#include "bench/sample_game.h"
#include "engine/app/settings_testing.h"
#include "engine/platform/sys_folders.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/object_factory_testing.h"
#include "game/app/screen_id.h"
#include "game/templates/game_object_editor.h"
#include "tools/samplekit/samplekit.h"

namespace {

using sample_game::NewRun;
using sample_game::TheEngine;

constexpr int32_t kLevelMinus3 = Game::ScreenId::LevelScreenBase - 3;

// The switch as the fade makes it: nothing else holds the screen that goes.
bool SwitchTo(int32_t id) {
  Game::Game& game = *Game::gGame;
  game.heldScreen = nullptr;
  const bool made = game.ChangeScreen(id);
  game.heldScreen = game.currentScreen;
  return made && game.levelScreen;
}

// Times level -3's load in a new run of the game per iteration; the number of objects on the
// level the last time, or -1 when it did not load.
int32_t TimeFirstLoads(benchmark::State& state) {
  int32_t objects = -1;
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    Game::GameInit();
    state.ResumeTiming();
    const bool loaded = SwitchTo(kLevelMinus3);
    state.PauseTiming();
    objects = loaded ? Game::gGame->levelScreen->objects.Count() : -1;
    Game::GameDone();
    state.ResumeTiming();
    if (!loaded) break;
  }
  return objects;
}

void BM_LevelFirstLoad(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  if (TimeFirstLoads(state) < 0) state.SkipWithError("level -3 did not load");
}
BENCHMARK(BM_LevelFirstLoad)->Unit(benchmark::kMillisecond);

void BM_LevelLoadAgain(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  NewRun();
  Game::GameInit();
  bool loaded = SwitchTo(kLevelMinus3);
  for (auto _ : state) {
    loaded = loaded && SwitchTo(kLevelMinus3);
  }
  Game::GameDone();
  if (!loaded) state.SkipWithError("level -3 did not load");
}
BENCHMARK(BM_LevelLoadAgain)->Unit(benchmark::kMillisecond);

// An oak as the loader sees it: placed where its record says.
class PlacedOak final : public Game::GameObject {
 public:
  void ApplyPlacement() override {
    if (placement) SetPosition(Point{static_cast<float>(placement->X), static_cast<float>(placement->Y)});
  }
};

Handle<Game::GameObject> MakeOak(Game::GameScreen&, Game::ObjectEditor&, Game::GameObjectEditor&) {
  return Create<PlacedOak>();
}

// The sample tree with level -3's file holding the main building and 499 oaks on a grid over the
// meadow, written once into a folder of its own.
std::filesystem::path FiveHundredObjectTree() {
  static const std::filesystem::path folder = [] {
    std::string placements = "<Editor Name=\"Objects\\MainBuilding\" Type=\"3\" X=\"170\" Y=\"250\"/>";
    for (int i = 0; i < 499; ++i) {
      const int x = 40 + (i % 25) * 38;
      const int y = 60 + (i / 25) * 34;
      placements += "<Editor Name=\"Objects\\Trees\\Oak\" Type=\"3\" X=\"" + std::to_string(x) + "\" Y=\"" +
                    std::to_string(y) + "\"/>";
    }
    const std::filesystem::path where = sample_game::TheEngine().home / "five_hundred";
    std::string error;
    samplekit::SampleKit::FullSample()
        .File("Data\\settings\\Levels\\level_-3.bin",
              "<Editors><Editor Name=\"Levels\\level_-3\" Type=\"1\">" + placements + "</Editor></Editors>")
        .WriteTo(where, &error);
    return error.empty() ? where : std::filesystem::path();
  }();
  return folder;
}

void BM_LevelLoad500Objects(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  const std::filesystem::path tree = FiveHundredObjectTree();
  if (tree.empty()) return state.SkipWithError("the generated tree could not be written");
  const Game::ScopedObjectClass oaks(Game::TypeId::TreeEditor, &MakeOak);
  sysSetProgramFolder(tree.string());
  appResetSettings();  // the program folder is read anew
  const int32_t objects = TimeFirstLoads(state);
  sysSetProgramFolder(samplekit::SampleKit::FullSample().base().string());
  appResetSettings();
  if (objects < 500) return state.SkipWithError("the generated level did not load its 500 objects");
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LevelLoad500Objects)->Unit(benchmark::kMillisecond);

// Every level of the sample campaign loaded in a new run per iteration, as BM_LevelFirstLoad loads
// level -3: no level's load should stand far above the others'.
void BM_CampaignLevelLoad(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  const auto level = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    Game::GameInit();
    state.ResumeTiming();
    const bool loaded = SwitchTo(Game::ScreenId::LevelScreenBase + level);
    state.PauseTiming();
    Game::GameDone();
    state.ResumeTiming();
    if (!loaded) return state.SkipWithError("the level did not load");
  }
}
BENCHMARK(BM_CampaignLevelLoad)->DenseRange(-3, -1)->DenseRange(1, 44)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
