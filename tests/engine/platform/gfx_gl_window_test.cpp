// The OpenGL device presenting to a real window, on an X server of the test's own: what reaches
// the window, read back from the server, after presents of the whole and of parts.

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/gfx.h"
#include "engine/platform/sys_window_sdl.h"
#include "tests/support/gfx_test_support.h"
#include "tests/support/test_support.h"
#include "tests/support/x_display.h"

// Last: the X headers' macros (None, Status, ...) would break the ones before.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace gfx;
using testing_support::LogCapture;
using testing_support::ScopedEnv;

constexpr int kW = 200, kH = 120;

// What the window shows now, each pixel 0x00RRGGBB, read by the X library SDL has loaded.
std::vector<uint32_t> WindowPixels() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  std::vector<uint32_t> px;
  if (!SDL_GetWindowWMInfo(sysWindowSdlHandle(), &info) || info.subsystem != SDL_SYSWM_X11) return px;
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return px;
  using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
  const auto getImage = reinterpret_cast<GetImage>(::dlsym(x11, "XGetImage"));
  XImage* image = getImage ? getImage(info.info.x11.display, info.info.x11.window, 0, 0, kW, kH, AllPlanes, ZPixmap)
                           : nullptr;
  if (image && image->bits_per_pixel == 32) {
    px.resize(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      std::memcpy(&px[static_cast<size_t>(y) * kW], image->data + static_cast<ptrdiff_t>(y) * image->bytes_per_line,
                  kW * 4);
    for (uint32_t& p : px) p &= 0xFFFFFF;
  }
  if (image) XDestroyImage(image);
  ::dlclose(x11);
  return px;
}

// The display with shared memory, and without it (as a remote display is).
class GlWindowPresent : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!testing_support::OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
    const bool shared = GetParam();
    x_ = std::make_unique<testing_support::XServer>(
        320, 240, shared ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"});
    if (x_->Display().empty()) GTEST_SKIP() << "the X server did not start";
    display_ = std::make_unique<ScopedEnv>("DISPLAY", x_->Display().c_str());
    driver_ = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", "x11");
    window_ = std::make_unique<gfx_test::GlWindow>(kW, kH);
    ASSERT_TRUE(window_->ok());
    window_->window()->ShowAndRaise();
    for (int i = 0; i < 100 && !(SDL_GetWindowFlags(sysWindowSdlHandle()) & SDL_WINDOW_SHOWN); ++i) {
      SDL_PumpEvents();
      SDL_Delay(10);
    }
    system_ = CreateOpenGLSystem();
    ASSERT_NE(system_, nullptr);
    PresentParameters pp = gfx_test::WindowedParams(window_->window(), kW, kH);
    pp.swapEffect = SWAPEFFECT_COPY;
    ASSERT_EQ(system_->CreateDevice(0, DEVTYPE_HAL, window_->window(), CREATE_HARDWARE_VERTEXPROCESSING, &pp,
                                    &dev_),
              kOk);
  }

  void TearDown() override {
    if (dev_) {
      EXPECT_EQ(dev_->Release(), 0u);
    }
    if (system_) system_->Release();
    window_.reset();
  }

  // A frame: the whole back buffer cleared to `ground` and a square of 16 pixels at x, y to
  // `colour`, read back before the present.
  std::vector<uint32_t> Draw(uint32_t ground, int x, int y, uint32_t colour) {
    EXPECT_EQ(dev_->BeginScene(), kOk);
    EXPECT_EQ(dev_->Clear(0, nullptr, CLEAR_TARGET, ground, 1.0f, 0), kOk);
    const Rect square{x, y, x + 16, y + 16};
    EXPECT_EQ(dev_->Clear(1, &square, CLEAR_TARGET, colour, 1.0f, 0), kOk);
    EXPECT_EQ(dev_->EndScene(), kOk);
    Surface* bb = nullptr;
    dev_->GetBackBuffer(&bb);
    std::vector<uint32_t> px;
    EXPECT_EQ(dev_->ReadPixels(bb, &px), kOk);
    bb->Release();
    for (uint32_t& p : px) p &= 0xFFFFFF;
    return px;
  }

  std::unique_ptr<testing_support::XServer> x_;
  std::unique_ptr<ScopedEnv> display_, driver_;
  std::unique_ptr<gfx_test::GlWindow> window_;
  System* system_ = nullptr;
  Device* dev_ = nullptr;
};

