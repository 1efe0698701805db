#pragma once
// Drawing tests of the presentation layer on the OpenGL device: a hidden window, the engine's
// graphics with the sprite library, the back buffer read back as ARGB (rows top-down) and saved as
// a PNG under build/<preset>/test_output/ to be looked at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/gfx.h"
#include "engine/platform/gfx_window.h"
#include "engine/platform/sys_window.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace present_test {

class GlFrame : public ::testing::Test {
 protected:
  // False (and the test skipped) without a display.
  bool StartGl(int width, int height) {
    SysWindowDesc desc;
    desc.title = "test";
    desc.clientWidth = width;
    desc.clientHeight = height;
    if (!sysCreateWindow(desc) || !gfxGetMainWindow()) {
      windowMade_ = false;
      return false;
    }
    windowMade_ = true;
    width_ = width;
    height_ = height;
    EXPECT_EQ(grInit(width, height, 32, 0, 0, nullptr), kGrInitOk);
    grInstallSpriteLibrary();
    return grIsInited();
  }
  void TearDown() override {
    if (!windowMade_) return;
    grDone(false);
    gfxSetMainWindow(nullptr);
    sysDestroyWindow();
    sysVideoDone();
  }
  std::vector<uint32_t> ReadBack() {
    gfx::Surface* back = nullptr;
    std::vector<uint32_t> px;
    grGetDevice()->GetBackBuffer(&back);
    EXPECT_EQ(grGetDevice()->ReadPixels(back, &px), gfx::kOk);
    back->Release();
    return px;
  }
  void Save(const std::string& name, const std::vector<uint32_t>& px) {
    imagegen::Picture p(width_, height_);
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const uint32_t c = px[static_cast<size_t>(y) * width_ + x];
        p.Set(x, y, c << 8 | c >> 24);
      }
    }
    EXPECT_TRUE(imagegen::WriteBytes(testing_support::BinaryDir() / "test_output" / (name + ".png"),
                                     imagegen::PngBytes(p)));
  }
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const {
    return px[static_cast<size_t>(y) * width_ + x];
  }

 private:
  bool windowMade_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace present_test
