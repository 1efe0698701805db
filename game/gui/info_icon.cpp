/*
 * Fades a small picture in and out and passes its pointer events to a bound object. Show and Hide
 * only choose a direction and a wait; Update then counts the wait and moves the alpha that Draw
 * uses. The two subclasses run the base Update first, then advance their own pop or pulse from the
 * state it leaves.
 */
#include "game/gui/info_icon.h"

#include <algorithm>

#include "game/app/tween_curves.h"
#include "presentation/quad_batcher.h"
#include "runtime/curves.h"
#include "runtime/geometry.h"

namespace Game {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr float kMeltingLowest = 0.75f;  // the share of the alpha a full pulse takes away

}  // namespace

// ---- InfoIcon.

Handle<InfoIcon> CreateYesIcon() { return InfoIcon::FromImage(String("data\\images\\gui\\yes")); }

Handle<InfoIcon> CreateNoIcon() { return InfoIcon::FromImage(String("data\\images\\gui\\no")); }

InfoIcon::InfoIcon() {
  Alpha = Delay = Waited = 0.0f;
  Shown = Fading = 0;
}

InfoIcon::InfoIcon(const String& image) : InfoIcon() { SetImage(image); }

void InfoIcon::SetImage(const String& image) {
  // Loaded before anything else changes, so a throw leaves the old picture and fade as they were.
  Picture = Animation::Make(image);
  objectTemplate = &ownTemplate_;
  Alpha = Delay = Waited = 0.0f;
  Shown = Fading = 0;
  const SpriteAnimation* sprite = Picture->spriteAnimation.Get();
  width = sprite ? sprite->boxWidth : 0.0f;
  height = sprite ? sprite->boxHeight : 0.0f;
}

void InfoIcon::DetachFromScreen(Handle<GameScreen>) { Target = nullptr; }

void InfoIcon::ReleaseReferences() { Target = nullptr; }

void InfoIcon::OnPress(const Point& p, int32_t button) {
  // The local handle keeps the target alive through the call, even if its handler detaches this
  // icon and clears Target.
  if (const Handle<GameObject> target = Target) target->OnPress(p, button);
}

void InfoIcon::OnMove(const Point& p, int32_t button) {
  if (const Handle<GameObject> target = Target) target->OnMove(p, button);
}

void InfoIcon::OnRelease(const Point& p, int32_t button) {
  if (const Handle<GameObject> target = Target) target->OnRelease(p, button);
}

void InfoIcon::OnHover(const Point& p) {
  if (const Handle<GameObject> target = Target; target && PassesHover) target->OnHover(p);
}

void InfoIcon::OnDoubleClick(const Point& p) {
  if (const Handle<GameObject> target = Target) target->OnDoubleClick(p);
}

void InfoIcon::OnMouseEnter() {
  if (const Handle<GameObject> target = Target; target && PassesHover) target->OnMouseEnter();
}

void InfoIcon::OnMouseLeave() {
  if (const Handle<GameObject> target = Target; target && PassesHover) target->OnMouseLeave();
}

void InfoIcon::Show(float delay) {
  if (Shown) return;
  if (Picture) Picture->Reset();
  StartFade(1, delay);
}

void InfoIcon::Hide(float delay) {
  if (!Shown) return;
  StartFade(0, delay);
}

void InfoIcon::StartFade(uint8_t shown, float delay) {
  Fading = 1;
  Shown = shown;
  if (delay >= 0.0f) {
    // Alpha is left alone, so a fade reversed halfway holds its value during the wait and
    // continues from there.
    Delay = delay;
    Waited = 0.0f;
  } else {
    Alpha = shown ? 1.0f : 0.0f;
    // Waited is never negative, so it cannot equal -1 and Update leaves the alpha as set here.
    Delay = -1.0f;
  }
}

void InfoIcon::Update(float dt) {
  // Follows Shown, not Alpha: an icon still waiting to appear already takes input, one fading out
  // does not.
  acceptsInput = highlightsOnHover = Shown && Target ? 1 : 0;
  if (Delay >= 0.0f) Waited = std::clamp(Waited + dt, 0.0f, Delay);
  // The clamp makes this equality exact. With Delay 0.5 and steps of 0.2, Waited goes 0.2, 0.4,
  // 0.5, and that third step already adds 0.6 to the alpha.
  if (Waited == Delay) {
    Alpha = std::clamp(Alpha + (Shown ? kFadeRate : -kFadeRate) * dt, 0.0f, 1.0f);
    Fading = Alpha != 0.0f && Alpha != 1.0f ? 1 : 0;
  }
  if (Picture) {
    Picture->elapsedTime += dt;
    Picture->ComputeFrame();
  }
}

void InfoIcon::Draw(QuadBatcher& batcher) { DrawPicture(batcher, Alpha); }

void InfoIcon::DrawPicture(QuadBatcher& batcher, float alpha) {
  if (batcher.renderTarget || !Picture) return;
  const Point at{static_cast<float>(NearestPixel(x)), static_cast<float>(NearestPixel(y))};
  Picture->Draw(batcher, at, Color::ScaleAlpha(kWhite, alpha));
}

// ---- AnimatedInfoIcon.

void AnimatedInfoIcon::Update(float dt) {
  InfoIcon::Update(dt);
  // Does not wait for Delay: after Show(0.5f) the pop is half done when the fade starts.
  Progress = std::clamp(Progress + (Shown ? dt : -dt), 0.0f, 1.0f);
}

void AnimatedInfoIcon::Draw(QuadBatcher& batcher) {
  const KeyframeCurve& curve = TweenCurve(Shown ? TweenCurves::IconPopScaleA : TweenCurves::IconPopScaleB);
  const float scale = curve.Evaluate(Progress) * Scale;
  const Matrix3 saved = batcher.projection;
  Matrix3::AboutPoint(Matrix3::Scaling(scale), {x + width / 2.0f, y + height / 2.0f}).Multiply(saved, batcher.projection);
  InfoIcon::Draw(batcher);
  // The zoom must not reach whatever is drawn next.
  batcher.projection = saved;
}

// ---- MeltingIcon.

void MeltingIcon::Update(float dt) {
  InfoIcon::Update(dt);
  if (Shown) Phase += (Intensity * 3.0f + 1.0f) * dt;
  // Each new appearance starts its pulse from the same point.
  if (Alpha <= 0.0f) Phase = 0.0f;
}

void MeltingIcon::Draw(QuadBatcher& batcher) {
  if (Alpha <= 0.0f) return;
  // At Intensity 1, Phase 0 gives 1 - 0.5 x 0.75 = 0.625 of Alpha; the sine's peak gives 0.25 and
  // its trough 1. At Intensity 0 the alpha is steady.
  DrawPicture(batcher, (1.0f - (SinF(Phase) + 1.0f) * 0.5f * kMeltingLowest * Intensity) * Alpha);
}

}  // namespace Game
