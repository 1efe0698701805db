/*
 * Shows a crest that swells, rolls and fades, with everything about it worked out from one clock,
 * the elapsed time of waveImage. Update only moves the clocks on; CrestTime folds that time into
 * the current cycle, and Draw derives place, size and opacity from the result without storing
 * anything. ApplyPlacement supplies the resting box from which each crest starts.
 */
#include "game/objects/wave.h"

#include <cmath>
#include <numbers>

#include "game/app/object_factory.h"
#include "game/objects/work_order.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"
#include "runtime/random.h"

namespace Game {

KQ_OBJECT_CLASS(WaveEditor, Wave);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kClockStartMax = 10.0f;
constexpr float kSpeedMin = 1.4f, kSpeedMax = 1.6f;
constexpr float kClockDivisor = 2.0f;  // e runs at half the clock
constexpr float kSmallest = 0.75f;     // the crest's scale at its start
constexpr float kFadeInEnd = 2.0f;     // e at full opacity
constexpr float kFoamEnd = 1.5f;       // e until which the foam shows whole

// The sine ease from 0 to 1 over f in 0..1.
float Ease(float f) { return (std::sin(f * kPi - kPi / 2.0f) + 1.0f) / 2.0f; }

}  // namespace

Wave::Wave(GameObjectEditor* record) { Init(record); }

void Wave::Init(GameObjectEditor* record) {
  waveImage = Animation::MakeFromCString(kWavePicture);
  crestImage = Animation::MakeFromCString(kCrestPicture);
  if (record) {
    x = static_cast<float>(record->X);
    y = static_cast<float>(record->Y);
  }
  // Only this clock gets a random start, as it is the one CrestTime reads; it keeps waves placed
  // together out of step.
  waveImage->elapsedTime = RandomFloat(0.0f, kClockStartMax);
  speed = RandomFloat(kSpeedMin, kSpeedMax);
}

// A picture 100 wide at Size 0.5 gives a width of 50 and an x of X + 25, which keeps the centre in
// place. Without a placement or a sprite the box stays as it was.
void Wave::ApplyPlacement() {
  const SpriteAnimation* sprite = waveImage ? waveImage->spriteAnimation.Get() : nullptr;
  if (!placement || !sprite) return;
  const float w = sprite->boxWidth, h = sprite->boxHeight, s = placement->Size;
  width = w * s;
  height = h * s;
  x = static_cast<float>(placement->X) + (w - width) / 2.0f;
  y = static_cast<float>(placement->Y) + (h - height) / 2.0f;
}

void Wave::Update(float dt) {
  waveImage->Update(speed * dt);
  crestImage->Update(speed * dt);
}

// With a delay of 2 the cycle is 5: a clock of 14 gives e = 2 and a crest, a clock of 18 gives e =
// 4 and calm.
float Wave::CrestTime() const {
  const float cycle = (placement ? placement->delay : 2.0f) + kCrestSeconds;
  // Written as a negation so that a cycle that is not a number is caught too, before fmod divides
  // by it.
  if (!(cycle > 0.0f)) return -1.0f;
  const float e = std::fmod(waveImage->elapsedTime / kClockDivisor, cycle);
  return e >= 0.0f && e <= kCrestSeconds ? e : -1.0f;
}

void Wave::Draw(QuadBatcher& batcher) {
  const float e = CrestTime();
  if (e < 0.0f) return;
  const float r = placement ? placement->Rotation : 0.0f;
  const float o = e / kCrestSeconds;
  const float t = std::sin(o * kPi / 2.0f);
  float a = 1.0f;
  // At e = 2 exactly neither branch runs and a stays 1, where both curves meet. The fade-out has
  // no divisor because it spans exactly 1 of e; moving either end of it would call for one.
  if (e < kFadeInEnd) a = Ease(e / kFadeInEnd);
  if (e > kFadeInEnd) a = 1.0f - Ease(e - kFadeInEnd);
  const float k = kSmallest + (1.0f - kSmallest) * Ease(o);
  // Up to e = 1.5 b is 1, so crestImage gets alpha 0 below. At e = 2.25 b is 0.5 and crestImage is
  // drawn at half of a.
  const float b = e <= kFoamEnd ? 1.0f : 1.0f - Ease((e - kFoamEnd) / (kCrestSeconds - kFoamEnd));
  // The box rolled forward, then scaled about its centre.
  const float cx = x + width / 2.0f + kRoll * t * std::sin(r);
  // A rotation of 0 moves the crest towards smaller y, up the screen.
  const float cy = y + height / 2.0f - kRoll * t * std::cos(r);
  const float w = width * k, h = height * k;
  const Point pivot{0.5f, 0.5f};
  crestImage->DrawRotated(batcher, cx - w / 2.0f, cy - h / 2.0f, w, h, r, pivot,
                          {255, 255, 255, FractionAlpha((1.0f - b) * a)});
  waveImage->DrawRotated(batcher, cx - w / 2.0f, cy - h / 2.0f, w, h, r, pivot, {255, 255, 255, FractionAlpha(a)});
}

void Wave::DrawBounds(QuadBatcher& batcher, Color colour, float thickness) {
  // Outlines the resting box, without the crest's current roll and scale.
  batcher.DrawRotatedRectOutline({x, y, width, height}, {0.5f, 0.5f}, colour, thickness,
                                 placement ? placement->Rotation : 0.0f);
}

}  // namespace Game
