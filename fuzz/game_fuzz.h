#pragma once
// The whole game in a fuzz target's process, for the targets that feed outside files to the game
// as it runs: a copy of the sample tree as the program folder (hard links, in a temporary folder
// removed at exit), the user's folders beside it, the recording graphics device, the manual sound
// output and the fake clock.
//
// One run of the game serves a target's inputs: it starts once (Start); for each input the target
// writes its files over the copy's (Put), switches to the screen that reads them (SwitchTo, through
// the game's own fade and screen change) and steps it; then LeaveScreen takes the screen away and
// forgets what the game keeps of such files for the run (the records they added to the editor
// registry, the walk grids), and PutBack puts the sample's own files back. So every input is read
// as the first of a run would be, while the start-up's data and the pictures stay loaded.
//
//   static game_fuzz::GameRun run;               // the engine once per process
//   run.Put("Data\\settings\\Levels\\map.bin", bytes);
//   if (run.Start() && run.SwitchTo(Game::ScreenId::Map, Game::ScreenKind::Map)) run.Step(1);
//   run.LeaveScreen();
//   run.PutBack();
//
// What the game logs goes nowhere, unless KQ_FUZZ_LOG is set: then each line goes to stderr (to
// see what a found input made the game say).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "data/directory_info_testing.h"
#include "data/metadata/metadata.h"
#include "engine/app/settings.h"
#include "engine/app/settings_testing.h"
#include "engine/app/window.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/sys_folders_testing.h"
#include "engine/platform/sys_time_testing.h"
#include "engine/sound/sound_lib.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_screen.h"
#include "game/app/screen_id.h"
#include "game/templates/editor_registry.h"
#include "presentation/resource_caches.h"
#include "game/app/game_start.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "runtime/log.h"
#include "tools/samplekit/samplekit.h"

namespace game_fuzz {

namespace fs = std::filesystem;

// The engine and the copy of the sample tree, made on first use and kept for the process.
class Engine {
 public:
  static Engine& Get() {
    static Engine engine;
    return engine;
  }

  bool started = false;
  fs::path home;     // the temporary folder
  fs::path program;  // the copy of the sample tree
  fs::path base;     // the sample tree itself

 private:
  Engine() {
    std::error_code ec;
    home = fs::temp_directory_path(ec) / ("kqfuzz_game_" + std::to_string(::getpid()));
    program = home / "program";
    base = samplekit::SampleKit::FullSample().base();
    fs::create_directories(program, ec);
    std::string error;
    if (!samplekit::SampleKit::FullSample().WriteTo(program, &error)) {
      std::fprintf(stderr, "fuzz: the sample tree cannot be copied: %s\n", error.c_str());
      return;
    }
    setenv("KQ_HEADLESS", "1", 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    sysSetProgramFolder(program.string());
    appResetSettings();
    sndSetOutput(AudioOutput::Manual);
    gfx::UseRecordingBackend(gfx::RecordingConfig{});
    started = appCreateWindow(&Game::OnWindowMessage, [](int32_t code, int32_t, int32_t) {
                return Game::OnWindowActivate(code);
              }) == AppCreateResult::Ok;
    if (!started) std::fprintf(stderr, "fuzz: the engine's window cannot be made\n");
    static const bool echo = std::getenv("KQ_FUZZ_LOG") != nullptr;
    kqSetLogSink([](const char* subsystem, const char* text) {
      if (echo) std::fprintf(stderr, "%s: %s\n", subsystem, text);
    });
    HandleTable::Init();
  }
  ~Engine() {
    if (started) appShutdown();
    gfx::SetSystemFactory(nullptr);
    appResetSettings();
    sysSetProgramFolder("");
    std::error_code ec;
    fs::remove_all(home, ec);
  }
};

// One run of the game over the copy (see the header comment).
class GameRun {
 public:
  static constexpr uint32_t kBootTick = 1000000;
  static constexpr uint32_t kStepMs = 17;
  static constexpr int kStepsPerFrame = 10;  // the most the frame routine runs at once

  GameRun() : engine_(Engine::Get()) {}
  ~GameRun() { Stop(); }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // The file of that data name holds `bytes` until PutBack (as a file of its own: the sample's
  // file behind the link is never written).
  void Put(std::string_view name, std::string_view bytes) {
    const std::optional<fs::path> relative = samplekit::TreePath(name);
    if (!relative) return;
    const fs::path path = engine_.program / *relative;
    std::error_code ec;
    fs::remove(path, ec);
    fs::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    written_.insert(*relative);
  }

  // The run, started on first use; false when the game does not start (the run is ended then).
  bool Start() {
    if (running_) return Game::gGame != nullptr;
    if (!engine_.started) return false;
    Game::gAppState.Reset();
    ForgetDirectoryTree();
    sysFakeClockEnable(kBootTick);
    HandleTable::randomState = kBootTick;
    running_ = true;
    try {
      Game::GameInit();
    } catch (const GameError&) {
      Stop();
      return false;
    }
    if (!Game::gGame || !Game::gEditorRegistry) {
      Stop();
      return false;
    }
    // What the start-up read: the records and files a screen's own files come on top of.
    const Game::EditorRegistry& registry = *Game::gEditorRegistry;
    startRecords_.clear();
    for (int32_t i = 0; i < registry.nameMap.Count(); ++i) startRecords_.insert(std::string(registry.nameMap.EntryAt(i).key.View()));
    startFiles_ = registry.loadedFiles.Count();
    return true;
  }

