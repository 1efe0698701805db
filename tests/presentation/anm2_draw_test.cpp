// Keyframe animations and comic texts drawn by the engine itself (the default Anm2Engine) on the
// OpenGL device and read back: a picture node lands around the place the animation is drawn at, an
// additive node adds its colour scaled by its alpha, a text node shows its [Comics] text in its
// box, and a rotated text box turns about its centre.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/sys_folders_testing.h"
#include "presentation/anm2_animation.h"
#include "presentation/anm2_engine.h"
#include "presentation/anm2_node.h"
#include "presentation/comic_text.h"
#include "runtime/handle_table.h"
#include "runtime/singleton.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/font_test_support.h"
#include "tests/support/gr_test_support.h"
#include "tools/anm2writer/anm2writer.h"

namespace {

constexpr int kW = 256, kH = 192;
constexpr uint32_t kBackground = 0xFF404040u;

int Ch(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

class EngineDraw : public gr_test::GlGraphics {
 protected:
  // False (the test skipped or failed) without the graphics and the sprite library.
  bool Start(int width, int height) {
    StartGl(width, height);
    if (IsSkipped() || HasFatalFailure()) return false;
    grInstallSpriteLibrary();
    width_ = width;
    return true;
  }
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const { return px[static_cast<size_t>(y) * width_ + x]; }
  void SetUp() override {
    HandleTable::Init();
    CGlobalTextContainer::DestroyGlobal();
  }
  void TearDown() override {
    CGlobalTextContainer::DestroyGlobal();
    GlGraphics::TearDown();
  }
  std::filesystem::path Data() const { return std::filesystem::path(env.program()) / "data"; }
  static imagegen::Picture Solid(int w, int h, uint32_t rgba) {
    imagegen::Picture p(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.Set(x, y, rgba);
    return p;
  }
  testing_support::EngineEnv env;
  int width_ = 0;
};

TEST_F(EngineDraw, AnAnimationsPicturesAndTextsLandWhereItIsDrawn) {
  if (!Start(kW, kH)) return;
  ASSERT_TRUE(imagegen::WriteBytes(Data() / "comics/t/red.png", imagegen::PngBytes(Solid(32, 16, 0xFF0000FFu))));
  ASSERT_TRUE(imagegen::WriteBytes(Data() / "comics/t/glow.png", imagegen::PngBytes(Solid(16, 16, 0xC8642AFFu))));
  ASSERT_TRUE(font_test::WriteFxmlFont(Data() / "fonts", "comic"));
  env.WriteProgramFile("data/translation.ini", "[Comics]\ncaption=AB\n");
  anm2writer::Animation animation;
  std::string error;
  ASSERT_TRUE(anm2writer::ParseDescription(R"(
node box
  node red
    image data\comics\t\red.png
    width 0 32
    height 0 16
  end
  node glow
    image data\comics\t\glow.png
    width 0 16
    height 0 16
    blend additive
    alpha 0 0.5
    x 0 60
  end
  node caption
    text caption
    font data\fonts\comic.fxml
    width 0 100
    height 0 20
    y 0 40
    phase 0 1
    wrap 0
  end
end
)",
                                           &animation, &error))
      << error;
  ASSERT_TRUE(anm2writer::WriteAnimation(animation, Data() / "comics/t/box.anm2"));

  {
    SecondRef<Anm2Animation> comic = CreateAnm2Animation("data\\comics\\t\\box.anm2");
    ASSERT_TRUE(comic->root);
    grBeginFrame();
    grFillRect(0, 0, kW, kH, kBackground);
    comic->root->Draw(0.0f, 128, 96, 1.0f, 1.0f, 0.0f);
    grEndFrame(nullptr, nullptr);
  }
  const auto px = ReadBackBuffer();
  Save("anm2_engine_draw", px, kW, kH);

  // The 32 x 16 picture around (128, 96).
  EXPECT_EQ(At(px, 128, 96), 0xFFFF0000u);
  EXPECT_EQ(At(px, 112, 88), 0xFFFF0000u);
  EXPECT_EQ(At(px, 143, 103), 0xFFFF0000u);
  EXPECT_EQ(At(px, 111, 96), kBackground);
  EXPECT_EQ(At(px, 144, 96), kBackground);
  EXPECT_EQ(At(px, 128, 87), kBackground);
  EXPECT_EQ(At(px, 128, 104), kBackground);
  // The additive node, 60 to the right at alpha 0.5: the background plus half of (200, 100, 42).
  const uint32_t glow = At(px, 188, 96);
  EXPECT_NEAR(Ch(glow, 16), 0x40 + 100, 2);
  EXPECT_NEAR(Ch(glow, 8), 0x40 + 50, 2);
  EXPECT_NEAR(Ch(glow, 0), 0x40 + 21, 2);
  EXPECT_EQ(At(px, 179, 96), kBackground);
  // The caption "AB" centred in its box around (128, 136): 22 wide, 16 high.
  EXPECT_EQ(At(px, 119, 128), font_test::kRed);
  EXPECT_EQ(At(px, 126, 143), font_test::kRed);
  EXPECT_EQ(At(px, 130, 128), font_test::kGreen);
  EXPECT_EQ(At(px, 137, 143), font_test::kGreen);
  EXPECT_EQ(At(px, 118, 136), kBackground);
  EXPECT_EQ(At(px, 128, 136), kBackground) << "the bearings' gap";
  EXPECT_EQ(At(px, 138, 136), kBackground);
  EXPECT_EQ(At(px, 128, 127), kBackground);
}

TEST_F(EngineDraw, ATextBoxTurnsAboutItsCentre) {
  if (!Start(kW, kH)) return;
  ASSERT_TRUE(font_test::WriteFxmlFont(Data() / "fonts", "comic"));
  CGraphFont* font = grLoadFont("data\\fonts\\comic");
  ASSERT_NE(font, nullptr);
  const GrStateBlock block = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
  grBeginFrame();
  // A quarter turn: the line runs downwards, 'A' above 'B'.
  DrawTextBox(font, u"AB", 60, 60, 100, 20, 1.0f, 0xFFFFFFFFu, block, 0, 0, 0, std::numbers::pi_v<float> / 2, 1.0f,
              1.0f);
  // Unturned, top-left aligned in a box at (180, 60): from (130, 50).
  DrawTextBox(font, u"AB", 180, 60, 100, 20, 1.0f, 0xFFFFFFFFu, block, -1, -1, 0, 0.0f, 1.0f, 1.0f);
  grEndFrame(nullptr, nullptr);
  grReleaseFont(font);
  const auto px = ReadBackBuffer();
  Save("comic_text_box", px, kW, kH);
  EXPECT_EQ(At(px, 60, 55), font_test::kRed);
  EXPECT_EQ(At(px, 60, 65), font_test::kGreen);
  EXPECT_EQ(At(px, 50, 60), 0xFF000000u);
  EXPECT_EQ(At(px, 70, 60), 0xFF000000u);
  EXPECT_EQ(At(px, 132, 50), font_test::kRed);
  EXPECT_EQ(At(px, 139, 65), font_test::kRed);
  EXPECT_EQ(At(px, 143, 50), font_test::kGreen);
  EXPECT_EQ(At(px, 131, 50), 0xFF000000u);
}

TEST_F(EngineDraw, TheSampleComicShowsItsCaptionInTheBakedFont) {
  // The engine's managers find files below the program folder they were made with.
  cSingletonBase::DestroyAll();
  sysSetProgramFolder(testing_support::SampleDir().string());
  if (!Start(1024, 768)) return;
  testing_support::LogCapture log;
  {
    SecondRef<Anm2Animation> comic = CreateAnm2Animation("data\\comics\\01_01.anm2");
    ASSERT_TRUE(comic->root);
    grBeginFrame();
    grFillRect(0, 0, 1024, 768, kBackground);
    comic->root->Draw(2.5f, 512, 384, 1.0f, 1.0f, 0.0f);  // the first picture, its caption shown whole
    grEndFrame(nullptr, nullptr);
  }
  const auto px = ReadBackBuffer();
  Save("anm2_sample_comic", px, 1024, 768);
  cSingletonBase::DestroyAll();
  sysSetProgramFolder(env.program());
  // The caption's box: 560 x 80 around (512, 584); the picture in its frame: 620 x 420 around
  // (512, 324).
  int caption = 0, picture = 0, outside = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      if (At(px, x, y) == kBackground) continue;
      if (x >= 232 && x < 792 && y >= 544 && y < 624) {
        ++caption;
      } else if (x >= 202 && x < 822 && y >= 114 && y < 534) {
        ++picture;
      } else {
        ++outside;
      }
    }
  }
  EXPECT_GT(caption, 500) << "the caption's text";
  EXPECT_GT(picture, 620 * 420 * 9 / 10) << "the picture in its frame";
  EXPECT_EQ(outside, 0);
  for (const std::string& line : log.Lines()) ADD_FAILURE() << line;
}

}  // namespace
