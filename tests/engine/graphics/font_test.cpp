// Engine fonts on the recording device: sharing by key, measuring both kinds, the fh metrics file
// and its state bands, the resource list's properties, and refused files.

#include "engine/graphics/graph_font.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/graphics/font_fh.h"
#include "engine/graphics/font_ng.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/res_manager.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/font_test_support.h"
#include "tests/engine/graphics/sprite_test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::LogCapture;

// Fixture for loading fonts through the font manager and measuring them. The tests write their
// files into Folder(), the place that names such as "data\fonts\comic" lead to, so each test must
// write its font before it loads it.
class Fonts : public sprite_test::SpriteGraphics {
 protected:
  std::filesystem::path Folder() const { return std::filesystem::path(env.program()) / "data" / "fonts"; }
  // INT_MAX as the character count leaves the string's terminator as the only end of the text.
  static float Width(CGraphFont* f, const std::u16string& text) { return f->GetTextWidthW(text.c_str(), INT_MAX); }
};

TEST_F(Fonts, LoadsOfOneKeyShareOneFontUntilItsLastRelease) {
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "comic"));
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "small"));
  for (const char* name : {"data\\fonts\\comic", "data\\fonts\\small"}) {
    CGraphFont* a = grLoadFont(name);
    ASSERT_NE(a, nullptr) << name;
    // Each name is paired with a spelling of itself that differs in letter case and slashes, so
    // the pointer comparison below tests how keys are matched and not just a repeated string.
    CGraphFont* b = grLoadFont(std::string(name) == "data\\fonts\\comic" ? "Data/Fonts/COMIC" : "DATA/fonts/Small");
    EXPECT_EQ(b, a) << "letter case and slashes do not matter";
    EXPECT_EQ(a->refCount, 2);
    EXPECT_EQ(grFindFont(name), a);
    EXPECT_EQ(grAddFontRef(a), a);
    // Two loads and one added reference make a count of 3. After two releases the font must still
    // be found, and only the third may remove it.
    grReleaseFont(a);
    grReleaseFont(a);
    EXPECT_EQ(grFindFont(name), a);
    grReleaseFont(a);
    EXPECT_EQ(grFindFont(name), nullptr) << "the last release removes and destroys it";
  }
  EXPECT_EQ(SpriteLib.Find("data\\fonts\\small"), nullptr) << "the fh font's sprite went with it";

  // A later load reads the file again.
  font_test::FxmlOptions changed;
  // 30 differs from the default of 16, so a font kept from the loads above would be noticed by its
  // line spacing.
  changed.lineSpacing = 30;
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "comic", changed));
  CGraphFont* again = grLoadFont("data\\fonts\\comic");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(grGetLineSpacing(again), 30);

  // Another key gives another font over the same file.
  CGraphFont* other = grLoadFont("data\\fonts\\comic", {}, "caption");
  // Both fonts are alive here, so different pointers prove two objects: the key given as the third
  // argument decides the sharing, not the file.
  EXPECT_NE(other, again);
  EXPECT_EQ(grFindFont("caption"), other);
  grReleaseFont(other);
  grReleaseFont(again);
  // The count covers the whole manager, so a reference left over from any step above would show
  // here.
  EXPECT_EQ(cFontManager::Instance()->Count(), 0u);
}

