// The text box: the characters it takes, its length limit, Backspace and Delete, the caret keys
// with Shift and Ctrl, the pointer (press, drag, double click), every key handed on to the owner,
// the sideways scroll of a wide text, and what is drawn: frame, selection, glyphs and caret.

#include "game/gui/text_box.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/platform/sys_keys.h"
#include "game/app/app_state.h"
#include "runtime/geometry.h"
#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;
using Box = std::array<float, 4>;

Box Rect(const widget_test::SeenQuad& q) { return {q.rect.x, q.rect.y, q.rect.width, q.rect.height}; }

// Types each unit of the text into the box; "\b" stands for a press of Backspace.
void Type(Game::TextBox& box, std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit == u'\b') {
      box.OnKeyDown(8, 0);
    } else {
      box.OnChar(unit, 0);
    }
  }
}

// Counts the change callbacks of the boxes it watches.
class Watcher final : public Game::GameObject {
 public:
  void OnChange(Handle<Game::TextBox>) { ++changes; }
  int changes = 0;
};

class TextBoxTest : public WidgetTest {
 protected:
  void TearDown() override {
    Hold(vk::kShift, false);
    Hold(vk::kControl, false);
    WidgetTest::TearDown();
  }
  // A 200 x 40 box at (50, 40) holding the text, the caret at its end.
  static Handle<Game::TextBox> BoxWith(std::u16string_view text) {
    Handle<Game::TextBox> box = Game::TextBox::Create();
    box->SetPosition({50, 40});
    box->width = 200;
    box->height = 40;
    box->MaximumLength = 40;
    Type(*box, text);
    return box;
  }
  static void Hold(uint8_t key, bool down) { Game::gAppState->keysDown[key] = down ? 1 : 0; }
  static void Keys(Game::TextBox& box, std::initializer_list<int32_t> keys) {
    for (int32_t key : keys) box.OnKeyDown(key, 0);
  }
};

TEST_F(TextBoxTest, ATextBoxTakesLettersDigitsUnderscoreAndBlanksUpToSixteen) {
  struct Case {
    const char* what;
    std::u16string_view typed;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"the accepted set", u"Ann_ 09zZ", u"Ann_ 09zZ"},
      {"anything else is dropped", u"a-b.c\u00e9\u0416!\t\r\x1b", u"abc"},
      {"leading and repeated blanks stay", u"  a  b ", u"  a  b "},
      {"a 17th character is refused", u"abcdefghijklmnopq", u"abcdefghijklmnop"},
      {"Backspace removes the last one", u"abc\b\bd", u"ad"},
      {"Backspace on an empty box", u"\b\ba", u"a"},
      {"room again after a Backspace", u"abcdefghijklmnop\bxy", u"abcdefghijklmnox"},
  };
  for (const Case& c : cases) {
    const Handle<Game::TextBox> box = Game::TextBox::Create();
    Type(*box, c.typed);
    EXPECT_EQ(box->GetText(), c.text) << c.what;
    EXPECT_EQ(box->Anchor, box->GetText().Length()) << c.what;
    EXPECT_EQ(box->Layout->Items.Count(), box->GetText().Length()) << c.what << ": laid out again";
  }
}

TEST_F(TextBoxTest, ATextBoxEditsAtItsCaretAndHandsEveryKeyToItsOwner) {
  const Handle<Game::TextBox> box = Game::TextBox::Create();
  box->KeyCallback = KeyCallback::Bind(owner->selfIndex, &widget_test::Owner::OnKey);
  EXPECT_EQ(box->acceptsInput, 1);
  EXPECT_EQ(box->takesFocus, 1);
  Type(*box, u"acd");
  box->OnKeyDown(37, 0);  // Left
  box->OnKeyDown(37, 0);
  Type(*box, u"b");
  EXPECT_EQ(box->GetText(), u"abcd");
  box->OnKeyDown(46, 0);  // Delete: the unit at the caret
  EXPECT_EQ(box->GetText(), u"abd");
  box->OnKeyDown(36, 0);  // Home
  box->OnKeyDown(8, 0);   // nothing before the caret
  EXPECT_EQ(box->GetText(), u"abd");
  box->OnKeyDown(35, 0);  // End
  box->OnKeyDown(13, 0);
  box->OnKeyDown(27, 0);
  EXPECT_EQ(box->GetText(), u"abd") << "Enter and Escape are the owner's";
  EXPECT_EQ(owner->keys, (std::vector<int32_t>{37, 37, 46, 36, 8, 35, 13, 27}));
  EXPECT_EQ(box->Caret, 3);
}

