/*
 * Wraps the plain button's drawing in a temporary scale and turn. Update moves Progress; Draw
 * reads both curves at it, changes the batcher's projection, lets Button::Draw work in its usual
 * coordinates and then puts the projection back for whatever is drawn next.
 */
#include "game/gui/animated_button.h"

#include <algorithm>

#include "presentation/quad_batcher.h"
#include "runtime/geometry.h"

namespace Game {

AnimatedButton::AnimatedButton(const String& folder) : Button(folder, 0, 0) {
  ScaleCurve.AddKey(0.0f, 0.0f);
  ScaleCurve.AddKey(1.1f, 0.75f);
  ScaleCurve.AddKey(1.0f, 1.0f);
  AngleCurve.AddKey(-0.1f, 0.0f);
  AngleCurve.AddKey(0.0f, 1.0f);
  Appearing = 0;
  Delay = DelayCap = Progress = 0.0f;
}

void AnimatedButton::Update(float dt) {
  Button::Update(dt);
  // The step that uses up the delay returns too: with Delay 0.1 and dt 0.02 it goes to 0.04, then
  // 0, and Progress first moves on the third step.
  if (Delay != 0.0f) {
    Delay = std::max(0.0f, std::min(Delay - kRate * dt, DelayCap));
    return;
  }
  Progress = std::clamp(Progress + (Appearing ? kRate : -kRate) * dt, 0.0f, 1.0f);
}

void AnimatedButton::Draw(QuadBatcher& batcher) {
  if (Progress == 0.0f) return;
  const float scale = ScaleCurve.Evaluate(Progress);
  const float angle = AngleCurve.Evaluate(Progress);
  const Point centre{x + width / 2.0f, y + height / 2.0f};
  Matrix3 turned;
  Matrix3::Scaling(scale).Multiply(Matrix3::Rotation(angle), turned);
  const Matrix3 saved = batcher.projection;
  Matrix3::AboutPoint(turned, centre).Multiply(saved, batcher.projection);  // T(-c) x sR x T(c) x M
  Button::Draw(batcher);
  batcher.projection = saved;
}

}  // namespace Game
