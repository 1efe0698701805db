#pragma once
// A fixture for read-backs of the game's screens: the OpenGL device in a hidden window at the wide
// view (1366 x 768, the 1024 game view 171 in from the left), the sample tree as the program folder
// with its animation list, and a Game as Game::gGame; Frame draws a screen once and reads it back,
// PixelAt reads a pixel of it by game-view coordinates.
// Without video the tests are skipped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/particle_kit.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders.h"
#include "engine/sound/sound_lib_testing.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_screen.h"
#include "game/app/game_start.h"
#include "game/app/load_game_data.h"
#include "game/app/player.h"
#include "game/app/tween_curves.h"
#include "game/hud/gui.h"
#include "game/level/level.h"
#include "game/templates/editor_registry.h"
#include "data/metadata/metadata.h"
#include "presentation/animation_player.h"
#include "presentation/particle_file_cache.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/goal_kind_names.h"
#include "runtime/handle_table.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"

namespace game_test {

// The sample's levels, in number order, from the files of their layouts.
inline std::vector<int> SampleLevelNumbers() {
  std::vector<int> levels;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::SampleDir() / "data/settings/levels")) {
    const std::string name = entry.path().filename().string();
    int n = 0;
    if (name.rfind("level_metadata", 0) != 0 && std::sscanf(name.c_str(), "level_%d.bin.xml", &n) == 1)
      levels.push_back(n);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}
// A test's name for a level's number: "Minus3" for -3.
inline std::string LevelTestName(const testing::TestParamInfo<int>& info) {
  return info.param < 0 ? "Minus" + std::to_string(-info.param) : std::to_string(info.param);
}

// The particle kit and the game's effect cache, as the game's data loading makes them, for the life
// of the object: effects made meanwhile get their emitters and draw. Made after the graphics start.
struct ScopedParticleKit {
  ScopedParticleKit() {
    grLoadParticleKit();
    cache.library = grGetParticleKit();
    gParticleFileCache = &cache;
  }
  ~ScopedParticleKit() {
    cache.Prune();
    gParticleFileCache = nullptr;
    grUnloadParticleKit();
  }
  ScopedParticleKit(const ScopedParticleKit&) = delete;
  ScopedParticleKit& operator=(const ScopedParticleKit&) = delete;

  ParticleFileCache cache;
};

class SampleGlGame : public gr_test::GlGraphics {
 public:
  static constexpr int kWideWidth = 1366, kHeight = 768, kBand = 171;

