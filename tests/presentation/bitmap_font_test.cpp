// Bitmap fonts: the ".font" and "fhc" readers, the glyph table's rules, the glyph look-up with
// its other-case fallback, and the glyph preparation for drawing.

#include "presentation/bitmap_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "data/xml_bin_writer.h"
#include "presentation/formatted_text.h"
#include "runtime/error.h"
#include "tests/support/test_support.h"

namespace {

// Glyphs must be read before FinishGlyphs, which derives the space's width from the tallest of
// them. Refused input throws out of the read, so no half-read font is returned.
ResourceRef<BitmapFont> FromFont(const std::string& xml) {
  ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
  font->ReadFontMemory(xml.data(), xml.size());
  font->FinishGlyphs();
  return font;
}

ResourceRef<BitmapFont> FromFhc(const std::string& text) {
  ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
  font->ReadFhcMemory(text.data(), static_cast<int32_t>(text.size()));
  font->FinishGlyphs();
  return font;
}

// The code is written in decimal, so 'A' becomes Name="65", and the width is always 10. Extra
// attributes in "more" must start with a space, as they follow a closing quote directly.
std::string Symbol(int code, int height, const std::string& more = "") {
  return "<Symbol Name=\"" + std::to_string(code) + "\" Width=\"10\" Height=\"" + std::to_string(height) + "\"" +
         more + "/>";
}

TEST(BitmapFont, TheTableHoldsAtLeast33GlyphsAndDropsSymbolsOutsideIt) {
  struct Case {
    std::string root;
    int32_t count;
  };
  // The count is the highest index plus one, but at least 33 so that the space (32) has a slot: 10
  // gives 33, 1103 gives 1104. The lower-case row shows that names match in any case.
  for (const Case& c : {Case{"<Font MaximumSymbolIndex=\"10\">", 33}, Case{"<font maximumsymbolindex=\"1103\">", 1104},
                        Case{"<Font>", 33}, Case{"<Font MaximumSymbolIndex=\"-5\">", 33}}) {
    ResourceRef<BitmapFont> font = FromFont(c.root + Symbol(2000, 9) + Symbol(5, 9) + "</Font>");
    EXPECT_EQ(font->glyphCount, c.count) << c.root;
    // No space symbol was given, and finishing the font does not invent one.
    EXPECT_TRUE(font->GetGlyph(32).IsMissing());
  }
  // A dropped symbol must not count towards the tallest glyph either, otherwise this would be 9.
  EXPECT_EQ(FromFont("<Font MaximumSymbolIndex=\"1103\">" + Symbol(2000, 9) + "</Font>")->maxGlyphHeight, 0);
  // The maximum index is itself a valid code, so 40 makes a table of 41 slots.
  EXPECT_EQ(FromFont("<Font MaximumSymbolIndex=\"40\">" + Symbol(40, 9) + "</Font>")->GetGlyph(40).Height, 9);
}

TEST(BitmapFont, SymbolAttributesAreTruncatedPixelsAndFractionsInEitherForm) {
  // The text form also covers an upper-case attribute name, a decimal comma, an unknown attribute,
  // a symbol without a Name and one without a Height.
  const std::string text =
      "<Font MaximumSymbolIndex=\"66\"><Symbol NAME=\"65\" Width=\"12.9\" Height=\"-0.5\" OffsetLeft=\"-2.7\" "
      "OffsetRight=\"3\" TextureLeft=\"0.25\" TextureTop=\"0,5\" TextureWidth=\"1\" TextureHeight=\"0.125\" "
      "Other=\"x\"/><Symbol Height=\"30\"/><Symbol Name=\"66\"/></Font>";
  // The binary form carries the same glyph with attributes typed as integers, floats and strings,
  // so the reader has to convert each kind to the field's own type.
  XmlBinWriter w("font.font");
  w.BeginElement("Font");
  w.WriteIntAttribute("MaximumSymbolIndex", 65);
  w.BeginElement("Symbol");
  w.WriteIntAttribute("Name", 65);
  w.WriteFloatAttribute("Width", 12.9f);
  w.WriteStringAttribute("Height", u"-0.5");
  w.WriteFloatAttribute("OffsetLeft", -2.7f);
  w.WriteIntAttribute("OffsetRight", 3);
  w.WriteFloatAttribute("TextureLeft", 0.25f);
  w.WriteStringAttribute("TextureTop", u"0.5");
  w.WriteIntAttribute("TextureWidth", 1);
  w.WriteFloatAttribute("TextureHeight", 0.125f);
  w.EndElement();
  w.EndElement();
  const std::vector<uint8_t> binary = w.ToBytes();
  ResourceRef<BitmapFont> fromBinary = MakeResource<BitmapFont>();
  // The same call takes both forms and has to tell them apart from the bytes.
  fromBinary->ReadFontMemory(binary.data(), binary.size());
  fromBinary->FinishGlyphs();

  for (const ResourceRef<BitmapFont>& font : {FromFont(text), fromBinary}) {
    const BitmapFontGlyph& g = font->glyphs[65];
    EXPECT_EQ(g.Width, 12);
    EXPECT_EQ(g.Height, 0) << "-0.5 truncates toward zero";
    // Truncation, not rounding down: -2.7 gives -2, where a floor would give -3.
    EXPECT_EQ(g.OffsetLeft, -2);
    EXPECT_EQ(g.OffsetRight, 3);
    EXPECT_EQ(g.TextureLeft, 0.25f);
    EXPECT_EQ(g.TextureTop, 0.5f);
    EXPECT_EQ(g.TextureWidth, 1.0f);
    EXPECT_EQ(g.TextureHeight, 0.125f);
  }
  EXPECT_TRUE(FromFont(text)->glyphs[66].IsMissing()) << "a symbol without Height stays missing";
}

TEST(BitmapFont, WronglyTypedValuesAndHugeTablesAreRefused) {
  XmlBinWriter w("font.font");
  w.BeginElement("Font");
  w.WriteIntAttribute("MaximumSymbolIndex", 65);
  w.BeginElement("Symbol");
  // A boolean is not accepted as a pixel value, although integers, floats and strings are.
  w.WriteBoolAttribute("Width", true);
  w.EndElement();
  w.EndElement();
  const std::vector<uint8_t> binary = w.ToBytes();
  ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
  EXPECT_THROW(font->ReadFontMemory(binary.data(), binary.size()), GameError);
  EXPECT_THROW(FromFont("<Font MaximumSymbolIndex=\"1.5\"/>"), GameError);
  // The count is the index plus one, which for this value would not fit in 32 bits. The next check
  // shows that 65535 is still allowed.
  EXPECT_THROW(FromFont("<Font MaximumSymbolIndex=\"2147483647\"/>"), GameError);
  EXPECT_EQ(FromFont("<Font MaximumSymbolIndex=\"65535\"/>")->glyphCount, 65536);
}

TEST(BitmapFont, TheSpaceIsAThirdOfTheTallestGlyphAndStartsAtItsRightOffset) {
  ResourceRef<BitmapFont> font =
      FromFont("<Font MaximumSymbolIndex=\"90\">" + Symbol(65, 40) + Symbol(66, 12) +
               Symbol(32, 5, " OffsetLeft=\"7\" OffsetRight=\"4\"") + "</Font>");
  EXPECT_EQ(font->maxGlyphHeight, 40);
  // A third of 40, truncated to 13, replaces the width of 10 that the symbol itself gave.
  EXPECT_EQ(font->GetGlyph(32).Width, 13);
  // The given left offset of 7 is overwritten by the right offset of 4.
  EXPECT_EQ(font->GetGlyph(32).OffsetLeft, 4);
}

TEST(BitmapFont, MissingGlyphsFallBackToTheOtherCaseThenTheSpace) {
  ResourceRef<BitmapFont> font =
      FromFont("<Font MaximumSymbolIndex=\"1103\">" + Symbol('A', 20) + Symbol('b', 21) + Symbol(32, 1) +
               Symbol(0x42F, 22) + "</Font>");  // 'A', 'b', the space, Cyrillic capital Ya
  // Comparing addresses proves that the look-up hands back the very glyph in the table, not an
  // equal copy.
  const BitmapFontGlyph* space = &font->GetGlyph(32);
  EXPECT_EQ(&font->GetGlyph('a'), &font->GetGlyph('A')) << "a lower-case letter takes the capital";
  EXPECT_EQ(&font->GetGlyph('B'), &font->GetGlyph('b')) << "a capital takes the lower-case letter";
  EXPECT_EQ(font->GetGlyph(0x44F).Height, 22) << "beyond the table: the other case";
  EXPECT_EQ(&font->GetGlyph(0x2026), space) << "beyond the table with no other case in it";
  EXPECT_EQ(&font->GetGlyph(-1), space);
  // An empty slot inside the table behaves differently from a code outside it: the caller gets the
  // missing glyph, with Height -1, and not the space.
  EXPECT_EQ(font->GetGlyph('c').Height, -1) << "missing, and so is 'C': returned as it is";
  EXPECT_EQ(font->GetGlyph('7').Height, -1);
}

TEST(BitmapFont, FhcLinesGiveGlyphsOfTheFullLineHeight) {
  // The first line holds the page width and line height, the second the number of glyph lines.
  // Each glyph line is code, x, y, left offset, width, right offset. Leading and repeated spaces,
  // both line endings and words after the sixth number are accepted.
  ResourceRef<BitmapFont> font = FromFhc(" 512 32 \r\n3\n65 10 0 1 20 2\n  66   30  0 0 12 1 trailing words\n\n");
  const BitmapFontGlyph& a = font->glyphs[65];
  EXPECT_EQ(a.OffsetLeft, 1);
  EXPECT_EQ(a.OffsetRight, 2);
  EXPECT_EQ(a.Width, 20);
  EXPECT_EQ(a.Height, 32);
  EXPECT_EQ(a.TextureLeft, 10.0f / 512);
  EXPECT_EQ(a.TextureTop, 0.0f);
  EXPECT_EQ(a.TextureWidth, 20.0f / 512);
  EXPECT_EQ(a.TextureHeight, 1.0f);
  EXPECT_EQ(font->glyphs[66].TextureLeft, 30.0f / 512);
  // An empty line still uses up one of the three announced lines. It lands on code 0 with its
  // other numbers read as -1.
  const BitmapFontGlyph& empty = font->glyphs[0];  // the empty third line
  EXPECT_EQ(empty.Width, -1);
  EXPECT_EQ(empty.OffsetLeft, -1);
  EXPECT_EQ(empty.TextureLeft, -1.0f / 512);
  // The table is sized by the highest code seen, 66 + 1, as this format names no maximum.
  EXPECT_EQ(font->glyphCount, 67);
}

TEST(BitmapFont, FhcFilesWithoutSizesOrCodesAreReadAndBadNumbersRefused) {
  testing_support::LogCapture log;
  // The codes -4 and 70000 are logged and skipped without ending the read, so 70 remains the
  // highest and the table has 71 slots.
  ResourceRef<BitmapFont> font = FromFhc("512\n3\n-4 1 1 1 1 1\n70 8 0 0 4 0\n70000 1 1 1 1 1\n");
  EXPECT_TRUE(log.Contains("names no glyph (code -4)"));
  EXPECT_TRUE(log.Contains("names no glyph (code 70000)"));
  EXPECT_EQ(font->glyphCount, 71);
  // The line gives x as 8, yet the fraction stays 0 instead of becoming infinite.
  EXPECT_EQ(font->glyphs[70].TextureLeft, 0.0f) << "no page width or line height: nothing to divide by";
  EXPECT_EQ(font->glyphs[70].Height, 0);
  // The announced count is only an upper limit: one line is read, the file ends, and the shortfall
  // is logged.
  font = FromFhc("16 16\n1000000000\n40 0 0 0 4 0\n");
  EXPECT_EQ(font->glyphCount, 41) << "a count beyond the file stops at its end";
  EXPECT_TRUE(log.Contains("1 of 1000000000 glyph lines"));
  // Left-out numbers are tolerated, malformed ones are not: a letter glued to a digit or a leading
  // plus sign throws.
  for (const char* bad : {"16 x\n1\n", "16 16\nten\n", "16 16\n1\n65 1 2 3 4 5x\n", "16 16\n1\n65 +1\n"}) {
    ResourceRef<BitmapFont> f = MakeResource<BitmapFont>();
    EXPECT_THROW(f->ReadFhcMemory(bad, static_cast<int32_t>(std::strlen(bad))), GameError) << bad;
  }
}

TEST(BitmapFont, PixelValuesBeyond16BitsAreCutSoTheLayoutAddsThem) {
  testing_support::LogCapture log;
  // Width and both offsets are out of range, which makes the three values logged; the height of 9
  // is kept.
  ResourceRef<BitmapFont> fromFont =
      FromFont("<Font MaximumSymbolIndex=\"65\"><Symbol Name=\"65\" Width=\"1e20\" Height=\"9\" "
               "OffsetLeft=\"3e9\" OffsetRight=\"-1e20\"/></Font>");
  EXPECT_TRUE(log.Contains("3 glyph value(s) beyond +-32767 pixels: cut to it"));
  // Here the line height of 99999 is cut as well, hence four. The limit is symmetric, so
  // -2147483648 becomes -32767 and not -32768.
  ResourceRef<BitmapFont> fromFhc = FromFhc("16 99999\n1\n65 0 0 2147483647 2147483647 -2147483648\n");
  EXPECT_TRUE(log.Contains("4 glyph value(s) beyond +-32767 pixels: cut to it"));
  for (const ResourceRef<BitmapFont>& font : {fromFont, fromFhc}) {
    const BitmapFontGlyph& a = font->glyphs[65];
    EXPECT_EQ(a.Width, 32767);
    EXPECT_EQ(a.OffsetLeft, 32767);
    EXPECT_EQ(a.OffsetRight, -32767);
    Handle<Game::FormattedText> text = Game::FormattedText::Create(u"AAA", font);
    // Each letter adds 65534, twice the cut value, so three make 196602. The layout's sums
    // therefore need more than 16 bits, and the cut keeps them within 32.
    EXPECT_EQ(text->Width, 3 * 65534);
    EXPECT_EQ(text->Items[2].x, 2 * 65534 - 32767);
  }
  EXPECT_EQ(fromFhc->glyphs[65].Height, 32767);
  EXPECT_EQ(fromFont->glyphs[65].Height, 9);
}

TEST(StringToInt, DigitsWithAnOptionalMinus) {
  EXPECT_EQ(String("").ToInt(), 0);
  EXPECT_EQ(String("-").ToInt(), 0);
  EXPECT_EQ(String("-42").ToInt(), -42);
  EXPECT_EQ(String("-2147483648").ToInt(), INT32_MIN);
  // 4294967297 is 2^32 + 1 and would wrap round to 1, so overflow has to be detected and not just
  // truncated. The smallest negative number is accepted above although its positive twin is
  // refused here.
  for (const char* bad : {" 1", "+1", "1.0", "1-", "2147483648", "4294967297"}) {
    EXPECT_THROW(String(bad).ToInt(), GameError) << bad;
  }
}

TEST(PrepareTextGlyph, FillsTheItemFromItsGlyphAndTheFontsPage) {
  ResourceRef<BitmapFont> font = FromFont("<Font MaximumSymbolIndex=\"65\">" +
                                          Symbol('A', 20, " TextureLeft=\"0.5\" TextureWidth=\"0.25\"") + "</Font>");
  // An empty image is enough, since only its identity is compared.
  font->page = MakeResource<Image>();
  Handle<Game::FormattedText> text = Game::FormattedText::Create(u"AA", font);
  EXPECT_EQ(text->Width, 20);
  // Preparation works on one item at a time and by index; creating the text sets the positions but
  // leaves the images unset.
  PrepareTextGlyph(*text, 1);
  EXPECT_EQ(text->Items[1].texture, (TextureRect{0.5f, 0, 0.25f, 0}));
  EXPECT_EQ(text->Items[1].image, font->page);
  EXPECT_EQ(text->Items[1].x, 10);
  EXPECT_FALSE(text->Items[0].image) << "only the item asked for";
  // The text has two items, so 2 is the first index past the end.
  EXPECT_THROW(PrepareTextGlyph(*text, 2), GameError);
  EXPECT_THROW(PrepareTextGlyph(*text, -1), GameError);
}

}  // namespace
