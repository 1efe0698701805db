// Game::Game's screen switch, per-step update, per-frame draw, key handler and display-mode
// callback (the members are declared in game.h).

#include <algorithm>
#include <string>

#include "engine/app/message_box.h"
#include "game/app/ambient_sound_manager.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_loop.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/level_services.h"
#include "game/app/player.h"
#include "game/app/screen_registry.h"
#include "presentation/game_sound.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kFadeRate = 2.0f;  // per second: 0.25 s out, 0.25 s in
constexpr float kSwitchPoint = 0.5f;
constexpr float kFullyBlack = 0.45f;
constexpr float kOverlayLeft = -171.0f;  // covers the side bands of the wide view
constexpr float kOverlayExtraWidth = 342.0f;

// A refusal as the player reads it: the paths inside the data tree that the log line names (a
// quoted run holding a folder separator) are left out with the space before them.
std::string ForThePlayer(const std::string& reason) {
  std::string text;
  size_t at = 0;
  while (at < reason.size()) {
    const size_t open = reason.find('"', at);
    const size_t close = open == std::string::npos ? std::string::npos : reason.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string quoted = reason.substr(open + 1, close - open - 1);
    if (quoted.find_first_of("\\/") == std::string::npos) {
      text += reason.substr(at, close + 1 - at);
    } else {
      size_t end = open;
      if (end > at && reason[end - 1] == ' ') --end;
      text += reason.substr(at, end - at);
    }
    at = close + 1;
  }
  return text + reason.substr(std::min(at, reason.size()));
}

// Whether music, ambience and object sounds run on from a screen of that kind to the id.
bool KeepsSounds(ScreenKind from, int32_t to) {
  switch (from) {
    case ScreenKind::Splash: return to == ScreenId::StartScreen;
    case ScreenKind::Start: return to == ScreenId::MainMenu;
    case ScreenKind::MainMenu:
      return to == ScreenId::Map || (to > 4000 && to < 5000) || to == ScreenId::QuitScreen;
    case ScreenKind::Map: return to == ScreenId::MainMenu || to < ScreenId::LevelScreenMin || to >= 3000;
    case ScreenKind::Comic:
      return to == ScreenId::MainMenu || to == ScreenId::Map || (to >= -3 && to <= 200);
    default: return false;
  }
}

bool PlaysMenuMusic(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Start:
    case ScreenKind::MainMenu:
    case ScreenKind::Scores:
    case ScreenKind::Map:
    case ScreenKind::Comic:
    case ScreenKind::Quit: return true;
    default: return false;
  }
}

// Where the game goes when the screen of an id cannot be made: the map, or the main menu when the
// map failed; none (ScreenId::None) when the main menu failed.
int32_t RecoveryScreen(int32_t failed) {
  if (failed == ScreenId::MainMenu) return ScreenId::None;
  return failed == ScreenId::Map ? ScreenId::MainMenu : ScreenId::Map;
}

}  // namespace

bool Game::ChangeScreen(int32_t id) {
  const ScreenKind from = currentScreen ? currentScreen->kind : ScreenKind::Plain;
  if (!KeepsSounds(from, id)) {
    if (gSoundManager) gSoundManager->StopAll();
    if (ambientSound) ambientSound->StopAll();
  }
  levelScreen = nullptr;
  focusedObject = nullptr;
  const ScreenRequest request = DescribeScreen(id);
  bool made = true;
  try {
    currentScreen = CreateScreen(request);  // the old screen goes here unless something holds it
    if (PlaysMenuMusic(request.kind) && ambientSound) ambientSound->StartMenu();
    if (request.kind == ScreenKind::Level) {
      levelScreen = currentScreen;
      if (LevelServices* level = currentScreen->AsLevel()) {
        level->Load();
        level->RefreshMap();
      }
    }
    kqLog("screens", "the %s screen (id %d) is shown", ScreenKindName(request.kind), id);
  } catch (const GameError& error) {
    // The screen that failed goes first; the overlay stays black until the recovery screen comes.
    levelScreen = nullptr;
    focusedObject = nullptr;
    currentScreen = nullptr;
    const int32_t recovery = RecoveryScreen(id);
    if (recovery == ScreenId::None) {
      ThrowGameError("screens: the %s screen (id %d) cannot be shown either: %s", ScreenKindName(request.kind), id,
                     error.what());
    }
    kqLogError("screens", "the %s screen (id %d) cannot be shown: %s; going to screen %d", ScreenKindName(request.kind),
               id, error.what(), recovery);
    if (request.kind == ScreenKind::Level || request.kind == ScreenKind::Briefing) {
      // The player is told why the level did not open (headless, the box only goes to the log);
      // the files it names are in the log line above.
      const std::string text =
          "Level " + std::to_string(request.levelNumber) + " cannot be played: " + ForThePlayer(error.what());
      appMessageBox(text, "Level", kMbOk | kMbIconError);
    }
    RequestScreen(recovery);
    made = false;
  }
  ResetRuntimeAtlas();
  PruneUnusedResources();
  return made;
}

