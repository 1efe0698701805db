// Sprite animation frames drawn through the batcher on the OpenGL device and read back: plain,
// flipped across the real width and height, with a texture the description file mirrors, and the
// sample data's running worker.

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders_testing.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kRed = 0xFF0000, kBlack = 0;

// "plain": the 32 x 32 page at x 10, y 5 of a 100 x 50 frame; "mirrored": the same rectangle with
// a negative width, so its texture runs right to left.
constexpr const char* kDescription =
    "<animations>"
    "<animation name=\"plain\"><frame><sprite image=\"0\" left=\"0\" top=\"0\" width=\"32\" height=\"32\" x=\"10\" "
    "y=\"5\" realwidth=\"100\" realheight=\"50\"/></frame></animation>"
    "<animation name=\"mirrored\"><frame><sprite image=\"0\" left=\"32\" top=\"0\" width=\"-32\" height=\"32\" "
    "x=\"10\" y=\"5\" realwidth=\"100\" realheight=\"50\"/></frame></animation>"
    "</animations>";

class SpritePixels : public gr_test::GlGraphics {
 protected:
  void TearDown() override {
    ClearResourceCaches();
    GlGraphics::TearDown();
  }
  // Draws through a batcher in game coordinates and reads the frame back.
  template <class Draw>
  std::vector<uint32_t> DrawAndRead(Draw draw) {
    {
      QuadBatcher batcher;
      batcher.BeginFrame();
      batcher.SetTransform(Matrix4::Scaling(2.0f / kWidth, 2.0f / kHeight, 1) * Matrix4::TranslationXYZ(-1, -1, 0) *
                           Matrix4::Scaling(1, -1, 1));
      draw(batcher);
      batcher.EndFrame();
      grEndFrame(nullptr, nullptr);
    }
    return ReadBackBuffer();
  }
  testing_support::EngineEnv env;
};

TEST_F(SpritePixels, AFlippedFrameCoversTheMirroredPixels) {
  StartGl(kWidth, kHeight);
  if (IsSkipped() || HasFatalFailure()) return;
  grInstallSpriteLibrary();
  // Red, with a clear stripe in columns 4 .. 11.
  imagegen::Picture page(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) page.Set(x, y, x >= 4 && x < 12 ? 0xFF000000u : 0xFF0000FFu);
  }
  ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/data/fx/one_00.png", imagegen::PngBytes(page, true)));
  env.WriteProgramFile("data/fx/one.xml", kDescription);
  LoadAnimationFile("data\\fx\\one.xml");
  SecondRef<SpriteAnimation> plain = FindSpriteAnimation("data\\fx\\plain");
  SecondRef<SpriteAnimation> mirrored = FindSpriteAnimation("data\\fx\\mirrored");
  ASSERT_TRUE(plain && mirrored);

  const std::vector<uint32_t> px = DrawAndRead([&](QuadBatcher& batcher) {
    const Color white{255, 255, 255, 255};
    plain->DrawFrame(batcher, 0, 100, 100, 0, 0, white);
    plain->DrawFrame(batcher, 0, 300, 100, 1, 0, white);  // across the real width of 100
    mirrored->DrawFrame(batcher, 0, 500, 100, 0, 0, white);
    plain->DrawFrame(batcher, 0, 700, 100, 0, 1, white);  // across the real height of 50
  });
  Save("sprite_animation_flips", px, kWidth, kHeight);

  // The screen column of page column c in each draw, and the rows the piece covers.
  struct Case {
    const char* what;
    int left;         // screen column of the piece's left edge
    bool reversed;    // page columns run right to left
    int top;
  };
  const Case cases[] = {
      {"plain", 110, false, 105},
      {"flipped x: x 10 .. 42 lands on 58 .. 90", 358, true, 105},
      {"mirrored by the file", 510, true, 105},
      {"flipped y: y 5 .. 37 lands on 13 .. 45", 710, false, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int wrong = 0;
    for (int y = c.top - 2; y < c.top + 34; ++y) {
      for (int x = c.left - 2; x < c.left + 34; ++x) {
        const int column = c.reversed ? c.left + 31 - x : x - c.left;
        const bool inside = column >= 0 && column < 32 && y >= c.top && y < c.top + 32;
        const uint32_t want = inside && !(column >= 4 && column < 12) ? kRed : kBlack;
        const uint32_t got = px[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF;
        if (got != want && ++wrong <= 3) ADD_FAILURE() << x << "," << y << ": " << std::hex << got << " not " << want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The running worker of the sample data, its frames facing east in a row and the same flipped below
// (facing west, as the game draws it): each flipped frame is its plain frame mirrored across the
// frame's real width of 128, the figure standing in the middle (x 44 .. 84, y 44 .. 100).
TEST_F(SpritePixels, TheSampleWorkerRunsAndItsFlipIsItsMirrorImage) {
  sysSetProgramFolder(testing_support::SampleDir().string());
  StartGl(kWidth, kHeight);
  if (IsSkipped() || HasFatalFailure()) return;
  grInstallSpriteLibrary();
  LoadAnimationList();
  SecondRef<SpriteAnimation> run = FindSpriteAnimation("data\\images\\skarnd\\run\\e");
  ASSERT_TRUE(run);
  ASSERT_EQ(run->realWidth, 128.0f);
  // Frame f's figure lands at x 60 + 80 f, y 100 (plain) and 200 (flipped).
  const auto left = [](int f) { return 60 + 80 * f - 44; };
  const std::vector<uint32_t> px = DrawAndRead([&](QuadBatcher& batcher) {
    for (int f = 0; f < run->FrameCount(); ++f) {
      run->DrawFrame(batcher, f, static_cast<float>(left(f)), 56, 0, 0, Color{255, 255, 255, 255});
      run->DrawFrame(batcher, f, static_cast<float>(left(f)), 156, 1, 0, Color{255, 255, 255, 255});
    }
  });
  Save("sprite_animation_sample_worker", px, kWidth, kHeight);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF; };
  for (int f = 0; f < run->FrameCount(); ++f) {
    SCOPED_TRACE(f);
    int inked = 0, wrong = 0;
    for (int y = 44; y < 100; ++y) {
      for (int x = 44; x < 84; ++x) {
        const uint32_t plainPixel = at(left(f) + x, 56 + y);
        inked += plainPixel != kBlack;
        if (plainPixel != at(left(f) + 127 - x, 156 + y) && ++wrong <= 3) ADD_FAILURE() << x << "," << y;
      }
    }
    EXPECT_GT(inked, 200) << "the figure is there";
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
