// A baked font's text drawn through the batcher on the OpenGL device, read back: every pixel of
// the text is where the font's page and the glyph metrics put it.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/graphics/sprite.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tools/fontbaker/fontbaker.h"
#include "tools/imagegen/imagegen.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

class TextPixels : public gr_test::GlGraphics {
 protected:
  // Bakes a DejaVu face into the program folder and loads it as the game does.
  ResourceRef<BitmapFont> BakeAndLoad(const char* face, float size, const std::string& name) {
    std::vector<uint8_t> ttf;
    {
      std::ifstream in(std::string(fontbaker::kDejaVuFolder) + "/" + face, std::ios::binary);
      ttf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string error;
    EXPECT_TRUE(fontbaker::Bake(ttf, size, fontbaker::GlyphSet("ascii", &error), &baked, &error)) << error;
    EXPECT_TRUE(fontbaker::WriteFont(baked, env.program() + "/data/fonts/" + name + ".font", &error)) << error;
    ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
    font->page = MakeResource<Image>();
    font->page->LoadFromFile(String("data\\fonts\\" + name + ".png"));
    font->ReadFontFile(String("data\\fonts\\" + name + ".font"));
    font->FinishGlyphs();
    return font;
  }

  // The frame as the page and the layout say it should be: white glyphs blended over black.
  std::vector<float> Expected(const Game::FormattedText& text, int x0, int y0) const {
    std::vector<float> grey(static_cast<size_t>(kWidth) * kHeight, 0.0f);
    for (const Game::FormattedTextItem& item : text.Items) {
      if (item.glyph->TextureLeft < 0) continue;
      const int tx = static_cast<int>(std::lround(item.glyph->TextureLeft * baked.pageWidth));
      const int ty = static_cast<int>(std::lround(item.glyph->TextureTop * baked.pageHeight));
      for (int dy = 0; dy < item.height; ++dy) {
        for (int dx = 0; dx < item.width; ++dx) {
          const float a = baked.rgba[(static_cast<size_t>(ty + dy) * baked.pageWidth + tx + dx) * 4 + 3] / 255.0f;
          float& p = grey[static_cast<size_t>(y0 + item.y + dy) * kWidth + x0 + item.x + dx];
          p = 255.0f * a + p * (1.0f - a);
        }
      }
    }
    return grey;
  }

  testing_support::EngineEnv env;
  fontbaker::BakedFont baked;
};

TEST_F(TextPixels, BakedTextLandsWhereThePageAndTheMetricsPutIt) {
  StartGl(kWidth, kHeight);
  if (IsSkipped() || HasFatalFailure()) return;
  grInstallSpriteLibrary();
  ResourceRef<BitmapFont> font = BakeAndLoad("DejaVuSans.ttf", 16, "sans16");
  ASSERT_TRUE(font->page->powerOfTwo);
  Handle<Game::FormattedText> text =
      Game::FormattedText::Create(u"Workers gather wood, stone & food: 1,234 / 5-6 (Ok?) jjj WAV", font);

  {
    QuadBatcher batcher;
    batcher.BeginFrame();
    batcher.SetTransform(Matrix4::Scaling(2.0f / 1024, 2.0f / 768, 1) * Matrix4::TranslationXYZ(-1, -1, 0) *
                         Matrix4::Scaling(1, -1, 1));
    batcher.DrawTextAt(text, 40, 100, Color{255, 255, 255, 255});
    // For the eye only: the same font with its extra passes, and a larger face.
    Handle<Game::FormattedText> fancy = Game::FormattedText::Create(u"Shadow, emboss and a red outline", font);
    fancy->shadow = fancy->Embossed = 1;
    fancy->outlineThickness = 1;
    fancy->outlineColor = Color{200, 0, 0, 255};
    batcher.DrawTextAt(fancy, 40, 160, Color{255, 230, 120, 255});
    // A paragraph wrapped at 250 pixels and justified, as shop descriptions and tips show theirs;
    // its frame marks the width.
    Handle<Game::FormattedText> paragraph = Game::FormattedText::CreateWrapped(
        u"Workers gather food, wood and stone, build and clear the roads before the timer runs out. "
        u"A word that does not fit moves to the next line; every full line ends flush at the right.",
        font, 250, true);
    batcher.DrawRectOutline({39, 219, 252, static_cast<float>(paragraph->Height) + 2}, Color{80, 80, 200, 255}, 1);
    batcher.DrawTextAt(paragraph, 40, 220, Color{255, 255, 255, 255});
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
  }
  const std::vector<uint32_t> px = ReadBackBuffer();
  Save("text_baked_dejavu16", px, kWidth, kHeight);

  const std::vector<float> expected = Expected(*text, 40, 100);
  int inked = 0, wrong = 0;
  for (int y = 90; y < 130; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * kWidth + x;
      const int want = static_cast<int>(std::lround(expected[i]));
      for (const int shift : {0, 8, 16}) {
        const int got = static_cast<int>((px[i] >> shift) & 0xFF);
        if (std::abs(got - want) > 2 && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << got << " not " << want;
      }
      inked += want > 128;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inked, 300) << "the text is there at all";
}

}  // namespace
