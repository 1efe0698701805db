/*
 * Edits one line of text with a caret and a selection, and draws it centred or scrolled. Text is
 * the source and Layout is made from it, so each edit changes Text in place and then calls
 * SetText, which rebuilds the layout and reports the change. SelectionLength is kept equal to
 * Caret - Anchor and is negative when the caret lies left of the anchor. Text indices are used
 * directly as layout item indices, which relies on one item per character. Update adjusts Scroll,
 * which drawing and hit testing both read.
 */
#include "game/gui/text_box.h"

#include <algorithm>

#include "engine/app/keys.h"
#include "game/app/app_state.h"
#include "game/app/game.h"
#include "presentation/quad_batcher.h"
#include "runtime/char_class.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr float kCaretWidth = 2.0f;
constexpr float kBlinkSpeed = 5.0f;  // radians per second

constexpr const char* kTextBox = "data\\images\\gui\\textbox\\text_box_";

}  // namespace

TextBox::TextBox() {
  acceptsInput = 1;
  takesFocus = 1;
  MaximumLength = kMaximumLength;
  BlinkTime = 0.0f;
  Anchor = Caret = SelectionLength = Scroll = 0;
  // The indices are zeroed first, because SetText compares them with the text's length; the call
  // also makes the first layout.
  SetText(WString());
  Frame = FieldFrame::Load(kTextBox);
}

// ASCII only, so the narrowing to char16_t in OnChar loses nothing.
bool TextBox::IsAccepted(int32_t unit) {
  return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') || unit == '_' ||
         unit == ' ';
}

void TextBox::SetText(const WString& text) {
  Text = text;
  // A shorter text must not leave the selection's ends behind it: the next edit would reach past
  // the end.
  Anchor = std::min(Anchor, Text.Length());
  Caret = std::min(Caret, Text.Length());
  SelectionLength = Caret - Anchor;
  Layout = FormattedText::Create(Text, DefaultFont());
  ChangeCallback.Invoke(HandleView(selfIndex));
}

// Leaves the layout untouched, so callers must follow with SetText. A negative length removes
// backwards from Anchor: in "hello" with Anchor 4 and Caret 1, "ell" goes and both ends become 1.
void TextBox::DeleteSelection() {
  if (SelectionLength == 0) return;
  Text.RemoveRange(Anchor, SelectionLength);
  if (SelectionLength < 0) Anchor = std::min(Caret, Text.Length());
  Caret = Anchor;
  SelectionLength = 0;
}

// A box whose selfIndex is 0 never counts as focused, even if the focused object's index is 0 as
// well.
bool TextBox::IsFocused() const { return gGame && gGame->focusedObject.Index() == selfIndex && selfIndex != 0; }

// ---- Typing.

void TextBox::OnChar(int32_t code, int32_t) {
  if (code == vk::kBack || !IsAccepted(code)) return;
  const bool replacing = SelectionLength != 0;
  DeleteSelection();
  // Measured after the selection is gone, so typing over a selection works in a full box.
  if (Text.Length() < MaximumLength) {
    Text.InsertAt(Anchor, static_cast<char16_t>(code));
    Caret = ++Anchor;
    SetText(Text);
    BlinkTime = 0.0f;
  } else if (replacing) {
    SetText(Text);  // the character is dropped, yet the selection is gone: show it
  }
}