TEST_F(Fonts, FxmlWidthsAddBearingsLessHalfTheSpacingAndSkipSoftHyphens) {
  font_test::FxmlOptions o;
  // An odd spacing makes its half, 1.5, a fraction, so the widths below show whether it is kept or
  // cut too early.
  o.spacing = 3;
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "comic", o));
  CGraphFont* f = grLoadFont("data\\fonts\\comic");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->IsNativeFont());
  EXPECT_EQ(f->GetSpacing(), 3);
  EXPECT_EQ(f->GetLineSpacing(), 16);
  // The advance is left 1 + width 8 + right 2 = 11.
  EXPECT_FLOAT_EQ(Width(f, u"A"), 11.0f);
  EXPECT_FLOAT_EQ(Width(f, u"AB"), 11.0f + 11.0f - 1.5f) << "two letters less half the spacing";
  // A skipped character must not bring a spacing deduction either: the result stays 20.5, where
  // counting it as a third character would give 19.
  EXPECT_FLOAT_EQ(Width(f, u"A\u00ADB"), Width(f, u"AB")) << "the soft hyphen is absent";
  EXPECT_FLOAT_EQ(Width(f, u"A\nB"), Width(f, u"AB")) << "control characters add nothing";
  // The space counts as a character here: three characters have two gaps, so 2 x 1.5 = 3 is taken
  // off and 23 remains.
  EXPECT_FLOAT_EQ(Width(f, u"A B"), 11.0f + 4.0f + 11.0f - 3.0f);
  EXPECT_FLOAT_EQ(f->GetTextWidthW(u"ABC", 2), Width(f, u"AB")) << "only the first count characters";
  EXPECT_FLOAT_EQ(f->GetTextWidth("AB", INT_MAX), Width(f, u"AB"));
  // The float width is 20.5; the integer form gives 20.
  EXPECT_EQ(grGetTextWidth(f, u"AB", INT_MAX), 20) << "cut toward zero";
  EXPECT_EQ(grGetTextWidth(nullptr, u"AB", INT_MAX), 0);
  // The symbol width is the inked block alone, without the bearings that make the advance 11.
  EXPECT_EQ(f->GetSymbolWidth('A'), 8);
  EXPECT_EQ(f->GetSymbolX('B'), 8);
  // The written font declares 255 as its biggest code, and 0x418 is 1048.
  EXPECT_EQ(f->GetSymbolWidth(0x418), 0) << "beyond the table";
  f->SetSymbolLeft('A', 3.7f);
  EXPECT_FLOAT_EQ(f->GetSymbolLeft('A'), 3.0f) << "stored as an integer";
  grReleaseFont(f);
}

TEST_F(Fonts, FhMetricsServeCyrillicCodesAndRoundTheirWidths) {
  // The first added line is the long form, "code x y left width right", with fractions. The 2
  // raises the glyph count in the header to 5, to match the lines that follow it.
  const std::string metrics = font_test::FhText("168 24 0 0.4 5.6 0.4\n70 32 0 7 0\n", 2);
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "small", 1, metrics));
  CGraphFont* f = grLoadFont("data\\fonts\\small");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->IsNativeFont());
  EXPECT_EQ(f->GetSpacing(), 0);
  EXPECT_EQ(f->GetLineSpacing(), 8) << "no line spacing given: the line height";
  // Code 200 also serves U+0418, code 168 U+0401.
  EXPECT_EQ(f->GetSymbolWidth(0x418), 6);
  // The test font puts code 200 at x 16, so this shows that U+0418 reads that very glyph.
  EXPECT_EQ(f->GetSymbolX(0x418), 16);
  EXPECT_EQ(f->GetSymbolWidth(0x401), 6) << "5.6 rounds to 6";
  EXPECT_FLOAT_EQ(f->GetSymbolLeft(0x401), 0.4f);
  // The short form: "code x y width unused".
  EXPECT_EQ(f->GetSymbolWidth('F'), 7);
  EXPECT_FLOAT_EQ(f->GetSymbolLeft('F'), 0.0f);
  EXPECT_FLOAT_EQ(Width(f, u"AB"), 16.0f);
  EXPECT_FLOAT_EQ(Width(f, u"A\u00ADB"), 16.0f);
  // 8 + 4 + 8, the line height being 8.
  EXPECT_FLOAT_EQ(Width(f, u"A B"), 20.0f) << "a space without glyph advances half the line height";
  // Each glyph advances 0.4 + 6 + 0.4 = 6.8, and the total 20.4 is rounded once. Rounding each
  // glyph first would give 3 x 7 = 21, and using the unrounded width 5.6 would give 19.
  EXPECT_FLOAT_EQ(Width(f, u"\u0401\u0401\u0401"), 20.0f) << "3 x 6.8 rounded";
  EXPECT_FLOAT_EQ(Width(f, u"A\u4E00"), 8.0f) << "a code beyond the table adds nothing";
  grReleaseFont(f);
}

