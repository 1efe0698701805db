// Comic texts: the [Comics] texts by key, and their layout in a box (scaling, wrapping, paragraph
// breaks, alignment, the reveal), watched through a font that records what it is asked to draw.

#include "presentation/comic_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/graphics/graph_font.h"
#include "engine/graphics/render_batch.h"
#include "tests/engine/app/engine_env.h"

namespace {

using testing_support::EngineEnv;

// Every character 10 wide (0 with zeroWidth), lines 20 apart; draws are recorded.
class RecordingFont final : public CGraphFont {
 public:
  struct Call {
    int x, y;
    float scale;
    std::u16string text;
    int state, horizontal, vertical;
    uint32_t colour;
  };
  RecordingFont() { refCount = 1; }
  float GetSymbolLeft(int) override { return 0; }
  int GetSymbolWidth(int) override { return zeroWidth ? 0 : 10; }
  float GetSymbolRight(int) override { return 0; }
  int GetSymbolX(int) override { return 0; }
  int GetSymbolY(int) override { return 0; }
  void SetSymbolLeft(int, float) override {}
  void SetSymbolWidth(int, int) override {}
  void SetSymbolRight(int, float) override {}
  void SetSymbolX(int, int) override {}
  void SetSymbolY(int, int) override {}
  int16_t GetLineSpacing() override { return lineSpacing; }
  int16_t GetSpacing() override { return 0; }
  float GetTextWidth(std::string_view, int) override { return 0; }
  float GetTextWidthW(const char16_t* text, int count) override {
    int n = 0;
    while (n < count && text[n]) ++n;
    return zeroWidth ? 0.0f : 10.0f * static_cast<float>(n);
  }
  bool IsNativeFont() override { return true; }
  void DrawText(const GrStateBlock&, int x, int y, float scaleX, float, const char16_t* text, uint32_t colour,
                int state, int horizontal, int vertical) override {
    calls.push_back({x, y, scaleX, text, state, horizontal, vertical, colour});
  }

  std::vector<Call> calls;
  bool zeroWidth = false;
  int16_t lineSpacing = 20;
};

const GrStateBlock kBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

class ComicTexts : public ::testing::Test {
 protected:
  void SetUp() override { CGlobalTextContainer::DestroyGlobal(); }
  void TearDown() override { CGlobalTextContainer::DestroyGlobal(); }
  EngineEnv env;
};

TEST_F(ComicTexts, KeysLoadOnceFromTheComicsSection) {
  env.WriteProgramFile("data/translation.ini",
                       "hello=Outside\n[Comics]\nhello=Hello there\nempty=\nb=Bee\nB=Big bee\na=Ay\n"
                       "[Other]\nonly_here=Elsewhere\n");
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->FindText(""), -1);
  const int32_t hello = texts->FindText("hello");
  EXPECT_EQ(hello, 0);
  ASSERT_NE(texts->GetText(hello), nullptr);
  EXPECT_EQ(std::u16string(texts->GetText(hello)), u"Hello there");

  // Met again (say in another animation) it is the same item, not read again.
  env.WriteProgramFile("data/translation.ini", "[Comics]\nhello=Changed\n");
  EXPECT_EQ(texts->FindText("hello"), hello);
  EXPECT_EQ(std::u16string(texts->GetText(hello)), u"Hello there");
  EXPECT_EQ(texts->Count(), 1);

  // Missing and empty texts are items without text.
  const int32_t missing = texts->FindText("only_here");
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(texts->GetText(missing), nullptr);
  EXPECT_EQ(texts->GetText(texts->FindText("empty")), nullptr);
  EXPECT_EQ(texts->GetText(-1), nullptr);
  EXPECT_EQ(texts->GetText(99), nullptr);

  // The index is sorted by the keys' bytes; item numbers follow the order of first use.
  for (const char* key : {"b", "B", "a"}) texts->FindText(key);
  std::vector<std::string> order;
  for (const CGlobalText* t : texts->sorted) order.push_back(t->key);
  EXPECT_EQ(order, (std::vector<std::string>{"B", "a", "b", "empty", "hello", "only_here"}));
  EXPECT_EQ(texts->FindText("B"), 4);
  EXPECT_EQ(texts->FindText("a"), 5);
  EXPECT_EQ(texts->FindText("b"), 3);
}