// A present of parts puts the new picture inside its rectangles. Where the device takes parts to
// the window (a part copy, or its own put from memory on a software rasteriser) the rest of the
// window keeps the picture presented before; elsewhere the whole is presented.
TEST_P(GlWindowPresent, APresentOfPartsPutsItsRectanglesAndWhereItCanOnlyThose) {
  LogCapture log;
  const Rect rects[2] = {{140, 50, 180, 90}, {0, 100, 30, 140}};  // the second goes past the bottom
  // The first frame is presented whole; the same picture again, as parts, until the device keeps
  // its back buffer (as the engine's frames do: a picture that did not change where it is not put).
  const std::vector<uint32_t> before = Draw(0xFF2040A0, 8, 8, 0xFFE02020);
  ASSERT_EQ(dev_->Present(), kOk);
  ASSERT_EQ(WindowPixels(), before) << "a whole present";
  for (int i = 0; i < 5 && !dev_->KeepsBackBuffer(); ++i) {
    ASSERT_EQ(Draw(0xFF2040A0, 8, 8, 0xFFE02020), before);
    ASSERT_EQ(dev_->PresentPart(2, rects), kOk);
    ASSERT_EQ(WindowPixels(), before) << "the same picture, frame " << i;
  }
  const bool parts = log.Contains("putting what changed") || log.Contains("copying what changed");
  if (!parts) GTEST_SKIP() << "this display's presents are whole";
  ASSERT_TRUE(dev_->KeepsBackBuffer());
  const std::vector<uint32_t> after = Draw(0xFF30A040, 150, 60, 0xFFF0E000);
  ASSERT_EQ(dev_->PresentPart(2, rects), kOk);
  const std::vector<uint32_t> shown = WindowPixels();
  ASSERT_EQ(shown.size(), after.size());
  int wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = (x >= 140 && x < 180 && y >= 50 && y < 90) || (x < 30 && y >= 100);
      const size_t i = static_cast<size_t>(y) * kW + x;
      if (shown[i] != (inside ? after[i] : before[i]) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside") << ": " << std::hex
                      << shown[i];
    }
  EXPECT_EQ(wrong, 0);
}

// The fill measure counts what a present copies: the parts read into the window's image, and a
// frame presented whole from the device's own framebuffer, copied into the window whole.
TEST_P(GlWindowPresent, ThePresentsCopiesAreCountedInTheFillMeasure) {
  LogCapture log;
  const Rect rects[2] = {{140, 50, 180, 90}, {0, 100, 30, 140}};  // the second cut at the bottom
  Draw(0xFF2040A0, 8, 8, 0xFFE02020);
  ASSERT_EQ(dev_->Present(), kOk);
  for (int i = 0; i < 5 && !dev_->KeepsBackBuffer(); ++i) {
    Draw(0xFF2040A0, 8, 8, 0xFFE02020);
    ASSERT_EQ(dev_->PresentPart(2, rects), kOk);
  }
  if (!log.Contains("putting what changed")) GTEST_SKIP() << "this display's parts are not put from memory";
  SetFillCounting(true);
  TakeFillStats();
  Draw(0xFF30A040, 150, 60, 0xFFF0E000);
  ASSERT_EQ(dev_->PresentPart(2, rects), kOk);
  EXPECT_EQ(TakeFillStats().copiedPixels, 40.0 * 40.0 + 30.0 * (kH - 100)) << "the parts read into the image";
  Draw(0xFF30A040, 150, 60, 0xFFF0E000);
  ASSERT_EQ(dev_->Present(), kOk);
  EXPECT_EQ(TakeFillStats().copiedPixels, static_cast<double>(kW) * kH) << "a whole frame from the own framebuffer";
  SetFillCounting(false);
}

INSTANTIATE_TEST_SUITE_P(Displays, GlWindowPresent, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "SharedMemory" : "NoSharedMemory";
                         });

}  // namespace