TEST_F(Fonts, TheLineSpacingOnTheFirstLineWins) {
  // The optional third number of the first line is the line spacing; without it the line height 8
  // would serve.
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "small", 1, "48 8 11\n1\n65 0 0 1 6 1\n"));
  CGraphFont* f = grLoadFont("data\\fonts\\small");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetLineSpacing(), 11);
  grReleaseFont(f);
}

TEST_F(Fonts, StateBandsFollowThePictureHeight) {
  struct Case {
    int bands;            // picture height in lines of 8
    std::string metrics;  // glyph lines
    int expected;
  };
  // The band height is the line height plus the largest glyph y, and the picture height is divided
  // by it: 24 / 8 = 3 in the first case, 32 / (8 + 8) = 2 in the third.
  const Case cases[] = {
      {3, font_test::FhText(), 3},
      {1, font_test::FhText(), 1},
      {4, "48 8\n1\n65 0 8 1 6 1\n", 2} /* bands 16 high: 8 rows + the largest y */,
      {1, "48 0\n1\n65 0 0 1 6 1\n", 1} /* no band height: one band, no division */,
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(font_test::WriteFhFont(Folder(), "bands", c.bands, c.metrics));
    CGraphFont* f = grLoadFont("data\\fonts\\bands");
    ASSERT_NE(f, nullptr) << c.metrics;
    // The cast is unchecked and holds only because an fh font is loaded as this wrapper; an fxml
    // font is a cFontNG instead.
    auto* wrapped = static_cast<cWrappedFontFH*>(f);
    EXPECT_EQ(wrapped->font->BandCount(), c.expected) << c.metrics;
    // The wrapped font also answers as a sprite: its bands are reported as the animation period,
    // while the frame count stays 1 however many bands there are.
    EXPECT_EQ(grGetSpriteAnimPeriod(wrapped->font), c.expected);
    EXPECT_EQ(grGetSpriteFrameCount(wrapped->font), 1);
    // Every case reuses one key, so the font must be released fully here, or the next load would
    // share it and not read the new files.
    grReleaseFont(f);
  }
}

TEST_F(Fonts, TheResourceListGivesAnFhFontsQualityAndLocalizedFlag) {
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "small"));
  env.WriteProgramFile("data/resources.xml",
                       "<properties><fonts_properties><f name='small' path='x' quality='1' localized='true'/>"
                       "</fonts_properties></properties>");
  // The list has to be loaded before the font, which takes its properties from the entry whose
  // name equals the key "small" passed below.
  cResManager::Instance()->Load();
  CGraphFont* f = grLoadFont("data\\fonts\\small", {}, "small");
  ASSERT_NE(f, nullptr);
  auto* wrapped = static_cast<cWrappedFontFH*>(f);
  EXPECT_TRUE(wrapped->font->localized);
  EXPECT_EQ(wrapped->font->quality, 1);
  EXPECT_EQ(wrapped->font->fileName, "data\\fonts\\small") << "the properties' path is not used";
  grReleaseFont(f);
}

