/*
 * Turns a pointer position into a value from 0 to 1 and draws a track, a cut fill and a knob from
 * it. Press and move both go through SetFromPoint, which stores Value before it tells the owner.
 * Draw reads Value afresh each time, so a value written by the owner shows without any further
 * call. The pointer flag only steers the highlight's fade in Update.
 */
#include "game/gui/slider.h"

#include <algorithm>

#include "game/gui/frame_pieces.h"
#include "game/gui/template_pictures.h"
#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kOverRate = 6.0f;  // per second
constexpr float kIndicatorShift = 4.0f;
constexpr Color kWhite{255, 255, 255, 255};

// Dereferences without a test, so the picture must hold a sprite.
const SpriteAnimation& SpriteOf(const Handle<Animation>& picture) { return *picture->spriteAnimation; }

float Trunc(float v) { return static_cast<float>(TruncToInt32(v)); }

}  // namespace

Slider::Slider(float value, const String& folder) {
  // Both comparisons are false for a NaN, so it lands on 0 too; std::clamp would let it through.
  Value = value >= 0.0f && value <= 1.0f ? value : 0.0f;
  const String base = TemplateFolder(folder);
  BeginImage = Animation::Make(base + "slider_begin");
  EndImage = Animation::Make(base + "slider_end");
  EmptyImage = Animation::Make(base + "slider_empty");
  FullImage = Animation::Make(base + "slider_full");
  Indicator = Animation::Make(base + "indicator");
  IndicatorOver = Animation::Make(base + "indicator_over");
  x = y = 0.0f;
  width = SpriteOf(EmptyImage).boxWidth + SpriteOf(BeginImage).boxWidth + SpriteOf(EndImage).boxWidth;
  height = SpriteOf(Indicator).boxHeight;
  acceptsInput = 1;
  PointerOverIndicator = 0;
  OverFade = 0.0f;
  ClickSound = GetSound("button_click");
}

// Left of the track 0, right of it 1, between them the share of the fill's width; clamped, so a
// fill narrower than the track cannot give more than 1, and 0 for a fill without width.
float Slider::ValueAt(const Point& p) const {
  const float left = x + SpriteOf(BeginImage).boxWidth;
  const float fullWidth = SpriteOf(FullImage).boxWidth;
  if (p.x < left) return 0.0f;
  // The two ends are settled before the fill's width is looked at, so even a fill without width
  // gives 1 to the right of the track.
  if (p.x > x + width - SpriteOf(EndImage).boxWidth) return 1.0f;
  if (!(fullWidth > 0.0f)) return 0.0f;
  // With the track starting at 110 and a fill 200 wide, a press at 160 gives 50 / 200 = 0.25.
  return std::clamp((p.x - left) / fullWidth, 0.0f, 1.0f);
}

void Slider::SetFromPoint(const Point& p) {
  Value = ValueAt(p);
  // The callback receives this slider, with Value already updated.
  OnChange.Invoke(HandleView(selfIndex));
}

void Slider::OnPress(const Point& p, int32_t) {
  SetFromPoint(p);
  if (ClickSound) ClickSound->Play(false);
}

// Moves reach the slider only while it holds the press.
void Slider::OnMove(const Point& p, int32_t) { SetFromPoint(p); }

void Slider::OnMouseEnter() { PointerOverIndicator = 1; }

void Slider::OnMouseLeave() { PointerOverIndicator = 0; }

void Slider::Update(float dt) {
  // A full fade takes a sixth of a second in either direction; the clamp absorbs the overshoot of
  // a long step.
  OverFade = std::clamp(OverFade + (PointerOverIndicator ? kOverRate : -kOverRate) * dt, 0.0f, 1.0f);
}

void Slider::Draw(QuadBatcher& batcher) {
  const SpriteAnimation& begin = SpriteOf(BeginImage);
  const SpriteAnimation& empty = SpriteOf(EmptyImage);
  const SpriteAnimation& full = SpriteOf(FullImage);
  const SpriteAnimation& indicator = SpriteOf(Indicator);
  const float left = x + begin.boxWidth;
  // The track and the knob are both centred on this line, cut to a whole pixel: y 110 and height
  // 25 give 122.
  const float middle = Trunc(height * 0.5f + y);
  const float trackTop = middle - Px(empty.boxHeight * 0.5f);

  BeginImage->Draw(batcher, {Px(x), Px(y)}, kWhite);
  EndImage->Draw(batcher, {Px(x + width - SpriteOf(EndImage).boxWidth), Px(y)}, kWhite);
  EmptyImage->Draw(batcher, {Px(left), Px(trackTop)}, kWhite);
  if (Value > 0.0f) DrawFill(batcher, left, (empty.boxHeight - full.boxHeight) * 0.5f + trackTop);

  // The knob's centre sits 4 pixels left of the fill's end. With the track starting at 110, a fill
  // 200 wide, a value of 0.25 and a knob 20 wide, its left edge is 110 + 50 - 10 - 4 = 146.
  const Point knob{Px(begin.boxWidth + x + Px(full.boxWidth * Value) - indicator.boxWidth * 0.5f -
                           kIndicatorShift),
                   Px(middle - Px(indicator.boxHeight * 0.5f))};
  Indicator->Draw(batcher, knob, kWhite);
  IndicatorOver->Draw(batcher, knob, Color::ScaleAlpha(kWhite, OverFade));
}

// The fill's first piece cut at the value: its texture as much narrower as its rectangle.
void Slider::DrawFill(QuadBatcher& batcher, float left, float top) {
  SpriteAnimation& full = *FullImage->spriteAnimation;
  SecondRef<Image> image;
  TextureRect tex;
  full.GetFirstPieceImage(image, tex);
  if (!image) return;
  // Only the local rectangle is narrowed. At 0.25 a 200-wide fill shows its left quarter 50 pixels
  // wide, cut instead of squeezed.
  tex.du *= Value;
  batcher.DrawImage(ResourceRef<Image>(image),
                    {Px(left), Px(top), Px(full.boxWidth * Value), Px(full.boxHeight)}, tex,
                    kWhite);
}

}  // namespace Game