TEST_F(ComicTexts, ValuesBeginningWithAHashAreLocalisationKeys) {
  env.WriteProgramFile("data/translation.ini", "#greeting=Good day\n[Comics]\nline=#greeting\n");
  CGlobalTextContainer* texts = CGlobalTextContainer::Current();
  EXPECT_EQ(std::u16string(texts->GetText(texts->FindText("line"))), u"Good day");
}

TEST_F(ComicTexts, OnlyTheFirstContainerIsCurrent) {
  auto* first = new CGlobalTextContainer;
  EXPECT_EQ(CGlobalTextContainer::Current(), first);
  {
    CGlobalTextContainer second;
    EXPECT_EQ(CGlobalTextContainer::Current(), first);
  }
  first->FindText("x");
  delete first;
  ASSERT_NE(CGlobalTextContainer::Current(), nullptr);
  EXPECT_EQ(CGlobalTextContainer::Current()->Count(), 0) << "the program's own takes over";
}

class TextBox : public ::testing::Test {
 protected:
  void Draw(const char16_t* text, float w, float h, int wrap, float reveal = 1.0f, int ha = 0, int va = 0,
            float scale = 1.0f) {
    font.calls.clear();
    DrawTextBox(&font, text, 512, 384, w, h, scale, 0xFF102030u, kBlock, ha, va, wrap, 0.0f, reveal, 1.0f);
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (const auto& c : font.calls) out.push_back(c.text);
    return out;
  }
  RecordingFont font;
};

TEST_F(TextBox, OneLineIsShrunkToTheBoxAndAligned) {
  // Fits: drawn at the given scale, centred, the line's top half a line above the centre.
  Draw(u"ABCDEFGHIJ", 200, 100, 0);
  ASSERT_EQ(font.calls.size(), 1u);
  EXPECT_EQ(font.calls[0].text, u"ABCDEFGHIJ");
  EXPECT_FLOAT_EQ(font.calls[0].scale, 1.0f);
  EXPECT_EQ(font.calls[0].x, 0);
  EXPECT_EQ(font.calls[0].y, -10);
  EXPECT_EQ(font.calls[0].state, 0);
  EXPECT_EQ(font.calls[0].vertical, -1) << "y is the top of the line";
  EXPECT_EQ(font.calls[0].colour, 0xFF102030u);

  // 100 wide in a box 50 wide: half the size.
  Draw(u"ABCDEFGHIJ", 50, 100, 0);
  EXPECT_FLOAT_EQ(font.calls.at(0).scale, 0.5f);
  EXPECT_EQ(font.calls[0].y, -5);

  // Too high: 20 rows in a box 8 high.
  Draw(u"AB", 200, 8, 0);
  EXPECT_FLOAT_EQ(font.calls.at(0).scale, 0.4f);

  struct Case {
    int ha, va, x, y;
  };
  for (const Case& c : {Case{-1, -1, -100, -50}, Case{1, 1, 100, 30}, Case{-1, 1, -100, 30}}) {
    Draw(u"AB", 200, 100, 0, 1.0f, c.ha, c.va);
    EXPECT_EQ(font.calls.at(0).x, c.x) << c.ha;
    EXPECT_EQ(font.calls[0].y, c.y) << c.va;
    EXPECT_EQ(font.calls[0].horizontal, c.ha);
  }

  // A box wider and higher than any screen (an animation file's sizes): its edges are held to the
  // integer range, on the side they lie.
  for (const Case& c : {Case{1, 1, INT_MAX, INT_MAX}, Case{-1, -1, INT_MIN, INT_MIN}}) {
    Draw(u"AB", 1e20f, 1e20f, 0, 1.0f, c.ha, c.va);
    EXPECT_EQ(font.calls.at(0).x, c.x) << c.ha;
    EXPECT_EQ(font.calls[0].y, c.y) << c.va;
  }
}

