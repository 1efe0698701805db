// The text box: the characters it takes, its length limit, Backspace and Delete at the anchor,
// the caret keys, and every key handed on to the owner.

#include "game/gui/text_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/gui/widget_fixture.h"

namespace {

using widget_test::WidgetTest;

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

TEST_F(WidgetTest, ATextBoxTakesLettersDigitsUnderscoreAndBlanksUpToSixteen) {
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

TEST_F(WidgetTest, ATextBoxEditsAtItsCaretAndHandsEveryKeyToItsOwner) {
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

}  // namespace
