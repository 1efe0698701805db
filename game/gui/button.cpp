/*
 * Turns pointer events into a few flags and paints the button as layers that follow them. The
 * input handlers set Pressed, Toggled and isHovered, Update eases PressFade and OverFade toward
 * those flags, and Draw paints a base layer with the two fading layers over it. Each layer makes
 * its own caption pass, and all the passes share one cached text layout.
 */
#include "game/gui/button.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/gui/plain_frame.h"
#include "game/gui/template_pictures.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kFadeRate = 6.0f;  // per second
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{128, 128, 128, 255};         // outlines and the disabled tint
constexpr Color kPlainFill{225, 225, 225, 255};     // a button without pictures
constexpr Color kPlainDisabled{192, 192, 192, 255};
constexpr Color kInactiveCaption{90, 90, 90, 255};
constexpr Color kOverFrom{99, 24, 17, 255}, kOverTo{239, 31, 31, 255};
constexpr Color kPressedFrom{152, 40, 26, 255}, kPressedTo{228, 33, 29, 255};

// The clamp absorbs the overshoot: steps of 0.05 s move the value by 0.3, so a full fade goes 0.3,
// 0.6, 0.9, 1.
float Toward(float value, bool up, float dt) { return std::clamp(value + (up ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f); }

}  // namespace

Button::Button() { InitCommon(); }

Button::Button(const String& folder, uint8_t toggle, uint8_t flipX) {
  const TemplatePictures pictures(folder, "button");
  const SpriteAnimation* normal = pictures.normal.Get();
  NormalImage = pictures.State("normal", flipX);
  OverImage = pictures.State("over", flipX);
  PressedImage = pictures.State("pressed", flipX);
  InactiveImage = pictures.State("innactive", flipX);
  x = normal->boxLeft;
  y = normal->boxTop;
  width = normal->boxWidth;
  height = normal->boxHeight;
  // This has to come before the lines below: it resets IsToggle, the font, the caption colour and
  // the offsets, and would wipe the toggle setting and the menu caption if it ran last.
  InitCommon();
  IsToggle = toggle;
  if (folder == kLargeMenuButtonFolder || folder == kExtraLargeMenuButtonFolder) {
    CaptionOffsetY = -5;
    Font = GetFont(kMenuCaptionFont);
    CaptionColor = kMenuCaptionColor;
  }
}

void Button::InitCommon() {
  Texts.SetGrowStep(16);
  IsToggle = 0;
  Toggled = 0;
  Enabled = 1;
  acceptsInput = 1;
  isHovered = 0;
  takesFocus = 0;
  OverFade = PressFade = 0.0f;
  CaptionOffsetX = CaptionOffsetY = 0;
  Font = DefaultFont();
  CaptionColor = Color{0, 0, 0, 255};
  ClickSound = GetSound("button_click");
}

// ---- Input.

void Button::OnPress(const Point&, int32_t) {
  if (!Enabled) return;
  // A latched toggle keeps the Pressed it has, which leaves the unlatching to OnRelease.
  if (!Latched()) Pressed = 1;
  if (ClickSound) ClickSound->Play(false);
}

void Button::OnMove(const Point& p, int32_t) {
  if (!Enabled) return;
  const bool inside = Inside(p);
  isHovered = inside ? 1 : 0;
  if (!Latched()) Pressed = inside ? 1 : 0;
}

void Button::OnRelease(const Point& p, int32_t) {
  if (!Enabled) return;
  const bool inside = Inside(p);
  // Pressed still holds the outcome of the drag here: OnMove has cleared it if the pointer left,
  // so letting go outside does not latch. The first click leaves Toggled and Pressed at 1, the
  // second sets both to 0, and a release outside a latched toggle changes neither.
  if (IsToggle && !Toggled) {
    Toggled = Pressed != 0 ? 1 : 0;
  } else if (IsToggle) {
    if (inside) Toggled = Pressed = 0;
  } else {
    Pressed = 0;
  }
  // The callback comes last so that it sees the settled flags. It runs for the latching and the
  // unlatching click alike; a handler can read Toggled to tell them apart.
  if (inside) OnClick.Invoke(HandleView(selfIndex));
}

void Button::OnMouseEnter() {
  // Hovering is recorded even while the button is disabled; Update keeps OverFade heading for 0
  // until it is enabled, and then the highlight fades in without the pointer having to enter
  // again.
  isHovered = 1;
  OnEnter.Invoke(HandleView(selfIndex));
}

void Button::OnMouseLeave() {
  isHovered = 0;
  OnLeave.Invoke(HandleView(selfIndex));
}

// ---- Update.

void Button::Update(float dt) {
  // Disabling sends both fades toward 0 instead of cutting them off. Pressed itself is not
  // cleared, so a latched toggle fades back to its pressed look once enabled again.
  PressFade = Toward(PressFade, Enabled && Pressed == 1, dt);
  OverFade = Toward(OverFade, Enabled && isHovered, dt);
  acceptsInput = Enabled ? 1 : 0;
  if (Enabled) {
    for (int32_t i = 0; i < Texts.Count(); ++i) Texts[i]->Update(dt);
  }
  Control::Update(dt);
}

// ---- Draw.