void TextBox::OnKeyDown(int32_t key, int32_t flags) {
  const int32_t length = Text.Length();
  const bool shift = IsKeyDown(vk::kShift), ctrl = IsKeyDown(vk::kControl);
  switch (key) {
    case vk::kBack:
    case vk::kDelete:
      if (length > 0) {
        if (SelectionLength != 0) {
          DeleteSelection();
        } else if (key == vk::kBack && Anchor > 0) {
          // No selection means Anchor equals Caret, so both step back together over the removed
          // character.
          Text.RemoveRange(Anchor, -1);
          Caret = --Anchor;
        } else if (key == vk::kDelete && Anchor < length) {
          Text.RemoveRange(Anchor, 1);
        }
        SetText(Text);  // also when nothing was removed: the layout is made again all the same
      }
      BlinkTime = 0.0f;
      break;
    case vk::kHome:
    case vk::kEnd:
    case vk::kLeft:
    case vk::kRight:
      if (key == vk::kHome) {
        Caret = 0;
      } else if (key == vk::kEnd) {
        Caret = length;
      } else if (key == vk::kLeft) {
        Caret = std::max(ctrl ? PrevWordStart(Caret) : Caret - 1, 0);
      } else {
        Caret = std::min(ctrl ? NextWordStart(Caret) : Caret + 1, length);
      }
      // With shift held the anchor stays put and the selection follows the caret: with Anchor 2,
      // moving the caret from 4 to 5 takes the length from 2 to 3.
      SelectionLength = Caret - Anchor;
      if (!shift) Collapse();
      BlinkTime = 0.0f;
      break;
    default: break;
  }
  // Runs for every key, handled or not, and after the edit, so the listener finds the new text.
  KeyCallback.Invoke(key, flags);
}

// ---- The pointer.

void TextBox::OnPress(const Point& p, int32_t) {
  Anchor = Caret = IndexAtX(p.x);
  SelectionLength = 0;
  BlinkTime = 0.0f;
}

void TextBox::OnMove(const Point& p, int32_t) {
  // The anchor stays where the press put it; dragging to its left makes the length negative.
  Caret = IndexAtX(p.x);
  SelectionLength = Caret - Anchor;
}

void TextBox::OnDoubleClick(const Point&) {
  // In "foo bar baz" with both ends at 5, the caret goes to 8 and the anchor to 4; stepping the
  // caret back to 7 selects "bar".
  Caret = NextWordStart(Caret);
  Anchor = PrevWordStart(Anchor);
  if (Caret != Text.Length()) --Caret;  // off the first letter of the next word
  SelectionLength = Caret - Anchor;
}

// ---- Places in the text.

int32_t TextBox::CaretX(int32_t index) const {
  // The result includes Scroll but not the centring, which callers add. An index at or past the
  // end gives the right edge of the last glyph.
  const int32_t count = Layout ? Layout->Items.Count() : 0;
  if (count == 0) return Scroll;
  if (index < count) return Layout->Items[index].x + Scroll;
  const FormattedTextItem& last = Layout->Items[count - 1];
  return last.x + last.width + Scroll;
}

// Picks the gap between glyphs nearest to px. For glyphs 10 wide at 0, 10 and 20, a relative
// position of 14 passes only the centre at 5 and gives 1, while 16 also passes 15 and gives 2.
int32_t TextBox::IndexAtX(float px) const {
  const int32_t count = Layout ? Layout->Items.Count() : 0;
  if (Text.IsEmpty() || count == 0) return 0;
  const float rel = px - (x + (width - static_cast<float>(Layout->Width)) * 0.5f + static_cast<float>(Scroll));
  int32_t passed = -1;  // the last glyph whose centre lies left of px
  for (int32_t i = 0; i < count; ++i) {
    const FormattedTextItem& item = Layout->Items[i];
    const float mid = static_cast<float>(item.x) + static_cast<float>(item.width) * 0.5f;
    if (i == 0 && mid > rel) return 0;
    if (rel <= mid) break;
    passed = i;
  }
  // Nothing passed here means px fell exactly on the first glyph's centre, which counts as after
  // it.
  return passed < 0 ? 1 : passed + 1;
}

// A blank must be crossed before a word counts, so in "foo bar" 1 leads to 4, and 4 to the end at
// 7.
int32_t TextBox::NextWordStart(int32_t position) const {
  bool blankSeen = false;
  for (int32_t i = std::max(position, 0); i < Text.Length(); ++i) {
    const char16_t unit = Text[i];
    if (IsBlankUnit(unit)) {
      blankSeen = true;
    } else if (blankSeen && IsLetterOrDigitUnit(unit)) {
      return i;
    }
  }
  return Text.Length();
}