// A page picture that cannot be loaded is named once and not asked for again, however often its
// glyphs are drawn; so are state pictures that are missing. A page that is there draws as before.
TEST_F(Fonts, AMissingPagePictureIsLoggedOnceAndNotAskedForAgain) {
  font_test::FxmlOptions o;
  o.states = true;
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "holes", o));
  // Only the normal and pressed pictures go; the selected and disabled ones stay, so the test
  // covers a set of state pictures that is partly there.
  std::filesystem::remove(Folder() / "holes_0.png");
  std::filesystem::remove(Folder() / "holes_0_pressed.png");
  LogCapture log;
  CGraphFont* f = grLoadFont("data\\fonts\\holes");
  ASSERT_NE(f, nullptr) << "the metrics serve without their picture";
  const auto* ng = static_cast<cFontNG*>(f);
  // The normal page is already asked for during the load, before anything is drawn.
  EXPECT_TRUE(ng->pages.at(0).missing);
  const size_t afterLoad = log.Lines().size();
  EXPECT_TRUE(log.Contains("data\\fonts\\holes: page 0's picture data\\fonts\\holes_0.png cannot be loaded"));
  size_t afterFirstFrame = 0;
  for (int frame = 0; frame < 3; ++frame) {
    grBeginFrame();
    // The states are normal, disabled and pressed. Each text repeats its letters, so one missing
    // picture is wanted many times within a frame.
    for (int state : {1, 0, 3}) f->DrawText({}, 10, 10, 1.0f, 1.0f, u"ABC ABC", 0xFFFFFFFF, state, -1, -1);
    grEndFrame(nullptr, nullptr);
    if (frame == 0) afterFirstFrame = log.Lines().size();
  }
  EXPECT_EQ(log.Lines().size(), afterFirstFrame) << "nothing more once each picture was asked for";
  EXPECT_GT(afterFirstFrame, afterLoad) << "the missing state picture";
  int fontLines = 0;
  for (const std::string& line : log.Lines()) fontLines += line.find("cannot") != std::string::npos ? 1 : 0;
  // The missing state pictures share one line that names all three, even though only the pressed
  // one is gone.
  EXPECT_EQ(fontLines, 2) << "the page, and its state pictures";
  EXPECT_TRUE(log.Contains("page 0's state pictures data\\fonts\\holes_0_selected, _disabled and _pressed.png"));
  EXPECT_TRUE(ng->pages.at(0).statesMissing);
  EXPECT_NE(ng->pages.at(0).disabled, nullptr) << "the state pictures that are there are used";
  EXPECT_FLOAT_EQ(Width(f, u"A"), 11.0f) << "measured as ever";
  // The missing marks belong to this font object. It must be destroyed before the next load, which
  // would otherwise share it and never look for the restored picture.
  grReleaseFont(f);

  // Loaded again (the picture back), the font draws its page.
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "holes", o));
  // The earlier messages would otherwise make the check for "cannot be loaded" fail.
  log.Clear();
  CGraphFont* again = grLoadFont("data\\fonts\\holes");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(static_cast<cFontNG*>(again)->pages.at(0).normal, nullptr);
  EXPECT_FALSE(log.Contains("cannot be loaded"));
  grReleaseFont(again);
}

