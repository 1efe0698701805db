/*
 * Builds, animates and draws a two-state box with an optional caption. Both constructors run
 * InitFromTemplate first, which takes the pictures, rectangle and sound from a template folder.
 * The input handlers set flags that Update turns into fades: hover and hold drive OverFade,
 * Checked drives CheckFade, and Draw uses the fades as alpha. The control's width covers box and
 * caption together, so Draw takes the box's own width from the normal picture.
 */
#include "game/gui/check_box.h"

#include <algorithm>

#include "game/app/game.h"
#include "game/gui/frame_pieces.h"
#include "game/gui/plain_frame.h"
#include "game/gui/template_pictures.h"
#include "presentation/formatted_text.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr float kOverRate = 6.0f;    // per second
constexpr float kCheckRate = 10.0f;  // per second
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{128, 128, 128, 255};  // outlines and the disabled tint
constexpr Color kPlainFill{225, 225, 225, 255};
constexpr Color kCaptionColour{0, 0, 0, 255};

// Steps value up or down by rate * dt and stops at 0 or 1. From 0.9 upwards at 6 per second, a
// step of 0.05 gives 1.2, which is held to 1.
float Toward(float value, bool up, float rate, float dt) {
  return std::clamp(value + (up ? rate : -rate) * dt, 0.0f, 1.0f);
}

// The caption laid out in the game's default font; empty without a caption.
Handle<FormattedText> LayCaption(const WString& caption) {
  if (caption.IsEmpty()) return {};
  return FormattedText::Create(caption, DefaultFont());
}

// An empty caption measures 0, so SetText can subtract the old width even when there was no
// caption.
float CaptionWidth(const WString& caption) {
  const Handle<FormattedText> layout = LayCaption(caption);
  return layout ? static_cast<float>(layout->Width) : 0.0f;
}

// The pointer is borrowed and stays usable only while the picture is held; null sends the caller
// to its plain fallback.
const SpriteAnimation* SpriteOf(const Handle<Animation>& picture) {
  return picture ? picture->spriteAnimation.Get() : nullptr;
}

}  // namespace

CheckBox::CheckBox(const String& folder) {
  InitFromTemplate(folder);
  Checked = 0;
  Gap = kDefaultGap;
}

CheckBox::CheckBox(const String& folder, uint8_t checked, const WString& caption, float gap) {
  InitFromTemplate(folder);
  Checked = checked;
  Caption = caption;
  Gap = gap;
  // Needs the picture's width already in place: a 30 wide picture, a 50 wide caption and a gap of
  // 4 give 84.
  width += CaptionWidth(caption) + gap;
}

void CheckBox::InitFromTemplate(const String& folder) {
  const TemplatePictures pictures(folder, "check box");
  const SpriteAnimation* normal = pictures.normal.Get();
  NormalImage = pictures.State("normal");
  OverImage = pictures.State("over");
  CheckedImage = pictures.State("checked");
  x = normal->boxLeft;
  y = normal->boxTop;
  width = normal->boxWidth;
  height = normal->boxHeight;
  isHovered = 0;
  Held = 0;
  acceptsInput = 1;
  Enabled = 1;
  OverFade = CheckFade = 0.0f;
  ClickSound = GetSound("button_click");
}

void CheckBox::SetText(const WString& text) {
  // The old caption is measured before it is overwritten. With a 50 wide caption in a width of 84,
  // a 70 wide text gives 84 - 50 + 70 = 104.
  width = width - CaptionWidth(Caption) + CaptionWidth(text);
  Caption = text;
}

// ---- Input.

void CheckBox::OnPress(const Point&, int32_t) {
  if (!Enabled) return;
  Held = 1;
  if (ClickSound) ClickSound->Play(false);
}

// Any release that follows a press on the box flips it, wherever the pointer has gone.
void CheckBox::OnRelease(const Point&, int32_t) {
  if (!Enabled) return;
  // The flip precedes the callbacks so that handlers read the new state; Held drops after them, so
  // they still see it set.
  Checked = Checked ? 0 : 1;
  if (Checked) OnChecked.Invoke(HandleView(selfIndex));
  OnToggled.Invoke(HandleView(selfIndex));
  Held = 0;
}

void CheckBox::OnMouseEnter() {
  if (Enabled) isHovered = 1;
}

void CheckBox::OnMouseLeave() {
  if (Enabled) isHovered = 0;
}

// ---- Update and draw.

void CheckBox::Update(float dt) {
  if (!Enabled) return;
  OverFade = Toward(OverFade, isHovered || Held, kOverRate, dt);
  CheckFade = Toward(CheckFade, Checked != 0, kCheckRate, dt);
  Control::Update(dt);
}

void CheckBox::Draw(QuadBatcher& batcher) {
  const QuadRect box{x, y, width, height};
  // A picture at (x, y), or the plain box in its stead.
  const auto layer = [&](const Handle<Animation>& picture, Point at, Color colour) {
    if (picture) {
      picture->Draw(batcher, at, colour);
    } else {
      // The plain box takes only the alpha of colour, so it fades like the picture it replaces.
      DrawPlainFrame(batcher, box, Color{kPlainFill.r, kPlainFill.g, kPlainFill.b, colour.a},
                     Color{kGrey.r, kGrey.g, kGrey.b, colour.a}, 1.0f);
    }
  };
  const SpriteAnimation* normal = SpriteOf(NormalImage);
  const float normalWidth = normal ? normal->boxWidth : width;

  if (Enabled) {
    layer(NormalImage, {x, y}, kWhite);
    layer(OverImage, {x, y}, Color::ScaleAlpha(kWhite, OverFade));
    const SpriteAnimation* checked = SpriteOf(CheckedImage);
    if (checked) {
      // Half the normal picture less half the checked one: at x 100 with widths 30 and 20, the
      // left edge is 15 + 100 - 10 = 105.
      const Point at{Px(normalWidth * 0.5f + x - checked->boxWidth * 0.5f),
                     Px(height * 0.5f + y - checked->boxHeight * 0.5f)};
      CheckedImage->Draw(batcher, at, Color::ScaleAlpha(kWhite, CheckFade));
    } else {
      layer({}, {x, y}, kWhite);
    }
  } else if (NormalImage) {
    NormalImage->Draw(batcher, {x, y}, kGrey);
  } else {
    layer({}, {x, y}, kWhite);
  }

  if (const Handle<FormattedText> layout = LayCaption(Caption)) {
    const int32_t left = NearestPixel(normalWidth + x + Gap);
    const int32_t top = NearestPixel(height * 0.5f + y - static_cast<float>(layout->Height / 2));
    batcher.DrawTextAt(layout, left, top, Enabled ? kCaptionColour : kGrey);
  }
}

}  // namespace Game