TEST_F(TextBoxTest, TypingReplacesTheSelectionEvenInAFullBox) {
  const Handle<Game::TextBox> box = Game::TextBox::Create();
  Type(*box, u"abcdefghijklmnop");
  Keys(*box, {vk::kHome});
  Hold(vk::kShift, true);
  Keys(*box, {vk::kRight, vk::kRight, vk::kRight});
  Hold(vk::kShift, false);
  EXPECT_EQ(box->SelectionLength, 3);
  Type(*box, u"X");
  EXPECT_EQ(box->GetText(), u"Xdefghijklmnop");
  EXPECT_EQ(box->Caret, 1);

  Type(*box, u"YZ");  // full again
  Keys(*box, {vk::kEnd});
  Hold(vk::kShift, true);
  Keys(*box, {vk::kLeft, vk::kLeft});  // a selection that runs leftwards
  Hold(vk::kShift, false);
  Type(*box, u"Q");
  EXPECT_EQ(box->GetText(), u"XYZdefghijklmnQ");
  EXPECT_EQ(box->Anchor, 15);
  EXPECT_EQ(box->Caret, 15);
  EXPECT_EQ(box->Layout->Items.Count(), 15);

  Keys(*box, {vk::kHome});
  Hold(vk::kShift, true);
  Keys(*box, {vk::kEnd});
  Hold(vk::kShift, false);
  Keys(*box, {vk::kDelete});
  EXPECT_EQ(box->GetText(), u"") << "Delete takes the selection";
}

TEST_F(TextBoxTest, BackspaceAtTheStartAndDeleteAtTheEndChangeNothingYetSetTheTextAgain) {
  const Handle<Watcher> watcher = Create<Watcher>();
  const Handle<Game::TextBox> box = Game::TextBox::Create();
  box->ChangeCallback = MethodCallback::Bind(watcher->selfIndex, &Watcher::OnChange);
  Keys(*box, {vk::kBack, vk::kDelete});
  EXPECT_EQ(watcher->changes, 0) << "an empty box is left alone";
  Type(*box, u"ab");
  EXPECT_EQ(watcher->changes, 2);
  Keys(*box, {vk::kHome});
  const Game::FormattedText* before = box->Layout.Get();
  box->BlinkTime = 1.0f;
  Keys(*box, {vk::kBack});
  EXPECT_EQ(box->GetText(), u"ab");
  EXPECT_EQ(watcher->changes, 3);
  EXPECT_NE(box->Layout.Get(), before) << "laid out again";
  EXPECT_EQ(box->BlinkTime, 0.0f);
  Keys(*box, {vk::kEnd, vk::kDelete});
  EXPECT_EQ(box->GetText(), u"ab");
  EXPECT_EQ(watcher->changes, 4);
  Keys(*box, {vk::kLeft, vk::kRight, vk::kHome});
  EXPECT_EQ(watcher->changes, 4) << "moving the caret sets nothing";
}

TEST_F(TextBoxTest, ShiftSelectsAndAMoveWithoutItCollapsesAtTheNewCaret) {
  const Handle<Game::TextBox> box = BoxWith(u"abcd");
  Hold(vk::kShift, true);
  Keys(*box, {vk::kLeft});
  EXPECT_EQ(box->Anchor, 4);
  EXPECT_EQ(box->Caret, 3);
  EXPECT_EQ(box->SelectionLength, -1) << "one unit, leftwards";
  Keys(*box, {vk::kLeft});
  Hold(vk::kShift, false);
  Keys(*box, {vk::kRight});
  EXPECT_EQ(box->Caret, 3) << "from the caret, not from an end of the selection";
  EXPECT_EQ(box->Anchor, 3);
  EXPECT_EQ(box->SelectionLength, 0);
}

