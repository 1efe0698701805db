#pragma once
// The engine started once per benchmark program on the sample tree, for benchmarks that run the
// real game: the user's folders in a temporary folder, the recording graphics device and the
// manual sound output, so the figures are the game's own work.
//
//   if (!sample_game::TheEngine().started) return state.SkipWithError("...");
//   sample_game::NewRun();
//   Game::GameInit();

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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
#include "game/app/game_loop.h"
#include "runtime/log.h"
#include "tools/samplekit/samplekit.h"

namespace sample_game {

namespace fs = std::filesystem;

struct Engine {
  Engine() {
    home = fs::temp_directory_path() / ("kqbench_game_" + std::to_string(::getpid()));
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

inline Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// Each start is a new run of the game: the first display mode applies at once, the data tree's
// list is read again.
inline void NewRun() {
  Game::gAppState.Reset();
  ForgetDirectoryTree();
}

}  // namespace sample_game