void Button::Draw(QuadBatcher& batcher) {
  const bool ownInactive = InactiveImage && NormalImage && InactiveImage->spriteAnimation != NormalImage->spriteAnimation;
  if (Enabled || !ownInactive) {
    DrawNormal(batcher);
  } else {
    DrawInactive(batcher);
  }
  if (OverFade > 0.0f) DrawOver(batcher);
  if (PressFade > 0.0f) DrawPressed(batcher);
  for (int32_t i = 0; i < Texts.Count(); ++i) Texts[i]->Draw(batcher, {x, y});
}

void Button::DrawNormal(QuadBatcher& batcher) {
  if (NormalImage && Enabled) {
    NormalImage->Draw(batcher, PictureOrigin(), kWhite);
  } else if (NormalImage) {
    // The normal picture's box stretched over the button's rectangle, tinted grey.
    NormalImage->DrawRotated(batcher, x, y, width, height, 0.0f, Point{0.0f, 0.0f}, kGrey);
  } else {
    DrawPlainFrame(batcher, {x, y, width, height}, Enabled ? kPlainFill : kPlainDisabled, kGrey, 1.0f);
  }
  DrawCaption(batcher, CaptionColor, 1, QuadBatcher::kGradientNone, kWhite, kWhite);
}

void Button::DrawOver(QuadBatcher& batcher) {
  if (OverImage) OverImage->Draw(batcher, PictureOrigin(), Color::ScaleAlpha(kWhite, OverFade));
  DrawCaption(batcher, Color::ScaleAlpha(CaptionColor, OverFade), 0, QuadBatcher::kGradientVertical, kOverFrom, kOverTo);
}

void Button::DrawPressed(QuadBatcher& batcher) {
  if (PressedImage) {
    PressedImage->Draw(batcher, PictureOrigin(), Color::ScaleAlpha(kWhite, PressFade));
  } else {
    batcher.DrawFullImage({}, {x, y, width, height}, Color::ScaleAlpha(Color{96, 96, 96, 255}, PressFade));
  }
  DrawCaption(batcher, CaptionColor, 0, QuadBatcher::kGradientVertical, kPressedFrom, kPressedTo);
}

void Button::DrawInactive(QuadBatcher& batcher) {
  if (InactiveImage) InactiveImage->Draw(batcher, PictureOrigin(), kWhite);
  DrawCaption(batcher, kInactiveCaption, 1, QuadBatcher::kGradientNone, kWhite, kWhite);
}

Point Button::PictureOrigin() const {
  const SpriteAnimation* normal = NormalImage ? NormalImage->spriteAnimation.Get() : nullptr;
  // With the normal box at left 12 and the button at x 100, the origin goes to 88. The over,
  // pressed and inactive pictures use this same origin, which keeps them lined up with the normal
  // one.
  return normal ? Point{x - normal->boxLeft, y - normal->boxTop} : Point{x, y};
}

Handle<FormattedText> Button::CaptionLayout() {
  if (Caption.IsEmpty()) return {};
  // Owners write Caption and Font directly, so a change can be noticed only by comparing here. The
  // text is laid out again on the first draw after a change and reused until the next.
  if (!captionLayout_ || !(captionLaidOut_ == Caption.View()) || captionLayout_->Font != Font) {
    captionLayout_ = FormattedText::Create(Caption, Font);
    captionLaidOut_ = Caption;
  }
  return captionLayout_;
}

void Button::DrawCaption(QuadBatcher& batcher, Color colour, uint8_t embossed, int32_t gradientMode, Color from,
                         Color to) {
  const Handle<FormattedText> layout = CaptionLayout();
  if (!layout) return;
  // The layers share this one layout, so the flag is set for each pass; otherwise the embossing of
  // the normal layer would carry over to the next.
  layout->Embossed = embossed;
  // The spare width is cut to a whole number and then halved toward zero: 101 - 60 = 41 gives 20.
  // A caption wider than the button gives a negative offset, -5 becoming -2, and sticks out on
  // both sides.
  const int32_t left = TruncToInt32(width - static_cast<float>(layout->Width)) / 2 + CaptionOffsetX + TruncToInt32(x);
  const int32_t top = TruncToInt32(height - static_cast<float>(layout->Height)) / 2 + CaptionOffsetY + TruncToInt32(y);
  // The gradient belongs to the batcher and would colour later text if it were not restored.
  // kGradientNone leaves the batcher's current mode in force rather than switching it off.
  const int32_t savedMode = batcher.gradientMode;
  const Color savedFrom = batcher.gradientFrom, savedTo = batcher.gradientTo;
  if (gradientMode != QuadBatcher::kGradientNone) {
    batcher.gradientMode = gradientMode;
    batcher.gradientFrom = from;
    batcher.gradientTo = to;
  }
  batcher.DrawTextAt(layout, left, top, colour);
  batcher.gradientMode = savedMode;
  batcher.gradientFrom = savedFrom;
  batcher.gradientTo = savedTo;
}

// ---- Factories.

Handle<Button> CreateDialogButton() { return Button::MakeFromTemplate(kDialogButtonFolder); }

Handle<Button> CreateLargeMenuButton() { return Button::MakeFromTemplate(kLargeMenuButtonFolder); }

Handle<Button> CreateExtraLargeMenuButton() {
  return Button::MakeFromTemplate(kExtraLargeMenuButtonFolder);
}

}  // namespace Game
