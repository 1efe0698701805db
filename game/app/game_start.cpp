#include "game/app/game_start.h"

#include <chrono>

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

}  // namespace

void GameInit() {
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
  if (!g_quadBatcher) g_quadBatcher = new QuadBatcher();
  const auto start = std::chrono::steady_clock::now();
  LoadGameData();
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  kqLog("game", "the game's data was loaded in %.0f ms", took.count());
  SetWindowIcon();
}

void GameDone() {
  if (*gGameHandle) {
    // The destructor runs while gGame still names the object; afterwards nothing may reach it.
    Handle<Game> game = std::move(*gGameHandle);
    game = nullptr;
  }
  gGame = nullptr;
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
  routines.init = &GameInit;
  routines.frame = &Frame;
  routines.done = &GameDone;
  routines.onMessage = &Message;
  routines.onActivate = &Activate;
  return routines;
}

}  // namespace Game
