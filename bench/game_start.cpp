// The game's start on the sample campaign: GameInit (the game object and its splines, the data load
// with the particle kit, the sound library, metadata, template files, animation list, spreadsheets,
// and Initialize up to the splash screen and the menu music), and GameDone. The graphics are the
// recording device and the sound the manual output, so the figures are the game's own work.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_main.h"
#include "data/directory_info_testing.h"
#include "engine/app/input.h"
#include "engine/app/settings.h"
#include "engine/app/settings_testing.h"
#include "engine/app/window.h"
#include "engine/app/window_state.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/sys_folders.h"
#include "engine/platform/sys_folders_testing.h"
#include "engine/sound/sound_lib.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_start.h"
#include "runtime/log.h"
#include "tools/samplekit/samplekit.h"

namespace {

namespace fs = std::filesystem;

// The engine started once on the sample tree, with the user's folders in a temporary folder.
struct Engine {
  Engine() {
    home = fs::temp_directory_path() / ("kqbench_start_" + std::to_string(::getpid()));
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    sysSetProgramFolder(samplekit::SampleKit::FullSample().base().string());
    appResetSettings();
    sndSetOutput(AudioOutput::Manual);
    gfx::UseRecordingBackend(gfx::RecordingConfig{});
    started = appCreateWindow(&Game::OnWindowMessage, [](int32_t code, int32_t, int32_t) {
                return Game::OnWindowActivate(code);
              }) == AppCreateResult::Ok;
    kqSetLogSink([](const char*, const char*) {});  // the engine's sink would print every line
  }
  ~Engine() {
    appShutdown();
    gfx::SetSystemFactory(nullptr);
    appResetSettings();
    sysSetProgramFolder("");
    fs::remove_all(home);
  }
  fs::path home;
  bool started = false;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// Each start is a new run of the game: the first display mode applies at once, the data tree's
// list is read again.
void NewRun() {
  Game::gAppState.Reset();
  ForgetDirectoryTree();
}

void BM_GameStart(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    state.ResumeTiming();
    Game::GameInit();
    state.PauseTiming();
    Game::GameDone();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond);

void BM_GameDone(benchmark::State& state) {
  if (!TheEngine().started) return state.SkipWithError("the engine did not start on the sample tree");
  for (auto _ : state) {
    state.PauseTiming();
    NewRun();
    Game::GameInit();
    state.ResumeTiming();
    Game::GameDone();
  }
}
BENCHMARK(BM_GameDone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
