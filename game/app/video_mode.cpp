/*
 * Picks a display width from the desktop's shape, starts the graphics with it and puts off later
 * switches to a frame's start. SetFullScreen raises modeChangePending in the app state, and
 * ApplyPendingDisplayMode acts on it and clears it; both need gAppState to be set beforehand.
 */
#include "game/app/video_mode.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/graphics/gr_device.h"
#include "game/app/app_state.h"
#include "game/app/game_loop.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

namespace Game {

int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight) {
  if (!fullScreen || desktopHeight <= 0) return kScreenWidth;
  const float aspect = static_cast<float>(desktopWidth) / static_cast<float>(desktopHeight);
  if (!(aspect > 1.5f)) return kScreenWidth;  // 3:2 and narrower
  // Half the width is rounded and then doubled, so the width is even and the view offset whole:
  // 1920 x 1080 gives 682.67, rounded to 683, hence a width of 1366 and an offset of 171.
  const float half = static_cast<float>(kScreenHeight / 2) * aspect;
  float rounded = FloorF(half);
  if (std::fabs(half - rounded) > 0.5f) rounded = CeilF(half);
  const int width = 2 * SaturateToInt32(rounded);
  return width > kWideScreenWidth ? kWideScreenWidth : (width < kScreenHeight ? kScreenHeight : width);
}

void ApplyVideoMode(bool fullScreen) {
  int desktopWidth = 0, desktopHeight = 0;
  grGetDesktopMode(&desktopWidth, &desktopHeight);
  const int width = ChooseDisplayWidth(fullScreen, desktopWidth, desktopHeight);
  // A sync of -1: the engine reads it from "game.ini".
  const int status = grInit(width, kScreenHeight, 32, fullScreen ? 1 : 0, -1, nullptr);
  if (status != kGrInitOk) ThrowGameError("the graphics did not start (status %d)", status);
  // Reached after a successful start, so a failed one leaves the old flag and offset.
  g_wideMode = width > kScreenWidth ? 1 : 0;
  g_wideOffset = g_wideMode ? (width - kScreenWidth) / 2 : 0;
}

void SetFullScreen(bool fullScreen) {
  AppState& s = *gAppState;
  s.fullScreen = fullScreen;
  std::fill(std::begin(s.keysDown), std::end(s.keysDown), 0);  // the new window sees no releases of old presses
  // Several requests before the next frame end in one switch, to the mode asked for last.
  if (s.modeApplied) {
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
  // Cleared before the listener runs, so a SetFullScreen called from it is kept for the next
  // frame.
  s.modeChangePending = false;
  ResetRuntimeAtlas();
  const DisplayModeListener listener = s.displayModeListener;
  if (!listener.notify) return;
  if (BaseClass* target = HandleTable::Object(listener.target)) listener.notify(*target, s.fullScreen);
}

}  // namespace Game