  // `frames` frames, each running kStepsPerFrame fixed steps and one draw.
  void Step(int frames) {
    for (int i = 0; i < frames && running_ && Game::gGame; ++i) {
      sysFakeClockAdvance(kStepMs * kStepsPerFrame);
      Game::GameFrame();
    }
  }

  // Asks for the screen and steps through the fade; whether a screen of that kind is then current.
  // A screen that cannot be shown ends it at once (the game has asked for the screen it goes to
  // instead, which is not made).
  bool SwitchTo(int32_t id, Game::ScreenKind kind) {
    if (!running_ || !Game::gGame) return false;
    Game::Game& game = *Game::gGame;
    HandleTable::randomState = kBootTick;  // each input plays alike
    game.RequestScreen(id);
    for (int i = 0; i < 60 && (game.fade >= 0.0f || game.pendingScreen != Game::ScreenId::None); ++i) {
      Step(1);
      if (game.pendingScreen != id && game.pendingScreen != Game::ScreenId::None) return false;
    }
    return game.currentScreen && game.currentScreen->kind == kind;
  }

  // Takes the current screen away at once, with no fade and no screen after it, and forgets what
  // the run read for it: the records its files added to the editor registry (and the files), the
  // walk grids. The pictures it used stay cached until the next screen change prunes them.
  void LeaveScreen() {
    if (!running_ || !Game::gGame) return;
    Game::Game& game = *Game::gGame;
    game.pendingScreen = Game::ScreenId::None;
    game.fade = -1.0f;
    game.focusedObject = nullptr;
    game.heldScreen = nullptr;
    game.levelScreen = nullptr;
    game.currentScreen = nullptr;
    if (Game::EditorRegistry* registry = Game::gEditorRegistry) {
      for (int32_t i = registry->nameMap.Count() - 1; i >= 0; --i) {
        if (!startRecords_.contains(std::string(registry->nameMap.EntryAt(i).key.View()))) registry->nameMap.RemoveAt(i);
      }
      while (registry->loadedFiles.Count() > startFiles_) registry->loadedFiles.RemoveAt(registry->loadedFiles.Count() - 1);
    }
    gMapGridCache->Clear();
  }

  // Ends the run (at the end of the process) and puts the sample's files back.
  void Stop() {
    if (running_) {
      running_ = false;
      try {
        Game::GameDone();
      } catch (const GameError&) {
      }
      MetadataNative::gMetadata.Reset();
      sysFakeClockDisable();
    }
    PutBack();
  }

  // The sample's own files again where Put wrote (a file the sample lacks is removed).
  void PutBack() {
    for (const fs::path& relative : written_) {
      const fs::path path = engine_.program / relative;
      std::error_code ec;
      fs::remove(path, ec);
      if (fs::exists(engine_.base / relative, ec)) fs::copy_file(engine_.base / relative, path, ec);
    }
    written_.clear();
  }

  // A file of the user's folder ("players.xml") for the next Start, as an earlier run left it.
  static void PutUserFile(const std::string& name, std::string_view bytes) {
    const fs::path path = fs::path(appGetUserFolder()) / name;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  Engine& engine_;
  bool running_ = false;
  std::set<fs::path> written_;
  std::set<std::string> startRecords_;  // the registry's names after the start-up
  int32_t startFiles_ = 0;               // and its number of files read
};

// The input cut into parts by a small header: `count` little-endian 32-bit sizes after the header's
// first byte (`selector`), each part that many bytes (cut to what is left), the last part the rest.
// Inputs shorter than the header give nothing.
struct Parts {
  uint8_t selector = 0;
  std::string_view part[4];
};

inline std::optional<Parts> SplitInput(const uint8_t* data, size_t size, int count) {
  const size_t header = 1 + 4 * static_cast<size_t>(count - 1);
  if (count < 1 || count > 4 || size < header) return std::nullopt;
  Parts parts;
  parts.selector = data[0];
  size_t at = header;
  for (int i = 0; i < count; ++i) {
    size_t length = size - at;
    if (i + 1 < count) {
      const uint8_t* p = data + 1 + 4 * i;
      const size_t claimed = static_cast<size_t>(p[0]) | static_cast<size_t>(p[1]) << 8 |
                             static_cast<size_t>(p[2]) << 16 | static_cast<size_t>(p[3]) << 24;
      if (claimed < length) length = claimed;
    }
    parts.part[i] = std::string_view(reinterpret_cast<const char*>(data) + at, length);
    at += length;
  }
  return parts;
}

}  // namespace game_fuzz