  struct Pixel {
    int r, g, b;
  };
  // The colour of a read-back frame at (x, y) of the 1024 game view (x from -171).
  static Pixel PixelAt(const std::vector<uint32_t>& px, float x, float y) {
    const uint32_t argb = ArgbAt(px, static_cast<int>(x), static_cast<int>(y));
    return {Red(argb), Green(argb), Blue(argb)};
  }
  static bool SamePixel(Pixel a, Pixel b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
  // The colour (ARGB) at a point of the 1024 game view of a frame read back, and its channels.
  static uint32_t ArgbAt(const std::vector<uint32_t>& px, int x, int y) {
    return px[static_cast<size_t>(y) * kWideWidth + static_cast<size_t>(x + kBand)];
  }
  static int Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
  static int Green(uint32_t argb) { return (argb >> 8) & 0xFF; }
  static int Blue(uint32_t argb) { return argb & 0xFF; }

 protected:
  void SetUp() override {
    sysSetProgramFolder(testing_support::SampleDir().string());
    StartGl(kWideWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    grInstallSpriteLibrary();
    gSpriteAnimationCache->Clear();
    LoadAnimationList();
    g_wideMode = 1;
    g_wideOffset = kBand;
    game = Create<Game::Game>();
    Game::gGame = game.Get();
  }
  void TearDown() override {
    if (game) game->currentScreen = nullptr;
    Game::gGame = nullptr;
    game = nullptr;
    g_wideMode = 0;
    g_wideOffset = 0;
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
    GlGraphics::TearDown();
  }

  // One frame of the screen through the game's draw, read back (ARGB, rows top-down) and saved in
  // test_output under `name`.
  std::vector<uint32_t> Frame(const Handle<Game::GameScreen>& screen, const std::string& name) {
    game->currentScreen = screen;
    QuadBatcher batcher;
    batcher.BeginFrame();
    game->Draw(batcher);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    std::vector<uint32_t> px = ReadBackBuffer();
    Save(name, px, kWideWidth, kHeight);
    game->currentScreen = nullptr;
    return px;
  }

  // The mean of r + g + b over the play area of a read-back frame: the 1024 game view between the
  // HUD's bars (y 60 to 700).
  static double PlayAreaBrightness(const std::vector<uint32_t>& px) {
    double sum = 0;
    int n = 0;
    for (int y = 60; y < 700; y += 2) {
      for (int x = 0; x < 1024; x += 2, ++n) {
        const uint32_t argb = ArgbAt(px, x, y);
        sum += Red(argb) + Green(argb) + Blue(argb);
      }
    }
    return sum / n;
  }
  // A pixel of the grass of the sample's first level.
  static bool Meadow(uint32_t argb) { return Green(argb) >= 100 && Green(argb) > Red(argb) && Green(argb) > Blue(argb); }

  testing_support::EngineEnv env;
  Handle<Game::Game> game;
};

// A read-back of objects on a level: the sample's templates and named placements, its metadata and
// animations that follow their records, and a level on its ground picture as the game's screen.
class SampleGlLevel : public SampleGlGame {
 protected:
  void TearDown() override {
    Game::gEditorRegistry = nullptr;
    SampleGlGame::TearDown();
  }
  void LoadTemplates() {
    Game::gEditorRegistry = &registry;
    registry.LoadFile("Data\\settings\\objects.bin");
    registry.LoadFile("Data\\settings\\editors.bin");
    LoadGlobalMetadata();
    Game::InstallAnimationFollower();
  }
  // Level n on its ground picture ("data\images\levels\level_NN\ground"), the game's current
  // and level screen.
  Handle<Game::Level> StartLevel(int32_t n) {
    char ground[64];
    std::snprintf(ground, sizeof ground, "data\\images\\levels\\level_%02d\\ground", static_cast<int>(n));
    Handle<Game::Level> level = Create<Game::Level>(n);
    level->ground = Game::Animation::MakeFromCString(ground);
    game->currentScreen = level;
    game->levelScreen = level;
    return level;
  }
  void EndLevel() {
    game->currentScreen = nullptr;
    game->levelScreen = nullptr;
  }
  // What the HUD reads: the tween curves, the texts and goal names, the settings and the font.
  void LoadHudTexts() {
    InitTweenCurves();
    Game::gEditorRegistry = &registry;
    registry.LoadFile("Data\\settings\\texts.bin");
    Game::FillGoalKindNames();
    game->LoadSettings();  // the level's row: its start amounts, goals and times
    game->defaultFont = GetFont("Data\\Fonts\\font.font");
  }
  // Level n, the levels sheet's first row, started on its ground with its HUD.
  Handle<Game::Level> StartHudLevel(int32_t n) {
    Handle<Game::Level> level = StartLevel(n);
    level->levelIndex = 0;
    level->gui = Game::GUI::MakeForLevel(*level);
    level->AddObject(level->gui);
    level->RefreshInterface();
    return level;
  }

  Game::EditorRegistry registry;
};

// A level of the sample loaded from its files as the game loads it: the whole game data as at
// start-up, a current player, and level n as the game's current and level screen.
class SampleGlPlayedLevel : public SampleGlGame {
 protected:
  static constexpr float kStep = 0.017f;

  // The level's first object of class T, or null.
  template <class T>
  T* First() const {
    for (const Handle<Game::GameObject>& object : level->objects) {
      if (auto* found = dynamic_cast<T*>(object.Get())) return found;
    }
    return nullptr;
  }

  void TearDown() override {
    level = nullptr;
    if (game) {
      game->currentScreen = nullptr;
      game->levelScreen = nullptr;
      game->currentPlayer = nullptr;
      game->players.Clear();
    }
    if (loaded) Game::GameShutdown();
    sndSetOutput(AudioOutput::Device);
    Game::gAppState.Reset();
    GoalKindNames.Reset();
    SampleGlGame::TearDown();
  }

  // The game's data as its start-up loads it, a current player (with tips when asked), and level
  // n loaded from its files as the game's current and level screen. The game's generator starts
  // from the level's number, so that what a level draws at load (its scenery's ways, its fires)
  // is the same on every run.
  void LoadLevel(int32_t n, bool showTips = true) {
    LoadGame(showTips);
    HandleTable::randomState = static_cast<uint32_t>(n);
    level = Create<Game::Level>(n);
    game->currentScreen = level;
    game->levelScreen = level;
    level->Load();
    level->RefreshMap();  // as the screen switch does
  }
  // The game's data as its start-up loads it and a current player, Ann (with tips when asked).
  void LoadGame(bool showTips = true) {
    sndSetOutput(AudioOutput::Manual);
    game->LoadSplines();
    InitTweenCurves();
    Game::FillGoalKindNames();
    gSpriteAnimationCache->Clear();  // the load reads the animation list itself
    Game::gAppState->modeApplied = true;  // the fixture's wide view stays
    loaded = true;
    ::LoadGameData();
    const Handle<Game::Player> player = Game::Player::Create();
    player->name = WString(u"Ann");
    player->showTips = showTips;
    game->players.Append(player);
    game->currentPlayer = player;
  }
  // n steps of the level.
  void StepLevel(int n) {
    for (int i = 0; i < n; ++i) level->Update(kStep);
  }
  // Frame() of the level, which stays the game's current screen.
  std::vector<uint32_t> LevelFrame(const std::string& name) {
    std::vector<uint32_t> px = Frame(level, name);
    game->currentScreen = level;
    return px;
  }

  bool loaded = false;
  Handle<Game::Level> level;
};

}  // namespace game_test
