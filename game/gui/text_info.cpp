/*
 * Eases a line's offsets, alpha and colour and draws its text or picture with the result. Both
 * constructors end in Init, which leaves the eased values settled, so a new line stands still. The
 * owner then changes targets or Shown, Update steps the values, and Draw reads them without
 * changing them.
 */
#include "game/gui/text_info.h"

#include <algorithm>
#include <utility>

#include "presentation/modulate_color.h"
#include "presentation/quad_batcher.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{0, 0, 0, 255};

// An eased value settled on v: start and target v, progress 1.
AnimatedValue SettledAt(float v, float duration) { return AnimatedValue{v, v, 1.0f, duration, kEaseSineOut}; }

}  // namespace

TextInfo::TextInfo(std::u16string_view text, ResourceRef<BitmapFont> font, Point position, Color colour) {
  Layout = FormattedText::Create(text, std::move(font));
  Init(position, colour);
}

TextInfo::TextInfo(const String& image, Point position) {
  Picture = Animation::Make(image);
  Init(position, kWhite);
}

Handle<TextInfo> TextInfo::MakeAmountText(ResourceRef<BitmapFont> font, Point position) {
  return CreateWithFont(u"0", std::move(font), position, kBlack);
}

PieceSize TextInfo::ContentSize() const {
  if (Picture) {
    PieceSize size = SizeOf(*Picture);
    if (const SpriteAnimation* sprite = Picture->spriteAnimation.Get()) {
      // The box begins boxLeft into the frame: a box 20 wide at 6 in a frame 24 wide measures
      // max(20 + 6, 24) = 26. A negative boxLeft adds nothing.
      size.w = std::max({size.w + std::max(sprite->boxLeft, 0.0f), sprite->realWidth});
    }
    return size;
  }
  if (Layout) return {static_cast<float>(Layout->Width), static_cast<float>(Layout->Height)};
  return {};
}

void TextInfo::Init(Point position, Color colour) {
  TextColor = AnimatedColor{colour, colour, 1.0f, kColorTime, kEaseSineOut};
  OffsetX = SettledAt(position.x, kOffsetTime);
  OffsetY = SettledAt(position.y, kOffsetTime);
  Alpha = SettledAt(1.0f, kOffsetTime);
  Shown = 1;
}

void TextInfo::Update(float dt, bool holdFadeIn) {
  const float wanted = Shown ? 1.0f : 0.0f;
  // Compared with the target, not the current alpha: AnimateTo moves the target, so a fade under
  // way is not restarted on each update.
  if (Alpha.target != wanted) {
    Alpha.AnimateTo(wanted);
  }
  OffsetX.Advance(dt);
  OffsetY.Advance(dt);
  if (!(holdFadeIn && Alpha.Current() == 0.0f && Alpha.target == 1.0f)) Alpha.Advance(dt);
  // A zero duration jumps to the end instead of dividing by zero.
  TextColor.progress = TextColor.duration == 0.0f ? 1.0f : TextColor.progress + dt / TextColor.duration;
  if (TextColor.progress > 1.0f) TextColor.progress = 1.0f;
}

Color TextInfo::CurrentColor() const {
  return ModulateColor(TextColor.Current(), Color::ScaleAlpha(kWhite, Alpha.Current()));
}

void TextInfo::Draw(QuadBatcher& batcher, Point origin) {
  const Color colour = CurrentColor();
  const Point at{origin.x + OffsetX.Current(), origin.y + OffsetY.Current()};
  if (Layout) batcher.DrawTextLayout(Layout, at.x, at.y, colour);
  if (Picture) Picture->Draw(batcher, at, colour);
}

}  // namespace Game
