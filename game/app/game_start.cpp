#include "game/app/game_start.h"

#include <chrono>
#include <exception>
#include <utility>

#include "engine/app/window.h"
#include "engine/files/file_manager.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/particle_kit.h"
#include "engine/graphics/sprite.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/goal_kind.h"
#include "game/app/load_game_data.h"
#include "game/app/program_icon.h"
#include "game/app/tween_curves.h"
#include "game/templates/editor_registry.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/runtime_atlas.h"
#include "runtime/globals.h"
#include "runtime/log.h"

namespace Game {

namespace {

// The module's hold on the game object (gGame is the plain pointer every part uses).
constinit Global<Handle<Game>> gGameHandle;
KQ_EXIT_STEP(game_object) { gGameHandle.Reset(); }

constexpr int kBigIcon = 1;

void SetWindowIcon() {
  const std::vector<uint8_t> pixels = LoadProgramIcon(kWindowIconId);
  if (pixels.empty()) return;
  appSetIconFromPixels(kProgramIconSize, kProgramIconSize, pixels.data(), kBigIcon);
}

int Frame() { return GameFrame() ? 1 : 0; }

void Message(int32_t code, int32_t first, int32_t second) { OnWindowMessage(code, first, second); }

int Activate(int32_t code, int32_t, int32_t) { return OnWindowActivate(code); }

// The start-up's part that needs neither the window, the graphics nor the sound: GameLoad does it,
// beside the window's making when the engine runs it there, and GameInit takes what it did in the
// order of a start made in one go. Each of its two pieces keeps back its log lines and its failure
// for GameInit to give out where the piece stands in that order.
struct StartLoad {
  bool done = false;  // GameLoad ran, and GameInit has not yet taken it
  LogHold objectLines, dataLines;
  std::exception_ptr objectFailure, dataFailure;
  double dataMs = 0.0;  // the data files' load
};

Global<StartLoad> gStartLoad;
KQ_EXIT_STEP(start_load) { gStartLoad.Reset(); }

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game object and what it is made with.
void MakeGameObject() {
  // The first frame's pictures, the splash's first logo and the default font's page, are decoded
  // beside the loading of the data.
  for (const char* logo : kSplashLogos) {
    if (!fileExists(logo)) continue;
    grDecodeAhead(logo);
    break;
  }
  const String fontPage = FontPageName(kDefaultFontFile);
  if (fileExists(fontPage.CStr())) grDecodeAhead(fontPage.CStr());
  *gGameHandle = Create<Game>();
  gGame = gGameHandle->Get();
  gGame->LoadSplines();
  InitTweenCurves();
  FillGoalKindNames();
}

// Throws what a piece of the load threw, once.
void RethrowFailure(std::exception_ptr& failure) {
  if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

}  // namespace

void GameLoad() {
  StartLoad& load = *gStartLoad;
  load = StartLoad{};
  load.done = true;
  {
    const LogHold::Scope hold(load.objectLines);
    try {
      MakeGameObject();
    } catch (...) {
      load.objectFailure = std::current_exception();
      return;
    }
  }
  const LogHold::Scope hold(load.dataLines);
  const Clock::time_point start = Clock::now();
  try {
    LoadGameDataFiles();
  } catch (...) {
    load.dataFailure = std::current_exception();
  }
  load.dataMs = MsSince(start);
}

void GameInit() {
  StartLoad& load = *gStartLoad;
  if (!load.done) GameLoad();  // not run beside the window: here, in one go
  load.done = false;
  load.objectLines.Write();
  RethrowFailure(load.objectFailure);
  if (!g_quadBatcher) g_quadBatcher = new QuadBatcher();
  const Clock::time_point start = Clock::now();
  PrepareGameData();
  load.dataLines.Write();
  RethrowFailure(load.dataFailure);
  gGame->Initialize();
  kqLog("game", "the game's data was loaded in %.0f ms", load.dataMs + MsSince(start));
  SetWindowIcon();
}

void GameDone() {
  if (*gGameHandle) {
    // The destructor runs while gGame still names the object; afterwards nothing may reach it.
    Handle<Game> game = std::move(*gGameHandle);
    game = nullptr;
  }
  gGame = nullptr;
  gStartLoad.Reset();  // a load GameInit never took: its lines and failure are dropped with it
  GameShutdown();
  grDone(false);
}

void GameShutdown() {
  if (RuntimeAtlas* atlas = GetRuntimeAtlas()) {
    atlas->Clear(0);
    atlas->ReleasePage();
  }
  if (gParticleFileCache) gParticleFileCache->Prune();
  ClearResourceCaches();
  if (g_quadBatcher) {
    g_quadBatcher->image.Release();
    g_quadBatcher->renderTarget.Release();
  }
  if (gParticleFileCache) {
    grUnloadParticleKit();
    gParticleFileCache->Clear();
    delete gParticleFileCache;
    gParticleFileCache = nullptr;
  }
  SoundManager::Delete();
  delete gEditorRegistry;
  gEditorRegistry = nullptr;
  if (g_quadBatcher) {
    g_quadBatcher->Destroy();
    delete g_quadBatcher;
    g_quadBatcher = nullptr;
  }
  gAppState->displayModeListener = DisplayModeListener{};
}

GameRoutines GameRoutinesForEngine() {
  GameRoutines routines;
  routines.load = &GameLoad;
  routines.init = &GameInit;
  routines.frame = &Frame;
  routines.done = &GameDone;
  routines.onMessage = &Message;
  routines.onActivate = &Activate;
  return routines;
}

}  // namespace Game