TEST_F(Fonts, BrokenFontFilesAreRefusedOrReadSafely) {
  LogCapture log;
  // Reported with the engine's boxes.
  EXPECT_EQ(cFontManager::Instance()->LoadFont("none", "data\\fonts\\none", -1), nullptr);
  EXPECT_TRUE(log.Contains("CANNOT FIND FONT: data\\fonts\\none.fxml"));
  std::filesystem::create_directories(Folder());
  // This file is well-formed XML without a font element, so it is found but refused, unlike the
  // absent file above.
  font_test::WriteText(Folder() / "empty.fxml", "<?xml version='1.0'?><other/>");
  EXPECT_EQ(grLoadFont("data\\fonts\\empty"), nullptr);
  EXPECT_TRUE(log.Contains("FONT LOADING ERROR: data\\fonts\\empty.fxml"));
  EXPECT_EQ(grLoadFont("data\\fonts\\nothing"), nullptr) << "neither kind exists";

  // Codes and pages out of range, a page outside the data folder, a huge table.
  font_test::FxmlOptions o;
  // The biggest code is 255, so -5 and 300 fall outside the table. The third element describes 'C'
  // a second time, on page 4 of a font that lists only page 0.
  o.extraSymbols =
      "<s code='-5' width='9'/><s code='300' width='9'/><s code='67' tex='4' x='0' width='8' left='0' right='0'/>";
  ASSERT_TRUE(font_test::WriteFxmlFont(Folder(), "odd", o));
  CGraphFont* odd = grLoadFont("data\\fonts\\odd");
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetSymbolWidth(300), 0) << "above biggest";
  EXPECT_EQ(odd->GetSymbolWidth(-5), 0);
  // The later element replaces the earlier 'C': 0 + 8 + 0 = 8, not the usual 11.
  EXPECT_FLOAT_EQ(odd->GetTextWidthW(u"C", INT_MAX), 8.0f) << "a glyph on a missing page is still measured";
  EXPECT_TRUE(log.Contains("on pages the font does not list"));
  grReleaseFont(odd);

  font_test::WriteText(Folder() / "wild.fxml",
                       "<font biggest='2147483647' lineSpacing='9'><textures><p name='../../secret.png'/>"
                       "<p name='/etc/x.png'/></textures><symbols><s code='70000' width='3'/>"
                       "<s code='65535' width='5'/><s code='65' left='2147483647' width='2147483647'"
                       " right='-99999'/></symbols></font>");
  CGraphFont* wild = grLoadFont("data\\fonts\\wild");
  ASSERT_NE(wild, nullptr);
  // The huge declared table is held to the 16-bit characters, so 65535 is the last code that can
  // have a glyph.
  EXPECT_EQ(wild->GetSymbolWidth(65535), 5);
  EXPECT_EQ(wild->GetSymbolWidth(70000), 0);
  EXPECT_TRUE(log.Contains("beyond the 16-bit characters"));
  EXPECT_EQ(wild->GetSymbolWidth('A'), 32767) << "glyph values are cut to 16 bits";
  // The left and width are cut to 32767 and the right to -32767, so each 'A' advances 32767. The
  // font gives no spacing, so nothing is taken off between the two.
  EXPECT_FLOAT_EQ(wild->GetTextWidthW(u"AA", INT_MAX), 2.0f * (32767 + 32767 - 32767));
  EXPECT_TRUE(log.Contains("glyph value(s) beyond"));
  EXPECT_TRUE(log.Contains("is not a data name"));
  // The refused page names leave the page without a picture, yet the font loads and its metrics
  // serve.
  EXPECT_EQ(static_cast<cFontNG*>(wild)->pages.at(0).normal, nullptr);
  grReleaseFont(wild);

  // fh glyph lines that cannot be read or lie outside the picture.
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "bad", 1,
                                     "48 8\n6\n65 0 0 1 6 1\n70000 0 0 1 6 1\n66 1 2\n67 44 0 1 6 1\n"
                                     "\n\n68 -8 0 1 6 1\n69 8 0 1 6 1\n"));
  CGraphFont* bad = grLoadFont("data\\fonts\\bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->GetSymbolWidth('A'), 6);
  EXPECT_EQ(bad->GetSymbolWidth('B'), 0) << "too few numbers";
  EXPECT_EQ(bad->GetSymbolWidth('C'), 0) << "44 + 6 passes the picture's width 48";
  EXPECT_EQ(bad->GetSymbolWidth('D'), 0) << "a negative place";
  // The header announces six glyph lines. If the two blank lines counted among them, reading would
  // stop before this last glyph.
  EXPECT_EQ(bad->GetSymbolWidth('E'), 6) << "blank lines between glyph lines are passed over";
  EXPECT_TRUE(log.Contains("skipped"));
  EXPECT_TRUE(log.Contains("outside the picture's width"));
  grReleaseFont(bad);

  // Bearings beyond any picture are cut to 16 bits; a long text of the widest glyphs measures to
  // the integer range, not past it.
  ASSERT_TRUE(font_test::WriteFhFont(Folder(), "vast", 1,
                                     "48 8\n2\n65 0 0 1" + std::string(45, '0') + " 6 -1" + std::string(45, '0') +
                                         "\n66 8 0 32767 6 32767\n"));
  CGraphFont* vast = grLoadFont("data\\fonts\\vast");
  ASSERT_NE(vast, nullptr);
  // The written bearing is 1 followed by 45 zeros, more than a float can hold, so this also covers
  // numbers that overflow while being read.
  EXPECT_FLOAT_EQ(vast->GetSymbolLeft('A'), 32767.0f);
  EXPECT_FLOAT_EQ(vast->GetSymbolRight('A'), -32767.0f);
  // The cut bearings cancel out: 32767 + 6 - 32767 = 6.
  EXPECT_FLOAT_EQ(vast->GetTextWidthW(u"A", INT_MAX), 6.0f);
  EXPECT_TRUE(log.Contains("bearing(s) beyond"));
  const std::u16string wide(40000, u'B');  // 40,000 x 65,540 pixels
  // The text measures 2,621,600,000 pixels, past INT_MAX (2,147,483,647). Converting such a float
  // to int without a limit is undefined in C++, so the result must be held at the maximum.
  EXPECT_EQ(grGetTextWidth(vast, wide.c_str(), INT_MAX), INT_MAX);
  grReleaseFont(vast);
}

}  // namespace
