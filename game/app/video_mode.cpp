#include "game/app/video_mode.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/gr_device.h"
#include "runtime/error.h"

namespace Game {

int ChooseDisplayWidth(bool fullScreen, int desktopWidth, int desktopHeight) {
  if (!fullScreen || desktopHeight <= 0) return kScreenWidth;
  const double aspect = static_cast<double>(desktopWidth) / desktopHeight;
  if (aspect <= 1.5) return kScreenWidth;
  return std::min(kWideScreenWidth, static_cast<int>(std::lround(kScreenHeight * aspect)));
}

void ApplyVideoMode(bool fullScreen) {
  int desktopWidth = 0, desktopHeight = 0;
  grGetDesktopMode(&desktopWidth, &desktopHeight);
  const int width = ChooseDisplayWidth(fullScreen, desktopWidth, desktopHeight);
  const int status = grInit(width, kScreenHeight, 32, fullScreen ? 1 : 0, 0, nullptr);
  if (status != kGrInitOk) ThrowGameError("the graphics did not start (status %d)", status);
  g_wideMode = width > kScreenWidth ? 1 : 0;
  g_wideOffset = g_wideMode ? (width - kScreenWidth) / 2 : 0;
}

}  // namespace Game
