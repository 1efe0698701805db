#include "game/gui/text_box.h"

#include <algorithm>

#include "engine/platform/sys_keys.h"
#include "game/app/game.h"
#include "game/gui/plain_frame.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kBlack{0, 0, 0, 255};
constexpr float kCaretWidth = 2.0f;
constexpr float kBlinkSpeed = 5.0f;  // radians per second
constexpr float kHalfPi = 1.5707963f;

}  // namespace

TextBox::TextBox() {
  acceptsInput = 1;
  takesFocus = 1;
  MaximumLength = kMaximumLength;
  BlinkTime = 0.0f;
  Anchor = Caret = SelectionLength = Scroll = 0;
  SetText(WString());
}

bool TextBox::IsAccepted(int32_t unit) {
  return (unit >= 'A' && unit <= 'Z') || (unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') || unit == '_' ||
         unit == ' ';
}

void TextBox::SetText(const WString& text) {
  Text = text;
  Layout = FormattedText::Create(Text, DefaultFont());
  ChangeCallback.Invoke(HandleView(selfIndex));
}

void TextBox::Edit(int32_t at, int32_t count, std::u16string_view insert) {
  WString edited = Text.Substring(0, at);
  edited += insert;
  edited += Text.SubstringFrom(at + count).View();
  SetText(edited);
}

bool TextBox::IsFocused() const { return gGame && gGame->focusedObject.Index() == selfIndex && selfIndex != 0; }

// ---- Typing.

void TextBox::OnChar(int32_t code, int32_t) {
  if (code == vk::kBack || !IsAccepted(code)) return;
  if (Text.Length() >= MaximumLength) return;
  const char16_t unit = static_cast<char16_t>(code);
  Edit(Anchor, 0, std::u16string_view(&unit, 1));
  Caret = ++Anchor;
  BlinkTime = 0.0f;
}

void TextBox::OnKeyDown(int32_t key, int32_t flags) {
  const int32_t length = Text.Length();
  switch (key) {
    case vk::kBack:
    case vk::kDelete:
      if (length == 0) break;
      if (key == vk::kBack && Anchor > 0) {
        Edit(Anchor - 1, 1, {});
        Caret = --Anchor;
      } else if (key == vk::kDelete && Anchor < length) {
        Edit(Anchor, 1, {});
      } else {
        SetText(Text);  // nothing to remove: the layout is made again all the same
      }
      BlinkTime = 0.0f;
      break;
    case vk::kHome:
    case vk::kEnd:
    case vk::kLeft:
    case vk::kRight:
      Caret = key == vk::kHome ? 0 : key == vk::kEnd ? length : key == vk::kLeft ? std::max(Caret - 1, 0) : std::min(Caret + 1, length);
      Anchor = Caret;
      SelectionLength = 0;
      BlinkTime = 0.0f;
      break;
    default: break;
  }
  KeyCallback.Invoke(key, flags);
}

// ---- Step and draw.

int32_t TextBox::CaretX(int32_t index) const {
  const int32_t count = Layout ? Layout->Items.Count() : 0;
  if (count == 0) return Scroll;
  if (index < count) return Layout->Items[index].x + Scroll;
  const FormattedTextItem& last = Layout->Items[count - 1];
  return last.x + last.width + Scroll;
}

void TextBox::Update(float dt) {
  BlinkTime += dt;
  int32_t c = CaretX(Caret);
  if (c < 0) {
    Scroll = 0;
    c = CaretX(Caret);
  }
  if (static_cast<float>(c) > width) Scroll = TruncToInt32(width - static_cast<float>(c - Scroll));
}

void TextBox::Draw(QuadBatcher& batcher) {
  DrawPlainFrame(batcher, {x, y, width, height}, kFieldFill, kFieldOutline, kFieldOutlineWidth);
  if (!Layout) return;
  const int32_t xoff = NearestPixel((width - static_cast<float>(Layout->Width)) * 0.5f);
  const int32_t yoff = NearestPixel((height - static_cast<float>(Layout->Height)) * 0.5f);
  for (int32_t i = 0; i < Layout->Items.Count(); ++i) {
    const FormattedTextItem& item = Layout->Items[i];
    const int32_t left = Scroll + item.x + xoff;
    if (left + item.width < 0 || static_cast<float>(left) > width) continue;  // wholly outside the field
    batcher.DrawGlyph(Layout, i, TruncToInt32(x) + Scroll + xoff, TruncToInt32(y) + yoff, kBlack);
  }
  if (!IsFocused()) return;
  const BitmapFont* font = gGame->defaultFont.Get();
  const float caretHeight = font ? static_cast<float>(font->maxGlyphHeight) : height;
  const float pulse = (SinF(kBlinkSpeed * BlinkTime + kHalfPi) + 1.0f) * 0.5f;
  batcher.DrawFullImage({}, {x + static_cast<float>(CaretX(Caret) - 1 + xoff), y + static_cast<float>(yoff), kCaretWidth, caretHeight},
                        Color::ScaleAlpha(kBlack, pulse));
}

}  // namespace Game
