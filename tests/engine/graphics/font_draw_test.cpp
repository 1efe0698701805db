// Texts drawn with engine fonts on the OpenGL device and read back: glyphs land where the pen puts
// them, alignment and scale move and stretch them, button states pick their pictures or bands, the
// soft hyphen is absent and code 200 of an fh font draws U+0418.

#include <gtest/gtest.h>

#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/font_test_support.h"
#include "tests/support/gr_test_support.h"

namespace {

using namespace font_test;

constexpr uint32_t kBlack = 0xFF000000u;
const GrStateBlock kTextBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};
constexpr int kW = 96, kH = 48;

class FontDraw : public FontGraphics {
 protected:
  bool Start() {
    StartGl(kW, kH);
    grInstallSpriteLibrary();
    return !IsSkipped() && !HasFatalFailure();
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }
  // Every pixel of the rectangle (right and bottom inclusive) has the colour.
  static bool Filled(const std::vector<uint32_t>& px, int l, int t, int r, int b, uint32_t c) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x)
        if (At(px, x, y) != c) return false;
    return true;
  }
};

TEST_F(FontDraw, FxmlGlyphsLandAtThePenAlignedAndScaled) {
  if (!Start()) return;
  ASSERT_TRUE(WriteFxmlFont(Folder(), "comic"));
  CGraphFont* f = Load("comic");
  ASSERT_NE(f, nullptr);
  grBeginFrame();
  // Top-left at (10, 5): 'A' right 2 after the pen, 'B' one advance (11) later.
  grDrawText(kTextBlock, f, 10, 5, 1.0f, 1.0f, u"AB", 0xFFFFFFFF, 1, -1, -1);
  // Centred on (48, 40): width 11, so x from 42.5, the glyph 2 further; 16 rows around y.
  grDrawText(kTextBlock, f, 48, 40, 1.0f, 1.0f, u"C", 0xFFFFFFFF, 1, 0, 0);
  // Twice the size, ending at x 86: the glyph starts at 86 - 22 + 4.
  grDrawText(kTextBlock, f, 86, 37, 2.0f, 2.0f, u"A", 0xFFFFFFFF, 1, 1, 1);
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("font_fxml_text", px, kW, kH);
  EXPECT_TRUE(Filled(px, 12, 5, 19, 20, kRed));
  EXPECT_TRUE(Filled(px, 23, 5, 30, 20, kGreen));
  EXPECT_EQ(At(px, 11, 10), kBlack);
  EXPECT_TRUE(Filled(px, 20, 5, 22, 20, kBlack)) << "the gap of the bearings";
  EXPECT_EQ(At(px, 12, 4), kBlack);
  EXPECT_EQ(At(px, 12, 21), kBlack);
  EXPECT_TRUE(Filled(px, 44, 32, 51, 47, kBlue));
  EXPECT_EQ(At(px, 43, 40), kBlack);
  EXPECT_EQ(At(px, 52, 40), kBlack);
  // Stretched glyphs are filtered: the last column blends with the page's next glyph.
  EXPECT_TRUE(Filled(px, 68, 5, 82, 36, kRed));
  EXPECT_EQ(At(px, 67, 20), kBlack);
  EXPECT_EQ(At(px, 84, 20), kBlack);
}

TEST_F(FontDraw, SoftHyphensAreNotDrawn) {
  if (!Start()) return;
  ASSERT_TRUE(WriteFxmlFont(Folder(), "comic"));
  ASSERT_TRUE(WriteFhFont(Folder(), "small"));
  CGraphFont* comic = Load("comic");
  CGraphFont* small = Load("small");
  std::vector<uint32_t> frames[2];
  const char16_t* texts[2] = {u"AB", u"A\u00ADB\u00AD"};
  for (int i = 0; i < 2; ++i) {
    grBeginFrame();
    grDrawText(kTextBlock, comic, 48, 10, 1.0f, 1.0f, texts[i], 0xFFFFFFFF, 1, 0, 0);
    grDrawText(kTextBlock, small, 48, 30, 1.0f, 1.0f, texts[i], 0xFFFFFFFF, 1, 0, 0);
    grEndFrame(nullptr, nullptr);
    frames[i] = ReadBackBuffer();
  }
  Save("font_soft_hyphen", frames[1], kW, kH);
  EXPECT_NE(frames[0], std::vector<uint32_t>(frames[0].size(), kBlack));
  EXPECT_EQ(frames[1], frames[0]);
}

TEST_F(FontDraw, ButtonStatesPickTheFxmlPictures) {
  if (!Start()) return;
  FxmlOptions o;
  o.states = true;
  ASSERT_TRUE(WriteFxmlFont(Folder(), "button", o));
  CGraphFont* f = Load("button");
  grBeginFrame();
  const uint32_t expected[4] = {kGrey, kRed, kYellow, kWhite};  // disabled, normal, selected, pressed
  for (int state = 0; state < 4; ++state) {
    grDrawText(kTextBlock, f, 20 * state, 10, 1.0f, 1.0f, u"A", 0xFFFFFFFF, state, -1, -1);
  }
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("font_fxml_states", px, kW, kH);
  for (int state = 0; state < 4; ++state) {
    const int top = state == 3 ? 11 : 10;  // pressed moves down a pixel
    EXPECT_TRUE(Filled(px, 20 * state + 2, top, 20 * state + 9, top + 15, expected[state])) << "state " << state;
    EXPECT_EQ(At(px, 20 * state + 2, top - 1), kBlack) << "state " << state;
  }
}

TEST_F(FontDraw, FhStatesDrawFromTheirBandsAndCode200ServesU0418) {
  if (!Start()) return;
  ASSERT_TRUE(WriteFhFont(Folder(), "small", 3));  // 24 rows: three bands of 8
  CGraphFont* f = Load("small");
  grBeginFrame();
  for (int state = 0; state < 4; ++state) {
    grDrawText(kTextBlock, f, 20 * state, 4, 1.0f, 1.0f, u"A\u0418", 0xFFFFFFFF, state, -1, -1);
  }
  grDrawText(kTextBlock, f, 10, 30, 2.0f, 2.0f, u"B A", 0xFFFFFFFF, 1, -1, -1);
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("font_fh_states", px, kW, kH);
  const int bandOf[4] = {0, 0, 1, 2};
  for (int state = 0; state < 4; ++state) {
    const int x = 20 * state, top = state == 3 ? 5 : 4;
    const uint32_t* colours = kFhBandColours[bandOf[state]];
    EXPECT_TRUE(Filled(px, x + 1, top, x + 6, top + 7, colours[0])) << "'A' in state " << state;
    EXPECT_TRUE(Filled(px, x + 9, top, x + 14, top + 7, colours[2])) << "U+0418 is code 200, state " << state;
    EXPECT_EQ(At(px, x + 7, top + 3), kBlack);
    EXPECT_EQ(At(px, x + 1, top + 8), kBlack);
  }
  // Scaled twice: 'B' over 12..23 (10 + left 2), the space (no glyph) advances 4 x 2, then 'A'
  // over 36..47 (26 + 8 + 2). Their edges are filtered with what lies around the glyph.
  EXPECT_TRUE(Filled(px, 13, 30, 22, 44, kFhBandColours[0][1]));
  EXPECT_TRUE(Filled(px, 24, 30, 35, 45, kBlack));
  EXPECT_TRUE(Filled(px, 37, 30, 46, 44, kFhBandColours[0][0]));
  EXPECT_EQ(At(px, 48, 35), kBlack);
}

}  // namespace