TEST_F(TextBoxTest, CtrlMovesByWords) {
  struct Case {
    std::u16string_view text;
    int32_t from, key, to;
  };
  const Case cases[] = {
      {u"ab cd", 0, vk::kRight, 3}, {u"ab cd", 5, vk::kLeft, 3},    {u"ab cd", 3, vk::kLeft, 0},
      {u"ab cd", 3, vk::kRight, 5}, {u"ab  cd", 2, vk::kRight, 4},  {u"a-b c", 0, vk::kRight, 4},
      {u"ab cd-", 6, vk::kLeft, 3}, {u"ab cd ", 6, vk::kLeft, 3},   {u"ab", 0, vk::kLeft, 0},
  };
  Hold(vk::kControl, true);
  for (const Case& c : cases) {
    const Handle<Game::TextBox> box = Game::TextBox::Create();
    box->SetText(c.text);
    box->Anchor = box->Caret = c.from;
    Keys(*box, {c.key});
    EXPECT_EQ(box->Caret, c.to) << std::string(c.text.begin(), c.text.end()) << " from " << c.from;
    EXPECT_EQ(box->SelectionLength, 0);
  }
}

// "ab cd ef" in the 200-wide box at x 50: 72 wide, centred 64 in, so glyph i's left edge is at
// 114 + its x (a 0, b 10, the blank 20 (6 wide), c 26, d 36, the blank 46, e 52, f 62).
TEST_F(TextBoxTest, APressFindsTheNearestPlaceAndADoubleClickSelectsAWord) {
  const Handle<Game::TextBox> box = BoxWith(u"ab cd ef");
  struct Case {
    float px;
    int32_t caret;
    int32_t from, to;  // after a double click there
  };
  const Case cases[] = {
      {100, 0, 0, 2},  // left of the text
      {118, 0, 0, 2},  // left of a's centre
      {150, 4, 3, 5},  // right of c's centre: cd
      {140, 3, 0, 5},  // left of it, at the word's start: the backward walk runs on to the start
      {174, 7, 6, 8},  // in the last word: to the end
      {190, 8, 6, 8},  // right of f's centre
  };
  for (const Case& c : cases) {
    box->OnPress({c.px, 60}, 0);
    EXPECT_EQ(box->Caret, c.caret) << c.px;
    EXPECT_EQ(box->Anchor, c.caret) << c.px;
    box->OnDoubleClick({c.px, 60});
    EXPECT_EQ(std::min(box->Anchor, box->Caret), c.from) << c.px;
    EXPECT_EQ(std::max(box->Anchor, box->Caret), c.to) << c.px;
    EXPECT_EQ(box->SelectionLength, box->Caret - box->Anchor) << c.px;
  }
  box->OnPress({118, 60}, 0);
  box->OnMove({150, 60}, 0);
  EXPECT_EQ(box->Anchor, 0);
  EXPECT_EQ(box->SelectionLength, 4) << "a drag moves the caret";
}

TEST_F(TextBoxTest, SettingAShorterTextKeepsTheCaretAndTheAnchorWithinIt) {
  const Handle<Game::TextBox> box = BoxWith(u"abcdef");
  Hold(vk::kShift, true);
  Keys(*box, {vk::kLeft, vk::kLeft});
  Hold(vk::kShift, false);
  box->SetText(u"ab");
  EXPECT_EQ(box->Anchor, 2);
  EXPECT_EQ(box->Caret, 2);
  EXPECT_EQ(box->SelectionLength, 0);
  Type(*box, u"c\b\bx");
  Keys(*box, {vk::kDelete});
  EXPECT_EQ(box->GetText(), u"ax") << "edits land inside the new text";
  box->SetText(u"abcdef");
  EXPECT_EQ(box->Caret, 2) << "a longer text keeps the caret";
}

