/*
 * Chooses the size of the picture from the desktop's shape and switches the graphics to it. The
 * first request is applied at once; later ones only set a flag, which the per-frame call picks up
 * before it resets the atlas and tells the listener.
 */
#include "game/app/display_mode.h"

#include <cmath>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/video_mode.h"
#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

namespace {

constexpr int32_t kViewWidth = 1024;
constexpr int32_t kViewHeight = 768;
constexpr int32_t kWidestMode = 1366;
constexpr float kHalfHeight = 384.0f;
constexpr float kWidestNarrowAspect = 1.5f;  // 3:2 and narrower keep 1024

}  // namespace

// The height stays 768 and the width follows the desktop's aspect, rounded as a half so that it
// comes out even. For 1920 x 1080 the half is 682.67, rounded to 683, giving width 1366 and offset
// 171; for 1680 x 1050 it is 614.4, giving 1228 and 102.
DisplayMode ChooseDisplayMode(bool fullScreen, int32_t desktopWidth, int32_t desktopHeight) {
  if (!fullScreen || desktopHeight <= 0) return {};
  const float aspect = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
  if (!(aspect > kWidestNarrowAspect)) return {};
  const float half = kHalfHeight * aspect;
  float rounded = FloorF(half);
  if (std::fabs(half - rounded) > 0.5f) rounded = CeilF(half);
  int32_t width = 2 * SaturateToInt32(rounded);
  if (width > kWidestMode) width = kWidestMode;
  if (width < kViewHeight) width = kViewHeight;
  return {width, (width - kViewWidth) / 2, true};
}

void ApplyVideoMode(bool fullScreen) {
  int desktopWidth = 0, desktopHeight = 0;
  grGetDesktopMode(&desktopWidth, &desktopHeight);
  const DisplayMode mode = ChooseDisplayMode(fullScreen, desktopWidth, desktopHeight);
  const int status = grInit(mode.width, kViewHeight, 32, fullScreen ? 1 : 0, -1, nullptr);
  // Throws before the wide flag and offset are written, so they keep their previous values.
  if (status != kGrInitOk) ThrowGameError("display: the graphics did not start at %d x 768 (status %d)", mode.width, status);
  gAppState->wideMode = mode.wide;
  gAppState->viewOffsetX = mode.viewOffsetX;
  g_wideMode = mode.wide ? 1 : 0;  // what the render layer reads
  g_wideOffset = mode.viewOffsetX;
}

void SetFullScreen(bool fullScreen) {
  AppState& s = *gAppState;
  s.fullScreen = fullScreen;
  if (s.modeApplied) {
    // Several requests before the next frame merge into one change, to the last mode asked for.
    s.modeChangePending = true;
    return;
  }
  ApplyVideoMode(fullScreen);
  s.modeApplied = true;
}

void ApplyPendingDisplayMode() {
  AppState& s = *gAppState;
  if (!s.modeChangePending) return;
  ApplyVideoMode(s.fullScreen);
  // Cleared only after success, so a failed switch stays pending, and before the listener runs, so
  // a request it makes is kept for the next call.
  s.modeChangePending = false;
  ResetRuntimeAtlas();
  const DisplayModeListener listener = s.displayModeListener;
  if (!listener.notify) return;
  if (BaseClass* target = HandleTable::Object(listener.target)) listener.notify(*target, s.fullScreen);
}

}  // namespace Game
