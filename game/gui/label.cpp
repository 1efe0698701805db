#include "game/gui/label.h"

#include <algorithm>

#include "game/app/game.h"
#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"

namespace Game {

Label::Label(const WString& text, ResourceRef<BitmapFont> font, Color colour) { Init(text, std::move(font), colour); }

Label::Label(const WString& text, Color colour)
    : Label(text, DefaultFont(), colour) {}

void Label::Init(const WString& text, ResourceRef<BitmapFont> font, Color colour) {
  TextColor = colour;
  Font = std::move(font);
  SetText(text, -1);
  FadeTime = 1.0f;
  TextShown = 1;
  Alpha = 1.0f;
  takesFocus = 0;
  x = y = 0.0f;
}

void Label::SetText(const WString& text, int32_t maximumWidth) {
  Text = text;
  Layout = maximumWidth < 1 ? FormattedText::Create(Text, Font) : FormattedText::CreateWrapped(Text, Font, maximumWidth, false);
  width = static_cast<float>(Layout->Width);
  height = static_cast<float>(Layout->Height);
}

void Label::SetTextWithin(const WString& text, int32_t maximumWidth, int32_t maximumLines) {
  SetText(text, maximumWidth);
  const int32_t lineHeight = Font ? Font->maxGlyphHeight : 0;
  if (lineHeight <= 0) return;  // no font: nothing laid out to cut
  const int64_t room = static_cast<int64_t>(std::max(maximumLines, 0)) * lineHeight;
  if (Layout->Height <= room) return;
  if (room == 0) {
    SetText(WString(), maximumWidth);
    return;
  }
  // The first glyph of the last line kept and the first one below it (one glyph per code unit,
  // in text order).
  const Array<FormattedTextItem>& items = Layout->Items;
  int32_t lastLine = 0;
  while (lastLine < items.Count() && items[lastLine].y < room - lineHeight) ++lastLine;
  int32_t cut = lastLine;
  while (cut < items.Count() && items[cut].y < room) ++cut;
  const WString ellipsis(u"...");
  while (cut > 0) {
    int32_t end = cut;
    while (end > 0 && text[end - 1] == u' ') --end;
    SetText(text.Substring(0, end) + ellipsis.View(), maximumWidth);
    if (Layout->Height <= room) return;
    // Drop the last word of the last line, or its last unit when the line holds only that word.
    int32_t blank = end - 1;
    while (blank > lastLine && text[blank] != u' ') --blank;
    cut = blank > lastLine ? blank : end - 1;
  }
  SetText(ellipsis, maximumWidth);
}

void Label::Update(float dt) {
  Control::Update(dt);
  if (!(FadeTime > 0.0f)) {
    Alpha = TextShown ? 1.0f : 0.0f;  // no fade: shown or hidden at once
    return;
  }
  Alpha = std::clamp(Alpha + (TextShown ? dt : -dt) / FadeTime, 0.0f, 1.0f);
}

void Label::Draw(QuadBatcher& batcher) {
  Control::Draw(batcher);
  batcher.DrawTextAt(Layout, TruncToInt32(x), TruncToInt32(y), Color::ScaleAlpha(TextColor, Alpha));
}

}  // namespace Game
