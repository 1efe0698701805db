/*
 * Evaluates keyframe curves and eased values. Reading a curve finds the two keys around a time,
 * turns the time into a fraction between them and passes both values to the shared easing
 * function, which animated values use as well. Adding a key restores time order at once, because
 * the search relies on it. The global curves live in one array that an exit step resets.
 */
#include "runtime/curves.h"

#include "runtime/error.h"
#include "runtime/geometry.h"
#include "runtime/globals.h"

float EaseWeight(int32_t kind, float t) {
  switch (kind) {
    case kEaseSineOut:
      return SinF(t * kHalfPi);
    case kEaseSineIn:
      return 1.0f - SinF((1.0f - t) * kHalfPi);
    case kEaseSineInOut:
      return (SinF(t * kPi - kHalfPi) + 1.0f) / 2.0f;
    default:
      return t;
  }
}

float EaseSineInOut(float t) {
  if (t == 1.0f) return 1.0f;
  if (t == 0.0f) return 0.0f;
  return EaseWeight(kEaseSineInOut, t);
}

float KeyframeCurve::LerpSineOut(float a, float b, float t) {
  if (t == 1.0f) return b;
  if (t == 0.0f) return a;
  return a + (b - a) * EaseWeight(kEaseSineOut, t);
}

float KeyframeCurve::LerpSineInOut(float a, float b, float t) {
  if (t == 1.0f) return b;
  if (t == 0.0f) return a;
  return a + (b - a) * EaseWeight(kEaseSineInOut, t);
}

float EaseBetween(int32_t kind, float a, float b, float t) {
  switch (kind) {
    case kEaseSineOut:
      return KeyframeCurve::LerpSineOut(a, b, t);
    case kEaseSineIn:
      // Ease-in is ease-out run backwards: b + (a - b) sin((1 - t) pi/2) equals a + (b - a) times
      // the ease-in weight, and the exact ends are kept.
      return KeyframeCurve::LerpSineOut(b, a, 1.0f - t);
    case kEaseSineInOut:
      return KeyframeCurve::LerpSineInOut(a, b, t);
    default:
      return a + (b - a) * t;
  }
}

CurveSegment KeyframeCurve::FindSegment(float time) const {
  const int32_t count = keys.Count();
  if (count == 0) ThrowGameError("curve: read before any key was set");
  CurveSegment segment;
  // Written as a negation so that a NaN time also takes the first key.
  if (!(time > keys[0].time)) {
    segment.from = segment.to = keys[0];
  } else {
    // With keys at 0, 2 and 6, time 3 stops at i = 2, giving the segment from 2 to 6 and t = 0.25.
    int32_t i = 1;
    while (i < count && !(keys[i].time > time)) ++i;
    if (i == count) {
      segment.from = segment.to = keys[count - 1];
    } else {
      segment.from = keys[i - 1];
      segment.to = keys[i];
    }
  }
  const float span = segment.to.time - segment.from.time;
  // The span is 0 when one key serves as both ends, so the division is skipped.
  segment.t = span == 0.0f ? 0.0f : (time - segment.from.time) / span;
  segment.kind = segment.to.kind < 0 ? defaultKind : segment.to.kind;
  return segment;
}

float KeyframeCurve::Evaluate(float time) const {
  const CurveSegment s = FindSegment(time);
  return EaseBetween(s.kind, s.from.value, s.to.value, s.t);
}

void KeyframeCurve::SortKeys(int32_t first, int32_t last) {
  if (first < 0 || last >= keys.Count()) return;
  while (first < last) {
    // The pivot time is copied because the swaps below may move its key.
    const float pivot = keys[first + (last - first) / 2].time;
    int32_t i = first;
    int32_t j = last;
    while (j >= i) {
      while (i < last && keys[i].time < pivot) ++i;
      while (j > first && keys[j].time > pivot) --j;
      if (j < i) break;
      if (i != j) std::swap(keys[i], keys[j]);
      --j;
      ++i;
    }
    if (first < j) SortKeys(first, j);
    first = i;  // the right part by the loop
  }
}

void KeyframeCurve::AddKey(float value, float time, int32_t kind) {
  keys.Append(KeyframeKey{value, time, kind});
  SortKeys(0, keys.Count() - 1);
}

float AnimatedValue::Current() const {
  if (duration == 0.0f) return target;
  // Unlike a curve's key, an unknown kind here eases out like kind 2.
  const bool known = easing == kEaseLinear || easing == kEaseSineIn || easing == kEaseSineInOut;
  return EaseBetween(known ? easing : kEaseSineOut, start, target, progress);
}

void AnimatedValue::AnimateTo(float v) {
  // Current() must be read before target and progress change, or the shown value would jump.
  start = Current();
  target = v;
  progress = 0.0f;
}

void AnimatedValue::Advance(float dt) {
  progress = duration == 0.0f ? 1.0f : progress + dt / duration;
  if (progress > 1.0f) progress = 1.0f;
}

namespace {

constinit Global<KeyframeCurve> g_tweenCurves[kTweenCurveCount];

}  // namespace

KQ_EXIT_STEP(tween_curves) {
  // The destructor of Global does nothing, so this reset is what releases the keys.
  for (Global<KeyframeCurve>& curve : g_tweenCurves) curve.Reset();
}

KeyframeCurve& TweenCurve(int32_t index) {
  if (index < 0 || index >= kTweenCurveCount) ThrowGameError("curves: no tween curve %d", index);
  return *g_tweenCurves[index];
}