// Blanks directly left of the position are skipped first: in "foo bar" 7 leads to 4, and 4 to 0.
// From the end of the text any non-blank character counts as part of a word, elsewhere only a
// letter or digit does.
int32_t TextBox::PrevWordStart(int32_t position) const {
  const int32_t start = std::min(position, Text.Length());
  const bool fromEnd = start == Text.Length();
  bool inWord = false;
  for (int32_t p = start; p > 0; --p) {
    const char16_t unit = Text[p - 1];
    if (IsBlankUnit(unit)) {
      if (inWord) return p;
    } else if (fromEnd || IsLetterOrDigitUnit(unit)) {
      inWord = true;
    }
  }
  return 0;
}

// ---- Step and draw.

int32_t TextBox::CentringX() const {
  // Negative when the text is wider than the box: 140 in a box of 100 gives -20.
  return NearestPixel((width - static_cast<float>(Layout ? Layout->Width : 0)) * 0.5f);
}

int32_t TextBox::CentringY() const {
  return NearestPixel((height - static_cast<float>(Layout ? Layout->Height : 0)) * 0.5f);
}

void TextBox::Update(float dt) {
  BlinkTime += dt;
  // The caret is kept within the box as it is drawn, the centring included: a text that fits is
  // shown whole and centred; a wider one scrolls just enough to bring the caret back to an edge.
  const int32_t centring = CentringX();
  int32_t c = CaretX(Caret) + centring;
  if (c < 0 || (Layout && static_cast<float>(Layout->Width) <= width)) {
    Scroll = 0;
    c = CaretX(Caret) + centring;
  }
  if (c < 0) {
    Scroll -= c;
  } else if (static_cast<float>(c) > width) {
    // c - Scroll is the caret's place without the old scroll. With text 140 wide in a box of 100
    // and the caret at its end, that is 120, so Scroll becomes -20 and the caret lands on the
    // right edge.
    Scroll = TruncToInt32(width - static_cast<float>(c - Scroll));
  }
}

void TextBox::Draw(QuadBatcher& batcher) {
  Frame.Draw(batcher, {x, y, width, height});
  if (!Layout) return;
  const int32_t xoff = CentringX(), yoff = CentringY();
  // The caret may lie on either side of the anchor, so the ends are put in order before drawing.
  const int32_t from = std::min(Anchor, Caret), to = std::max(Anchor, Caret);
  if (SelectionLength != 0) {
    // The highlight is cut to the box on all four sides and drawn before the glyphs, which then
    // show white on it.
    const float left = std::max(x + static_cast<float>(xoff + CaretX(from)), x);
    const float right = std::min(x + static_cast<float>(xoff + CaretX(to)), x + width);
    const float top = std::max(y + static_cast<float>(yoff), y);
    const float bottom = std::min(y + static_cast<float>(yoff + Layout->Height), y + height);
    if (right > left && bottom > top) batcher.DrawFullImage({}, {left, top, right - left, bottom - top}, kBlack);
  }
  for (int32_t i = 0; i < Layout->Items.Count(); ++i) {
    const FormattedTextItem& item = Layout->Items[i];
    const int32_t left = Scroll + item.x + xoff;
    if (left + item.width < 0 || static_cast<float>(left) > width) continue;  // wholly outside the box
    const bool selected = SelectionLength != 0 && from <= i && i < to;
    batcher.DrawGlyph(Layout, i, TruncToInt32(x) + Scroll + xoff, TruncToInt32(y) + yoff, selected ? kWhite : kBlack);
  }
  if (!IsFocused()) return;
  // IsFocused has already tested gGame. Without a font the caret takes the box's height.
  const BitmapFont* font = gGame->defaultFont.Get();
  const float caretHeight = font ? static_cast<float>(font->maxGlyphHeight) : height;
  // The quarter-turn offset makes the pulse 1 at BlinkTime 0, so resetting the time on a key or
  // press shows the caret at full strength. It fades to 0 after about 0.63 seconds and is back at
  // about 1.26.
  const float pulse = (SinF(kBlinkSpeed * BlinkTime + kPi / 2.0f) + 1.0f) * 0.5f;
  // One pixel to the left centres the 2-pixel caret on the gap between glyphs.
  batcher.DrawFullImage({}, {x + static_cast<float>(CaretX(Caret) - 1 + xoff), y + static_cast<float>(yoff), kCaretWidth, caretHeight},
                        Color::ScaleAlpha(kBlack, pulse));
}

}  // namespace Game
