#pragma once
// Keyframe curves, easing and eased values.
//
// A KeyframeCurve moves a value (a scale, an alpha, an offset) along keys of {value, time, kind};
// a key's kind says how the segment that ends at it is eased, -1 meaning the curve's default.
// Keys are kept in time order: AddKey appends and re-sorts. Reading a curve without keys throws
// GameError. The sines are computed in double precision from float arguments and rounded to float.
//
// The game's 36 global tween curves (TweenCurve) start without keys, with default kind 2; the
// game's start-up fills them, and reading one before that throws.
//
// An AnimatedValue is a float easing from a start to a target as its progress runs from 0 to 1
// over its duration: the stock counters, goal lines, text offsets and alphas of the widgets.
//
//   AnimatedValue alpha{1.0f, 1.0f, 1.0f, 0.5f, kEaseSineOut};
//   alpha.AnimateTo(0.0f);        // from the value shown now
//   alpha.Advance(dt);            // each step
//   colour.a = ... alpha.Current() ...

#include <cstdint>

#include "runtime/array.h"

enum EasingKind : int32_t {
  kEaseDefault = -1,   // a key's kind: use the curve's default
  kEaseLinear = 1,     // w = t (so is every value other than 2, 3, 4)
  kEaseSineOut = 2,    // w = sin(t pi/2)
  kEaseSineIn = 3,     // w = 1 - sin((1 - t) pi/2)
  kEaseSineInOut = 4,  // w = (sin(t pi - pi/2) + 1) / 2
};

// The weight of an easing kind at fraction t (no exact-end shortcuts).
float EaseWeight(int32_t kind, float t);
// The kind-4 weight, exactly 0 at t = 0 and 1 at t = 1.
float EaseSineInOut(float t);
// a to b at fraction t by an easing kind (2, 3, 4 or linear for any other); the sine kinds give
// exactly a at t = 0 and b at t = 1.
float EaseBetween(int32_t kind, float a, float b, float t);

struct KeyframeKey {
  float value = 0.0f;
  float time = 0.0f;
  int32_t kind = kEaseDefault;
};

struct CurveSegment {
  KeyframeKey from;
  KeyframeKey to;
  float t = 0.0f;  // fraction of the way from `from` to `to`
  int32_t kind = kEaseLinear;
};

class KeyframeCurve {
 public:
  constexpr KeyframeCurve() = default;
  explicit constexpr KeyframeCurve(int32_t defaultEasing) : defaultKind(defaultEasing) {}

  // The value at `time`: the first key's before it, the last key's after it.
  float Evaluate(float time) const;
  CurveSegment FindSegment(float time) const;
  // Sorts keys first..last (inclusive) by time, ascending; equal times may change order.
  void SortKeys(int32_t first, int32_t last);
  // Appends a key and sorts all keys by time.
  void AddKey(float value, float time, int32_t kind = kEaseDefault);
  // Frees the key storage.
  void Clear() { keys.Clear(); }

  // a + (b - a) w with the kind-2 / kind-4 weight; exactly a at t = 0 and b at t = 1.
  static float LerpSineOut(float a, float b, float t);
  static float LerpSineInOut(float a, float b, float t);

  Array<KeyframeKey> keys;
  int32_t defaultKind = kEaseSineOut;
};

// A float easing from start to target (see the header comment).
struct AnimatedValue {
  float target = 0.0f;
  float start = 0.0f;
  float progress = 0.0f;  // 0..1
  float duration = 0.0f;  // seconds; 0: the value is the target at once
  int32_t easing = kEaseSineOut;

  // The target when the duration is 0; else start to target at the progress by the easing (1
  // linear, 3 sine ease-in, 4 sine ease-in-out, any other sine ease-out).
  float Current() const;
  // A new animation towards v from the current value: start = Current(), target = v, progress 0.
  void AnimateTo(float v);
  // progress += dt / duration, at most 1; 1 at once when the duration is 0.
  void Advance(float dt);
};

inline constexpr int32_t kTweenCurveCount = 36;
// One of the 36 global tween curves; GameError outside 0..35.
KeyframeCurve& TweenCurve(int32_t index);