void Game::Update(float dt) {
  if (fade >= 0.0f && fade < 1.0f) {
    fade += kFadeRate * dt;
    fade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);
    if (fade >= kSwitchPoint && pendingScreen != ScreenId::None) {
      heldScreen = nullptr;
      const bool made = ChangeScreen(pendingScreen);
      if (made) pendingScreen = ScreenId::None;  // a failed switch keeps the recovery it asked for
      heldScreen = currentScreen;
      // Cleared before the new screen's first update, so that a request it makes there stands.
      if (const Handle<GameScreen> screen = currentScreen) screen->Update(dt);
    }
    if (fade == 1.0f) fade = -1.0f;
  } else {
    if (const Handle<GameScreen> screen = currentScreen) screen->Update(dt);
    heldScreen = currentScreen;
  }
  if (currentScreen && fade < 0.0f) {
    const Handle<GameScreen> screen = currentScreen;
    screen->OnHover(gAppState->pointerPosition);
  }
  if (const Handle<AmbientSoundManager> sound = ambientSound) sound->Update(dt);
}

void Game::Draw(QuadBatcher& batcher) {
  const float w = static_cast<float>(batcher.screenWidth);
  const float h = static_cast<float>(batcher.screenHeight);
  Matrix4 projection;
  projection.At(0, 0) = 2.0f / w;
  projection.At(1, 1) = -2.0f / h;
  projection.At(3, 0) = -1.0f;
  projection.At(3, 1) = 1.0f;
  batcher.SetTransform(projection);
  if (const Handle<GameScreen> screen = currentScreen) screen->Draw(batcher);
  DrawFadeOverlay(batcher);
  batcher.Flush();
}

void Game::DrawFadeOverlay(QuadBatcher& batcher) {
  if (!(fade >= 0.0f && fade < 1.0f)) return;
  float opacity = 1.0f;
  if (fade < kFullyBlack) {
    opacity = fade / kFullyBlack;
  } else if (fade >= kSwitchPoint && pendingScreen == ScreenId::None) {
    opacity = 2.0f - 2.0f * fade;
  }
  const Color black = Color::ScaleAlpha(Color{0, 0, 0, 255}, opacity);
  const QuadRect rect{kOverlayLeft, 0.0f, static_cast<float>(batcher.screenWidth) + kOverlayExtraWidth,
                      static_cast<float>(batcher.screenHeight)};
  DrawImageRect(batcher, nullptr, rect, black, 0.0f);
}

void Game::OnKeyDown(int32_t key, int32_t flags) {
  if (fade >= 0.0f || !currentScreen) return;
  const Handle<GameScreen> screen = currentScreen;
  if (screen->OnGameKey(key, flags)) return;
  if (const Handle<GameObject> focus = focusedObject) focus->OnKeyDown(key, flags);
}

void Game::OnFullScreenOption(bool fullScreen) {
  if (const Handle<GameScreen> screen = currentScreen) {
    for (int32_t i = 0; i < screen->objects.Count(); ++i) {
      const Handle<GameObject> object = screen->objects[i];
      if (object) object->ApplyPlacement();
    }
  }
  if (currentPlayer) {
    currentPlayer->fullScreen = fullScreen;
    SavePlayers();
  }
}

}  // namespace Game
