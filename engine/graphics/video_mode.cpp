/*
 * Picks a display width from the desktop's aspect, starts the graphics at that width and 768
 * lines, and leaves the wide flag and offset for the drawing code. The globals are set only after
 * grInit succeeds.
 */
#include "engine/graphics/video_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/graphics/gr_device.h"
#include "runtime/log.h"

int g_wideMode = 0;
int g_wideOffset = 0;

namespace {
constexpr int kGameWidth = 1024, kGameHeight = 768, kMaxWidth = 1366;
}

int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight) {
  if (!fullScreen || desktopHeight <= 0) return kGameWidth;
  const double aspect = static_cast<double>(desktopWidth) / desktopHeight;
  if (aspect <= 1.5) return kGameWidth;
  // A 1920 x 1080 desktop gives 768 * 1.778 = 1365, and so an offset of 170; 2560 x 1080 would
  // give 1820 and is cut to 1366.
  return std::min(kMaxWidth, static_cast<int>(std::lround(2 * 384 * aspect)));
}

void ApplyVideoMode(bool fullScreen) {
  int dw = 0, dh = 0;
  grGetDesktopMode(&dw, &dh);
  const int width = ChooseDisplayWidth(fullScreen, dw, dh);
  const int status = grInit(width, kGameHeight, 32, fullScreen ? 1 : 0, 0, nullptr);
  if (status != kGrInitOk) {
    kqLog("gr", "the graphics did not start (status %d)", status);
    std::exit(1);
  }
  g_wideMode = width > kGameWidth ? 1 : 0;
  g_wideOffset = g_wideMode ? (width - kGameWidth) / 2 : 0;
}