TEST_F(TextBoxTest, AWideTextScrollsTheCaretBackIntoTheBoxAsItIsDrawnAndHit) {
  const Handle<Game::TextBox> box = BoxWith(std::u16string(30, u'a'));  // 300 wide: centred 50 to the left
  box->Update(0.017f);
  EXPECT_EQ(box->Scroll, -50) << "the end at the right edge";
  Keys(*box, {vk::kHome});
  box->Update(0.017f);
  EXPECT_EQ(box->Scroll, 50) << "the start at the left edge";
  ClearQuads();
  box->Draw(*batcher);
  ASSERT_EQ(Quads().size(), 9u + 21) << "the frame and the glyphs that reach into the box";
  EXPECT_EQ(Quads()[9].rect.x, 50.0f) << "the first glyph at the box's left edge";
  box->OnPress({50 + 24, 60}, 0);
  EXPECT_EQ(box->Caret, 2) << "left of the centre of the third glyph drawn";
  box->OnPress({50 + 26, 60}, 0);
  EXPECT_EQ(box->Caret, 3);

  Keys(*box, {vk::kEnd});
  box->Update(0.017f);
  box->SetText(u"abc");
  box->Update(0.017f);
  EXPECT_EQ(box->Scroll, 0) << "a text that fits is shown whole";
}

TEST_F(TextBoxTest, DrawsItsFrameTheSelectionWhiteOnBlackAndAPulsingCaretWhileFocused) {
  const Handle<Game::TextBox> box = BoxWith(u"ab cd");  // 46 wide: centred 77 in, 10 down
  Keys(*box, {vk::kHome, vk::kRight});
  Hold(vk::kShift, true);
  Keys(*box, {vk::kRight, vk::kRight, vk::kRight});
  Hold(vk::kShift, false);
  ClearQuads();
  box->Draw(*batcher);
  // The frame (corner 8 x 6, border 4 high), the bar under "b c", the four glyphs; no caret.
  ASSERT_EQ(Quads().size(), 9u + 1 + 4);
  EXPECT_EQ(Rect(Quads()[0]), (Box{50, 40, 8, 6}));
  EXPECT_EQ(Rect(Quads()[2]), (Box{242, 74, 8, 6}));
  EXPECT_EQ(Rect(Quads()[5]), (Box{250, 46, 28, 4}));
  EXPECT_FLOAT_EQ(Quads()[5].angle, kPi / 2.0f);
  EXPECT_EQ(Rect(Quads()[8]), (Box{58, 46, 184, 28}));
  EXPECT_EQ(Rect(Quads()[9]), (Box{50 + 77 + 10, 50, 26, 20})) << "the selection's bar";
  EXPECT_EQ(Quads()[9].image, nullptr);
  const Color black{0, 0, 0, 255}, white{255, 255, 255, 255};
  EXPECT_EQ(Quads()[10].colour, black) << "a";
  EXPECT_EQ(Quads()[11].colour, white) << "b";
  EXPECT_EQ(Quads()[12].colour, white) << "c";
  EXPECT_EQ(Quads()[13].colour, black) << "d";
  EXPECT_EQ(Quads()[13].rect.x, 50.0f + 77 + 36);

  // An empty focused box: the caret in the middle, 2 wide and a line high, pulsing.
  const Handle<Game::TextBox> empty = BoxWith(u"");
  game->focusedObject = empty;
  for (const float t : {0.0f, 0.1f, 0.3f, 0.6f}) {
    empty->BlinkTime = t;
    ClearQuads();
    empty->Draw(*batcher);
    ASSERT_EQ(Quads().size(), 9u + 1) << t;
    const widget_test::SeenQuad& caret = Quads().back();
    EXPECT_EQ(caret.rect.x, 50.0f + 100 - 1) << t;
    EXPECT_EQ(caret.rect.width, 2.0f) << t;
    EXPECT_EQ(caret.rect.height, 20.0f) << t;
    const auto alpha = static_cast<int>((std::sin(5.0 * t + std::numbers::pi / 2.0) + 1.0) * 0.5 * 255.0);
    EXPECT_EQ(caret.colour.a, alpha) << t;
  }
  game->focusedObject = nullptr;
}

}  // namespace
