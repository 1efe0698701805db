#include "game/objects/boat_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/app/tween_curves.h"
#include "game/objects/work_order.h"
#include "presentation/sprite_animation.h"
#include "runtime/color.h"
#include "runtime/curves.h"
#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr float kSpread = 30.0f;     // pixels a wave slides out over its cycle
constexpr float kRightStart = 15.0f;  // the right pair starts this far right of its origin
constexpr float kLeftStart = 7.0f;    // the left pair's start
constexpr float kTurn = 0.25f;        // radians each side turns out from the heading

float Phase(TweenCurves::Id curve, float p) { return TweenCurve(curve).Evaluate(std::fmod(p, 1.0f)); }

}  // namespace

BoatWave::BoatWave(float startTime) {
  picture = Animation::MakeFromCString(kPicture);
  waveTime = startTime;
  x = y = 0.0f;
  width = height = 50.0f;
  heading = 0.0f;
  alpha = 0.0f;
  moving = 0;
}

Handle<BoatWave> BoatWave::CreateOrNone() {
  try {
    return Create();
  } catch (const GameError& error) {
    kqLogError("objects", "the boat's wave is left out: %s", error.what());
    return {};
  }
}

void BoatWave::Update(float dt) {
  alpha = std::clamp(alpha + (moving ? dt : -dt) * kFade, 0.0f, 1.0f);
  if (moving || alpha != 0.0f) {
    waveTime += dt * kTimeRate;
  } else {
    waveTime = 0.0f;
  }
}

void BoatWave::Draw(QuadBatcher& batcher) {
  const SpriteAnimation* sprite = picture ? picture->spriteAnimation.Get() : nullptr;
  if (waveTime < 0.0f || !sprite) return;
  picture->ComputeFrame();
  const float t = waveTime;
  const float alphas[2] = {Phase(TweenCurves::WaveBob, t) * alpha, Phase(TweenCurves::WaveBob, t + 0.5f) * alpha * 0.5f};
  const bool turned = heading > std::numbers::pi_v<float>;
  const float along = turned ? kShift : 0.0f, across = turned ? -kShift : 0.0f;
  // The frame where Draw would put it, as a box about its centre.
  const float boxW = sprite->boxWidth, boxH = sprite->boxHeight;
  const Point centre{x + sprite->boxLeft + boxW * 0.5f, y + sprite->boxTop + boxH * 0.5f};
  for (int32_t side = 0; side < 2; ++side) {
    const bool right = side == 0;
    const Point origin{x + (right ? 0.75f : 0.25f) * width, y};
    const float theta = heading + (right ? -kTurn : kTurn);
    const float c = std::cos(theta), s = std::sin(theta);
    for (int32_t wave = 0; wave < 2; ++wave) {
      const float p = t + 0.5f * static_cast<float>(wave);
      const float ramp = Phase(TweenCurves::WaveRamp, p);
      const float g = Phase(TweenCurves::WaveGrow, p);
      const float a = right ? ramp * kSpread + kRightStart + along : kLeftStart - ramp * kSpread;
      const float b = (ramp - 1.0f) * kSpread + (right ? across : 0.0f);
      // About the origin: scaled, moved, turned (the batcher's turn: x c - y s, x s + y c).
      const float mx = g * (centre.x - origin.x) + a, my = g * (centre.y - origin.y) + b;
      const Point at{origin.x + mx * c - my * s, origin.y + mx * s + my * c};
      picture->flipX = right ? 0 : 1;
      picture->DrawRotated(batcher, at.x - g * boxW * 0.5f, at.y - g * boxH * 0.5f, g * boxW, g * boxH, theta,
                           {0.5f, 0.5f}, Color{255, 255, 255, FractionAlpha(alphas[wave])});
    }
  }
  picture->flipX = 0;
}

}  // namespace Game
