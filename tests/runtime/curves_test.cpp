/*
 * Pins the numbers that eased interpolation gives for keyed curves, colours and single animated
 * floats. Progress 0.5 separates the easings: sine out gives sin(45°) = 0.7071 of the way, sine in
 * 0.2929, while linear and sine in-out both give 0.5. Sine-eased curves and values must hit their
 * ends exactly, so those checks compare with equality instead of a tolerance.
 */
#include "runtime/curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/color.h"
#include "runtime/error.h"

namespace {

// AddKey takes the value first and the time second. The kind stored on the second key governs the
// stretch leading up to it, and kEaseDefault there hands the choice to the curve's own default.
KeyframeCurve ZeroToOne(int32_t defaultKind, int32_t secondKind = kEaseDefault) {
  KeyframeCurve curve(defaultKind);
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(1.0f, 1.0f, secondKind);
  return curve;
}

TEST(KeyframeCurve, EasingKindsAtTheMiddle) {
  struct Case {
    int32_t defaultKind;
    int32_t secondKind;
    float expected;
  };
  // In the last three rows the key's kind overrides a sine-out default. Kind 0 must give 0.5, not
  // 0.7071, so an unknown kind does not fall back to the curve's default.
  const Case cases[] = {
      {kEaseSineOut, kEaseDefault, 0.70710677f}, {kEaseLinear, kEaseDefault, 0.5f},
      {kEaseSineOut, kEaseSineIn, 0.29289323f},  {kEaseSineOut, kEaseSineInOut, 0.5f},
      {kEaseSineOut, 0, 0.5f},  // any other kind is linear
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ZeroToOne(c.defaultKind, c.secondKind).Evaluate(0.5f), c.expected, 1e-6f)
        << c.defaultKind << "/" << c.secondKind;
  }
}

TEST(KeyframeCurve, OutsideAndAtTheKeys) {
  KeyframeCurve curve;
  curve.AddKey(2.0f, 1.0f);
  curve.AddKey(4.0f, 2.0f);
  // Times before the first key hold its value and times after the last key hold the last one;
  // nothing is extrapolated.
  EXPECT_EQ(curve.Evaluate(0.0f), 2.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 2.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 4.0f);
  EXPECT_EQ(curve.Evaluate(9.0f), 4.0f);

  curve.AddKey(7.0f, 2.0f);  // a second key at the same time, later in the array
  // Times are now 1, 2, 2. The search must settle on the last key at time 2 with t = 0, so no
  // division by the zero-length stretch takes place.
  const CurveSegment segment = curve.FindSegment(2.0f);
  EXPECT_EQ(segment.t, 0.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), curve.keys[2].value);
}

TEST(KeyframeCurve, KeysAreSortedByTimeAfterEachInsertion) {
  KeyframeCurve curve;
  for (float time : {0.7f, 0.1f, 1.0f, 0.4f, 0.0f, 0.55f}) curve.AddKey(time * 10, time);
  for (int32_t i = 1; i < curve.keys.Count(); ++i) EXPECT_LE(curve.keys[i - 1].time, curve.keys[i].time);
  EXPECT_EQ(curve.keys[0].value, 0.0f);
  EXPECT_EQ(curve.keys[5].value, 10.0f);
}

TEST(KeyframeCurve, ReadingWithoutKeysThrows) {
  EXPECT_THROW(KeyframeCurve().Evaluate(0.0f), GameError);
  EXPECT_THROW(TweenCurve(0).Evaluate(0.5f), GameError);  // not filled by the game yet
  // Index 35 is still accepted and 36 is the first one refused.
  EXPECT_EQ(TweenCurve(35).defaultKind, kEaseSineOut);
  EXPECT_THROW(TweenCurve(36), GameError);
}

TEST(KeyframeCurve, EasingEndsAreExact) {
  EXPECT_EQ(EaseSineInOut(0.0f), 0.0f);
  EXPECT_EQ(EaseSineInOut(1.0f), 1.0f);
  EXPECT_EQ(KeyframeCurve::LerpSineOut(3.0f, 5.0f, 1.0f), 5.0f);
  EXPECT_EQ(KeyframeCurve::LerpSineInOut(3.0f, 5.0f, 0.0f), 3.0f);
}

TEST(Color, EasedInterpolations) {
  const Color black{0, 0, 0, 0};
  const Color white{255, 255, 255, 255};
  // Channels are truncated, not rounded: 255 x 0.29289 = 74.7 gives 74, and 127.5 gives 127.
  EXPECT_EQ(Color::LerpSineIn(black, white, 0.5f), (Color{74, 74, 74, 74}));
  EXPECT_LE(Color::LerpSineIn(black, white, 0.01f).r, 1);
  EXPECT_GE(Color::LerpSineIn(black, white, 0.99f).r, 250);
  EXPECT_EQ(Color::LerpSineOut(black, white, 0.5f).r, 180);  // 255 x 0.7071
  EXPECT_EQ(Color::LerpSineInOut(black, white, 0.5f).r, 127);
  // The falling channel, 255 to 0, also gives 127, so the whole result is truncated. Truncating
  // just the difference would give 255 - 127 = 128.
  EXPECT_EQ(Color::Lerp(Color{200, 0, 100, 255}, Color{100, 255, 100, 0}, 0.5f), (Color{150, 127, 100, 127}));
  EXPECT_EQ(Color::LerpSineOut(white, black, 1.0f), black);
  EXPECT_EQ((Color{1, 2, 3, 4}).ToArgb(), 0x04010203u);
}

