#include "game/app/game_loop.h"

#include "engine/app/app_events.h"
#include "engine/app/window.h"
#include "engine/graphics/frame_probe.h"
#include "engine/graphics/gr_device.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "game/app/video_mode.h"
#include "presentation/game_sound.h"
#include "presentation/particle_file_cache.h"
#include "presentation/runtime_atlas.h"
#include "runtime/char_class.h"
#include "runtime/error.h"

namespace Game {

// Not constinit: the typed buffer's string is constant-initialised by one compiler only. Nothing
// reads the state before main.
Global<AppState> gAppState;
KQ_EXIT_STEP(app_state) { gAppState.Reset(); }

namespace {

constexpr uint32_t kStepMs = 17;
constexpr float kStepSeconds = 0.017f;
constexpr int kMaxStepsPerFrame = 10;
constexpr double kDoubleClickMs = 500.0;
constexpr int32_t kWheelNotch = 120;
constexpr int32_t kEnterKey = 13;
constexpr int32_t kAltFlag = 1 << 29;
constexpr char16_t kLastTypedUnit = 128;  // the matcher sees units up to here

bool g_drawOnlyChanges = false;

// The current screen while it may take input (none during a screen change), counted.
Handle<GameScreen> InputScreen() {
  if (!gGame || gGame->fade >= 0.0f) return {};
  return gGame->currentScreen;
}

// The focused object while it may take input, counted (its handler may clear the focus).
Handle<GameObject> InputFocus() {
  if (!gGame || gGame->fade >= 0.0f) return {};
  return gGame->focusedObject;
}

Point PointerPoint(int32_t packed) {
  int32_t x = static_cast<int16_t>(static_cast<uint32_t>(packed) & 0xFFFF);
  const int32_t y = static_cast<int16_t>(static_cast<uint32_t>(packed) >> 16);
  if (g_wideMode) x -= g_wideOffset;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void SetKeyDown(int32_t key, bool down) {
  if (key >= 0 && key < 256) gAppState->keysDown[key] = down ? 1 : 0;
}

void OnKeyPressed(int32_t key, int32_t flags) {
  SetKeyDown(key, true);
  if (key == kEnterKey && (flags & kAltFlag)) SetFullScreen(!gAppState->fullScreen);
  if (gGame) gGame->OnKeyDown(key, flags);
}

void OnKeyReleased(int32_t key, int32_t flags) {
  SetKeyDown(key, false);
  if (const Handle<GameObject> focus = InputFocus()) focus->OnKeyUp(key, flags);
}

void OnPointerHover(const Point& p) {
  gAppState->pointerPosition = p;
  if (const Handle<GameScreen> screen = InputScreen()) screen->OnHover(p);
}

void OnButton(bool press, int32_t button, int32_t packed) {
  AppState& s = *gAppState;
  const int32_t touchId = button == appevent::kLeftButton ? 0 : -1;
  const bool anyHeld = s.leftHeld || s.rightHeld;
  (button == appevent::kLeftButton ? s.leftHeld : s.rightHeld) = press;
  const Point p = PointerPoint(packed);
  // A press goes to the object of the last hover pass. The pointer may have come to the press
  // without a move the game saw (it rested there while the window appeared or changed its mode,
  // or the window system sent no move first): the press reports where the pointer is, as a move
  // would have, so that the hover pass knows it before the press is handed on.
  if (press && !anyHeld && !(p.x == s.pointerPosition.x && p.y == s.pointerPosition.y)) OnPointerHover(p);
  if (!press) {
    if (const Handle<GameScreen> screen = InputScreen()) screen->OnRelease(p, touchId);
    return;
  }
  const double now = appGetTimeMs();
  const int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
  const PressRecord& last = s.lastPress;
  const bool doubleClick = now - last.time < kDoubleClickMs && last.button == touchId && last.x == x && last.y == y;
  s.lastPress = PressRecord{now, touchId, x, y};
  if (const Handle<GameScreen> screen = InputScreen()) screen->OnPress(p, touchId);
  // The press may have started a screen change: the double click is checked again.
  if (doubleClick) {
    if (const Handle<GameScreen> screen = InputScreen()) screen->OnDoubleClick(p, touchId);
  }
}

void OnPointerMove(int32_t packed) {
  const Point p = PointerPoint(packed);
  const AppState& s = *gAppState;
  if (!s.leftHeld && !s.rightHeld) {
    OnPointerHover(p);
    return;
  }
  if (s.leftHeld) {
    if (const Handle<GameScreen> screen = InputScreen()) screen->OnMove(p, 0);
  }
  if (s.rightHeld) {
    if (const Handle<GameScreen> screen = InputScreen()) screen->OnMove(p, -1);
  }
}

void OnCharacter(int32_t code, int32_t flags) {
  if (const Handle<GameObject> focus = InputFocus()) focus->OnChar(code, flags);
  const char16_t unit = static_cast<char16_t>(static_cast<uint32_t>(code) & 0xFFFF);
  if (unit <= kLastTypedUnit) MatchTypedCodes(unit);
}

}  // namespace

void ResetAppState() {
  AppState& s = *gAppState;
  const bool modeApplied = s.modeApplied;
  const DisplayModeListener listener = s.displayModeListener;
  s = AppState{};
  s.modeApplied = modeApplied;
  s.displayModeListener = listener;
  s.lastStepTime = appGetTickCount();
}

void SetDisplayModeListener(int32_t target, void (*notify)(BaseClass& target, bool fullScreen)) {
  gAppState->displayModeListener = DisplayModeListener{target, notify};
}

// ---- Frame.

bool GameFrame() {
  ApplyPendingDisplayMode();
  RunFixedSteps();
  if (g_drawOnlyChanges && gAppState->hasStepped && g_quadBatcher && FrameUnchanged()) {
    WaitForNextStep();
    return gAppState->quitRequested;
  }
  if (gAppState->hasStepped && g_quadBatcher && g_quadBatcher->BeginFrame()) {
    if (gGame) gGame->Draw(*g_quadBatcher);
    g_quadBatcher->EndFrame();
    grEndFrame(nullptr, nullptr);
  }
  return gAppState->quitRequested;
}

void SetDrawOnlyChanges(bool on) { g_drawOnlyChanges = on; }

bool FrameUnchanged() {
  grBeginProbe();
  g_quadBatcher->BeginFrame();
  if (gGame) gGame->Draw(*g_quadBatcher);
  g_quadBatcher->EndFrame();
  return grPresentedLooksLike(grEndProbe());
}

void WaitForNextStep() {
  const uint32_t since = appGetTickCount() - gAppState->lastStepTime;
  if (since < kStepMs) appSleep(kStepMs - since);
}

void RunFixedSteps() {
  AppState& s = *gAppState;
  const uint32_t now = appGetTickCount();
  int steps = 0;
  while (static_cast<uint32_t>(now - s.lastStepTime) >= kStepMs) {
    if (steps == kMaxStepsPerFrame) {
      s.lastStepTime = now;  // the surplus is dropped
      break;
    }
    s.lastStepTime += kStepMs;
    ++steps;
  }
  for (int i = 0; i < steps; ++i) {
    try {
      if (gGame) gGame->Update(kStepSeconds);
    } catch (const TableFullError& error) {
      // The screens leave out what their objects cannot make; this is the net for the rest.
      LogLeftOut("a part of the game's step", error);
    }
    if (gSoundManager) gSoundManager->PruneFinished();
    s.hasStepped = true;
  }
}

// ---- Input.

void OnWindowMessage(int32_t code, int32_t first, int32_t second) {
  switch (code) {
    case appevent::kWindow:
      if (first == appevent::kMaximised && !gAppState->fullScreen) SetFullScreen(true);
      if (first == appevent::kActivity) gAppState->inactive = second == 0;
      return;
    case appevent::kPress:
    case appevent::kRelease:
      if (first == appevent::kLeftButton || first == appevent::kRightButton) {
        OnButton(code == appevent::kPress, first, second);
      } else if (code == appevent::kPress) {
        OnKeyPressed(first, second);
      } else {
        OnKeyReleased(first, second);
      }
      return;
    case appevent::kMove: OnPointerMove(second); return;
    case appevent::kWheel: {
      const int32_t delta = static_cast<int16_t>(static_cast<uint32_t>(first) >> 16);
      if (const Handle<GameScreen> screen = InputScreen()) screen->OnWheel(static_cast<float>(delta / kWheelNotch));
      return;
    }
    case appevent::kChar: OnCharacter(first, second); return;
    default: return;
  }
}

int OnWindowActivate(int32_t) { return 0; }

// ---- Typed codes.

void RegisterTypedCode(const String& code) { gAppState->typedCodes.Append(code.ToLower()); }

void MatchTypedCodes(char16_t unit) {
  AppState& s = *gAppState;
  s.typedBuffer.AppendChar(static_cast<char>(LowerUnit(unit)));
  int32_t longest = 0;
  for (int32_t i = 0; i < s.typedCodes.Count(); ++i) {
    const String code = s.typedCodes[i];  // a copy: the screen may register codes
    if (code.Length() > longest) longest = code.Length();
    if (!s.typedBuffer.View().ends_with(code.View())) continue;
    if (gGame && gGame->currentScreen) gGame->currentScreen->OnCodeTyped(code);
  }
  if (s.typedBuffer.Length() > longest) s.typedBuffer = s.typedBuffer.SubstringFrom(s.typedBuffer.Length() - longest);
}

// ---- Small services.

void SetCursorFile(const String& path) {
  if (path.IsEmpty()) {
    appSetCursor(nullptr);
  } else {
    appSetCursorFromFile(path.CStr());
  }
}

void ResetRuntimeAtlas() {
  if (RuntimeAtlas* atlas = GetRuntimeAtlas()) atlas->Clear(0);
  if (gParticleFileCache) gParticleFileCache->Prune();
}

void DrawImageRect(QuadBatcher& batcher, ResourceRef<Image> image, const QuadRect& rect, Color colour, float angle) {
  batcher.DrawImageRotated(std::move(image), rect, TextureRect{0.0f, 0.0f, 1.0f, 1.0f}, angle, Point{0.5f, 0.5f}, colour);
}

}  // namespace Game
