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