TEST(Color, ScaleAlpha) {
  // The factor becomes a byte before it multiplies: 0.5 x 255 = 127.5 is cut to 127, and 200 x 127
  // / 255 = 99.6 is cut to 99.
  EXPECT_EQ(Color::ScaleAlpha(Color{10, 20, 30, 200}, 0.5f), (Color{10, 20, 30, 99}));  // 200 x 127 / 255
  EXPECT_EQ(Color::ScaleAlpha(Color{0, 0, 0, 255}, 1.0f).a, 255);
  EXPECT_EQ(Color::ScaleAlpha(Color{0, 0, 0, 255}, 1.5f).a, 126);  // 382 modulo 256
  EXPECT_EQ(Color::ScaleAlpha(Color{0, 0, 0, 255}, 1e20f).a, 0);   // out of range: no undefined behaviour
}

TEST(Color, AnimatedColorPicksItsEasing) {
  // The target comes before the start in the initialiser: this runs from transparent black to
  // white.
  AnimatedColor c{Color{255, 255, 255, 255}, Color{0, 0, 0, 0}, 0.5f, 1.0f, kEaseLinear};
  EXPECT_EQ(c.Current().r, 127);
  c.kind = kEaseSineIn;
  EXPECT_EQ(c.Current().r, 74);
  c.kind = kEaseSineInOut;
  EXPECT_EQ(c.Current().r, 127);
  // An unknown kind eases out here, giving 180, whereas a KeyframeCurve treats one as linear.
  c.kind = 7;
  EXPECT_EQ(c.Current().r, 180);
  // Progress is still 0.5, yet a zero duration shows the target at once.
  c.duration = 0.0f;
  EXPECT_EQ(c.Current(), c.target);
}

TEST(AnimatedValue, EasingsAtTheMiddleFollowTheirFormulas) {
  const double pi = 3.14159265358979;
  const float start = 2.0f, target = 10.0f;
  struct Case {
    int32_t easing;
    double expected;
  };
  // With start 2 and target 10 the rows come to 6, 7.657, 4.343, 6 and 7.657.
  const Case cases[] = {
      {kEaseLinear, start + (target - start) * 0.5},
      {kEaseSineOut, start + (target - start) * std::sin(0.5 * pi / 2)},
      {kEaseSineIn, target + (start - target) * std::sin((1 - 0.5) * pi / 2)},
      {kEaseSineInOut, start + (target - start) * (std::sin(0.5 * pi - pi / 2) + 1) / 2},
      {0, start + (target - start) * std::sin(0.5 * pi / 2)},  // any other kind eases out
  };
  for (const Case& c : cases) {
    const AnimatedValue v{target, start, 0.5f, 1.0f, c.easing};
    EXPECT_NEAR(v.Current(), c.expected, 1e-5) << "easing " << c.easing;
    for (const float p : {0.0f, 1.0f}) {
      const AnimatedValue end{target, start, p, 1.0f, c.easing};
      EXPECT_EQ(end.Current(), p == 0.0f ? start : target) << "easing " << c.easing << " at " << p;
    }
  }
  EXPECT_EQ((AnimatedValue{target, start, 0.5f, 0.0f, kEaseLinear}).Current(), target) << "duration 0";
}

TEST(AnimatedValue, AdvancesToOneAndRestartsFromWhatItShows) {
  AnimatedValue v{4.0f, 0.0f, 0.0f, 2.0f, kEaseLinear};
  v.Advance(0.5f);
  EXPECT_EQ(v.progress, 0.25f);
  EXPECT_EQ(v.Current(), 1.0f);
  // The new run starts from the shown value 1, not from the old start 0, so retargeting halfway
  // causes no jump.
  v.AnimateTo(-3.0f);
  EXPECT_EQ(v.start, 1.0f);
  EXPECT_EQ(v.target, -3.0f);
  EXPECT_EQ(v.progress, 0.0f);
  v.Advance(5.0f);
  EXPECT_EQ(v.progress, 1.0f) << "clamped";
  v.duration = 0.0f;
  v.progress = 0.0f;
  // Zero elapsed over zero duration would be 0/0, so this case must finish directly.
  v.Advance(0.0f);
  EXPECT_EQ(v.progress, 1.0f) << "at once without a duration";
}

}  // namespace
