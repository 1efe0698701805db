// Engine fonts made by the font baker from a DejaVu face: the fxml and the fh font measure as the
// baked advances say, and their glyphs land on the screen where the baked page puts their ink, in
// the colour of the button state (read back from the OpenGL device).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "tests/engine/graphics/font_test_support.h"
#include "tools/fontbaker/engine_fonts.h"
#include "tools/fontbaker/fontbaker.h"

namespace {

constexpr int kW = 160, kH = 96;
const GrStateBlock kTextBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

class FontBake : public font_test::FontGraphics {
 protected:
  void SetUp() override {
    std::ifstream in(std::string(fontbaker::kDejaVuFolder) + "/DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    ASSERT_TRUE(fontbaker::Bake(ttf, 18, fontbaker::GlyphSet("ascii", &error), &baked, &error)) << error;
  }
  const fontbaker::Glyph& Baked(int code) const {
    for (const fontbaker::Glyph& g : baked.glyphs)
      if (g.code == code) return g;
    return baked.glyphs.front();
  }
  int Advance(int code) const { return Baked(code).width - Baked(code).offsetRight; }
  // A fully covered pixel of the glyph's ink: its column and row inside the glyph's cell.
  bool Ink(int code, int* col, int* row) const {
    const fontbaker::Glyph& g = Baked(code);
    for (int y = 0; y < baked.lineHeight; ++y)
      for (int x = 0; x < g.width; ++x)
        if (baked.rgba[(static_cast<size_t>(g.y + y) * baked.pageWidth + g.x + x) * 4 + 3] == 255) {
          *col = x;
          *row = y;
          return true;
        }
    return false;
  }
  static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[static_cast<size_t>(y) * kW + x]; }
  std::string Fonts() const { return Folder().string() + "/"; }

  fontbaker::BakedFont baked;
};

TEST_F(FontBake, BakedFxmlAndFhFontsMeasureAndDrawTheirInkInEveryState) {
  StartGl(kW, kH);
  if (IsSkipped() || HasFatalFailure()) return;
  grInstallSpriteLibrary();
  std::string error;
  ASSERT_TRUE(fontbaker::WriteFxmlFont(baked, Fonts() + "comic.fxml", true, &error)) << error;
  ASSERT_TRUE(fontbaker::WriteFhFont(baked, Fonts() + "button.fh", &error)) << error;
  for (const char* state : {"_selected.png", "_disabled.png", "_pressed.png"}) {
    EXPECT_TRUE(std::filesystem::exists(Fonts() + "comic_0" + state)) << state;
  }
  CGraphFont* fxml = Load("comic");
  CGraphFont* fh = Load("button");
  ASSERT_TRUE(fxml && fh);
  ASSERT_TRUE(fxml->IsNativeFont());
  ASSERT_FALSE(fh->IsNativeFont());

  // Both measure the baked advances; the space too.
  const int width = Advance('H') + Advance(' ') + Advance('W');
  EXPECT_EQ(grGetTextWidth(fxml, u"H W", 100), width);
  EXPECT_EQ(grGetTextWidth(fh, u"H W", 100), width);
  EXPECT_EQ(grGetLineSpacing(fxml), baked.lineHeight);
  EXPECT_EQ(grGetLineSpacing(fh), baked.lineHeight);

  // 'H' in the four states, top-left aligned: fxml on the upper row, fh on the lower.
  grBeginFrame();
  for (int state = 0; state < 4; ++state) {
    grDrawText(kTextBlock, fxml, 10 + 36 * state, 10, 1.0f, 1.0f, u"H", 0xFFFFFFFFu, state, -1, -1);
    grDrawText(kTextBlock, fh, 10 + 36 * state, 50, 1.0f, 1.0f, u"H", 0xFFFFFFFFu, state, -1, -1);
  }
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("font_baked_states", px, kW, kH);

  int col = 0, row = 0;
  ASSERT_TRUE(Ink('H', &col, &row));
  const int dx = col - Baked('H').offsetLeft;
  for (int state = 0; state < 4; ++state) {
    const uint32_t rgb = state == 1 ? 0xFFFFFFu : fontbaker::kStateColours[state];
    const int down = state == 3 ? 1 : 0;  // pressed text sits a pixel lower
    EXPECT_EQ(At(px, 10 + 36 * state + dx, 10 + row + down), 0xFF000000u | rgb) << "fxml state " << state;
    EXPECT_EQ(At(px, 10 + 36 * state + dx, 50 + row + down), 0xFF000000u | rgb) << "fh state " << state;
  }
  EXPECT_EQ(At(px, 5, 10 + row), 0xFF000000u) << "nothing left of the pen";
}

}  // namespace
