// Laid-out texts: one line, wrapping at blanks with words moved once, breaking words longer than a
// line, justification with its rounding, the measured size, and the single reservation.

#include "presentation/formatted_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/error.h"
#include "tests/support/render_test_support.h"

namespace {

// Letters 10 x 20 without offsets, so the line height is 20 and the blank 20 / 3 = 6 wide.
ResourceRef<BitmapFont> TenPixelFont() {
  ResourceRef<BitmapFont> font = render_test::FontWithPage(ResourceRef<Image>(), 128);
  for (char16_t c = u'a'; c <= u'z'; ++c) font->glyphs[c] = BitmapFontGlyph{0, 0, 10, 20, 0.0f, 0.0f, 0.1f, 0.2f};
  // The blank is entered with width 0, yet it is laid out 6 wide, as the item widths checked
  // further down show.
  font->glyphs[u' '] = BitmapFontGlyph{0, 0, 0, 20, -1.0f, 0.0f, 0.0f, 0.0f};
  font->FinishGlyphs();
  return font;
}

// "<character>x,y" per item, blanks as '_', in item order.
std::string Placed(std::u16string_view text, const Game::FormattedText& laid) {
  std::string out;
  for (int32_t i = 0; i < laid.Items.Count(); ++i) {
    if (!out.empty()) out += ' ';
    // Item i is read as code unit i of the text, so this works only while the layout makes no more
    // items than the text has code units, with blanks included.
    const char16_t c = text[static_cast<size_t>(i)];
    out += c == u' ' ? '_' : static_cast<char>(c);
    out += std::to_string(laid.Items[i].x) + "," + std::to_string(laid.Items[i].y);
  }
  return out;
}

TEST(FormattedText, LayoutTable) {
  const ResourceRef<BitmapFont> font = TenPixelFont();
  struct Case {
    const char* what;
    std::u16string_view text;
    int32_t maximumWidth;  // below 0: one line
    bool justify;
    const char* placed;
    int32_t width, height;
  };
  // A glyph that reaches the maximum sends its word to the next line. If it reaches it again
  // there, it stays, the line ends behind it, and the measured width stops before it. With "abc"
  // at 25, c would end at 30, so the word restarts at y 20. There c stays at x 20, the width is
  // 20, and the empty third line still counts, giving a height of 60. Stretching does not change
  // the width: "a b c d" at 51 fills 48, shares the remaining 3 over two gaps and still reports
  // 48.
  const Case cases[] = {
      {"empty", u"", -1, false, "", 0, 20},
      {"empty, wrapped", u"", 25, true, "", 0, 20},
      {"one line whatever its length", u"ab cd", -1, false, "a0,0 b10,0 _20,0 c26,0 d36,0", 46, 20},
      {"a blank that fills the line ends it", u"ab cd", 25, false, "a0,0 b10,0 _20,0 c0,20 d10,20", 20, 40},
      {"a word moves once, then breaks", u"abc", 25, false, "a0,20 b10,20 c20,20", 20, 60},
      {"reaching the width exactly is full", u"ab", 20, false, "a0,20 b10,20", 10, 60},
      {"width 0: each word moves once, then one glyph a line", u"ab cd", 0, false,
       "a0,20 b0,40 _0,60 c0,100 d0,120", 0, 160},
      {"a text starting with blanks starts its word at its first glyph", u"  ab", 30, false,
       "_0,0 _6,0 a0,20 b10,20", 22, 40},
      {"two blanks: the word closes at the first, both keep their advance", u"ab  cd", 100, false,
       "a0,0 b10,0 _20,0 _26,0 c32,0 d42,0", 52, 20},
      {"justified: the last closing blank ends at the width", u"a b cd", 34, true,
       "a0,0 _10,0 b18,0 _28,0 c0,20 d10,20", 32, 40},
      {"justified: a gap of 1.5 rounds down, 3.0 stays", u"a b c d", 51, true,
       "a0,0 _10,0 b17,0 _27,0 c35,0 _45,0 d0,20", 48, 40},
      {"justified: a line of one word is not stretched", u"ab cd", 25, true, "a0,0 b10,0 _20,0 c0,20 d10,20", 20, 40},
      {"not justified: the same line stays", u"a b cd", 34, false, "a0,0 _10,0 b16,0 _26,0 c0,20 d10,20", 32, 40},
  };
  for (const Case& c : cases) {
    // Only a negative width selects the one-line layout. Width 0 goes through the wrapping code as
    // a real limit.
    const Handle<Game::FormattedText> laid = c.maximumWidth < 0 ? Game::FormattedText::Create(c.text, font)
                                                                 : Game::FormattedText::CreateWrapped(
                                                                       c.text, font, c.maximumWidth, c.justify);
    EXPECT_EQ(Placed(c.text, *laid), c.placed) << c.what;
    EXPECT_EQ(laid->Width, c.width) << c.what;
    EXPECT_EQ(laid->Height, c.height) << c.what;
    EXPECT_EQ(laid->Embossed, 0) << c.what;
  }
}

TEST(FormattedText, ItemsCarryTheirGlyphAndSizeAndTheFontIsKept) {
  const ResourceRef<BitmapFont> font = TenPixelFont();
  font->glyphs[u'o'] = BitmapFontGlyph{2, 3, 10, 20, 0.0f, 0.0f, 0.1f, 0.2f};  // drawn 2 left, advances 7
  const Handle<Game::FormattedText> text = Game::FormattedText::CreateWrapped(u"oa o", font, 100, false);
  // The pen stands at 7 after o, 17 after a and 23 after the blank, so the second o is drawn at 23
  // - 2 = 21. The width follows the pen, not the drawn edge: 23 + 7 = 30.
  EXPECT_EQ(Placed(u"oa o", *text), "o-2,0 a7,0 _17,0 o21,0");
  EXPECT_EQ(text->Width, 30);
  // Items point into the font's own glyph table, so the text has to hold the font for as long as
  // its items are used.
  EXPECT_EQ(text->Items[1].glyph, &font->glyphs[u'a']);
  EXPECT_EQ(text->Items[2].width, 6);
  EXPECT_EQ(text->Items[2].height, 20);
  EXPECT_EQ(text->Font, font);
  // Four items have the indices 0 to 3, so 4 is the first one past the end.
  EXPECT_THROW(text->Items.At(4), GameError);
  EXPECT_THROW(text->Items.At(-1), GameError);
}

TEST(FormattedText, LayoutReservesItsItemsOnce) {
  const ResourceRef<BitmapFont> font = TenPixelFont();
  std::u16string paragraph;
  for (int i = 0; i < 60; ++i) paragraph += u"abcd ";  // 300 code units, words moved and lines stretched
  const Handle<Game::FormattedText> text = Game::FormattedText::CreateWrapped(paragraph, font, 97, true);
  EXPECT_EQ(text->Items.Count(), 300);
  EXPECT_EQ(text->Items.Capacity(), 300) << "reserved to the length, never grown by the step";
  // The step equals the length for 3 code units but is 255 for 300.
  EXPECT_EQ(text->Items.GrowStep(), 255);
  EXPECT_EQ(Game::FormattedText::Create(u"abc", font)->Items.GrowStep(), 3);
  // A word with its blank takes 46, so two fill 92 and a third would start at 92 and pass 97. The
  // width stays at the 92 from before stretching.
  EXPECT_LT(text->Width, 97);
}

TEST(FormattedText, WithoutAFontNothingIsLaidOut) {
  const Handle<Game::FormattedText> text = Game::FormattedText::CreateWrapped(u"ab", ResourceRef<BitmapFont>(), 5, true);
  // Unlike an empty text with a font, which is one line of 20 high, a text without a font has no
  // height either.
  EXPECT_EQ(text->Items.Count(), 0);
  EXPECT_EQ(text->Width, 0);
  EXPECT_EQ(text->Height, 0);
}

}  // namespace