TEST_F(TextBox, TheRevealShowsThatPartOfTheCharacters) {
  struct Case {
    float reveal;
    const char16_t* shown;  // nullptr: nothing drawn
  };
  for (const Case& c : {Case{0.5f, u"ABCDE"}, Case{0.0f, nullptr}, Case{0.09f, nullptr}, Case{0.99f, u"ABCDEFGHI"},
                        Case{1.0f, u"ABCDEFGHIJ"}, Case{3.0f, u"ABCDEFGHIJ"}, Case{-1.0f, nullptr},
                        Case{std::nanf(""), u"ABCDEFGHIJ"}}) {
    Draw(u"ABCDEFGHIJ", 200, 100, 0, c.reveal);
    if (c.shown) {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{c.shown}) << c.reveal;
    } else {
      EXPECT_TRUE(font.calls.empty()) << c.reveal;
    }
  }
  // Over wrapped lines the count runs on from line to line.
  Draw(u"Hello<>World", 200, 100, 1, 0.7f);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"Hello", u"Wo"}));
}

TEST_F(TextBox, TheBreakMarkerMakesLinesAtTheGivenScale) {
  for (const float w : {20.0f, 200.0f, 2000.0f}) {
    Draw(u"Hello<>World", w, 30, 1, 1.0f, 0, -1);
    ASSERT_EQ(Texts(), (std::vector<std::u16string>{u"Hello", u"World"})) << w;
    EXPECT_FLOAT_EQ(font.calls[0].scale, 1.0f) << w;
    EXPECT_EQ(font.calls[0].y, -15);
    EXPECT_EQ(font.calls[1].y, 5) << "one line spacing lower";
  }
  Draw(u"<>One<><>Two<>", 200, 100, 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"One", u"Two"})) << "empty paragraphs make no lines";
}

TEST_F(TextBox, WrappedLinesAreBalancedAndShrunkWhenTheBoxIsSmall) {
  // 190 wide in a box 100 x 100: three lines of about 63, drawn centred around the middle.
  Draw(u"aaaa bbbb cccc dddd", 100, 100, 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"aaaa ", u"bbbb ", u"cccc dddd"}));
  EXPECT_FLOAT_EQ(font.calls.at(0).scale, 1.0f);
  EXPECT_EQ(font.calls[0].y, -30);
  EXPECT_EQ(font.calls[2].y, 10);

  // A box too small at full size: fewer, shrunk lines that fit its width and height.
  Draw(u"aaaa bbbb cccc dddd eeee ffff", 60, 30, 1);
  ASSERT_FALSE(font.calls.empty());
  const float s = font.calls[0].scale;
  EXPECT_LT(s, 1.0f);
  for (const auto& c : font.calls) EXPECT_LE(10.0f * static_cast<float>(c.text.size()) * s, 60.0f + 1e-3f) << c.text.size();
  EXPECT_LE(20.0f * s * static_cast<float>(font.calls.size()), 30.0f + 1e-3f);
  std::u16string joined;
  for (const auto& t : Texts()) joined += t;
  EXPECT_EQ(joined, u"aaaa bbbb cccc dddd eeee ffff") << "every word once, in order";
}

TEST_F(TextBox, NothingToMeasureDividesNothing) {
  font.zeroWidth = true;
  Draw(u"aaaa bbbb", 100, 100, 1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"aaaa bbbb"});
  Draw(u"aaaa bbbb", 100, 100, 0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"aaaa bbbb"});
  font.zeroWidth = false;
  font.lineSpacing = 0;
  Draw(u"aaaa bbbb", 30, 100, 1);
  EXPECT_EQ(font.calls.size(), 1u);
  EXPECT_TRUE(WrapText(&font, u"aaaa", 0.0f, 10.0f, 1.0f, 1.0f).lines.empty());
  EXPECT_TRUE(WrapTextBalanced(&font, u"aaaa", 10.0f, 0.000001f, 1.0f).lines.empty());
  // Nothing at all without font, text or box.
  font.lineSpacing = 20;
  Draw(u"", 100, 100, 1);
  EXPECT_TRUE(font.calls.empty());
  Draw(u"AB", 0, 100, 0);
  EXPECT_TRUE(font.calls.empty());
  DrawTextBox(nullptr, u"AB", 0, 0, 10, 10, 1, 0, kBlock, 0, 0, 0, 0, 1, 1);
  DrawTextBox(&font, nullptr, 0, 0, 10, 10, 1, 0, kBlock, 0, 0, 0, 0, 1, 1);
  EXPECT_TRUE(font.calls.empty());
  EXPECT_EQ(TextWidth(nullptr, u"AB"), 0.0f);
  EXPECT_EQ(TextLineSpacing(nullptr), 0.0f);
}

}  // namespace
