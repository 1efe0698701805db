// The tween curves: every curve's keys, the empty slots, reading before start-up, and the
// evaluations the readers rely on.

#include "game/app/tween_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/curves.h"
#include "runtime/error.h"

namespace {

using namespace TweenCurves;

// Compares the game's curves with a table of keys written out by hand, then checks values between
// those keys. InitTweenCurves fills the shared curve slots, and TweenCurve gives the slot for an
// Id. The fixture empties the slots around each test, so a test that wants filled curves has to
// call InitTweenCurves itself.
constexpr int32_t kIn = kEaseSineIn, kInOut = kEaseSineInOut, kDefault = kEaseDefault;

// A key's kind eases the stretch that ends at this key, not the one that starts there: in
// GrowScale the kInOut at 0.3 shapes 0 to 0.3. A row without a kind expects kEaseDefault to be
// stored, which leaves the choice to the curve's defaultKind.
struct ExpectedKey {
  float time;
  float value;
  int32_t kind = kDefault;
};

struct CurveCase {
  const char* name;
  Id curve;
  std::vector<ExpectedKey> keys;
};

// (time, value[, kind]), as the readers were written against.
const CurveCase kCurves[] = {
    {"ShopOpenScale", ShopOpenScale, {{0, 0}, {1, 1}}},
    {"ShopCloseScale", ShopCloseScale, {{0, 0}, {1, 1}}},
    {"DialogOpenScale", DialogOpenScale, {{0, 0.75f}, {1, 1}}},
    {"DialogCloseScale", DialogCloseScale, {{0, 1.25f}, {1, 1}}},
    {"PopUpScale", PopUpScale, {{0, 0.75f}, {0.5f, 1.025f}, {0.75f, 0.99f}, {1, 1}}},
    {"IconPopScaleA", IconPopScaleA, {{0, 0.25f}, {0.4f, 1.25f}, {0.7f, 0.9f}, {1, 1}}},
    {"IconPopScaleB", IconPopScaleB, {{0, 0.25f}, {0.3f, 0.9f}, {0.6f, 1.25f}, {1, 1}}},
    {"FloatTextScaleA", FloatTextScaleA, {{0, 0.5f}, {1, 1}}},
    {"FloatTextScaleB", FloatTextScaleB, {{0, 1.1f}, {1, 1}}},
    {"BuildingPulse", BuildingPulse, {{0, 1}, {0.075f, 1.05f}, {0.125f, 1}}},
    {"BuildingOverlayFade", BuildingOverlayFade, {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.75f}, {1, 1}}},
    {"LightningFlash", LightningFlash, {{0, 0}, {0.1f, 1}, {0.5f, 0.25f}, {0.65f, 0.4f}, {1, 0}}},
    {"StarPopScale", StarPopScale, {{0, 0.25f}, {0.3f, 0.9f}, {0.6f, 1.5f}, {1, 1}}},
    {"StarPopAngle", StarPopAngle, {{0, 0.05f}, {1, 0}}},
    {"RoutePointFade", RoutePointFade, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1, 0}}},
    {"SwayAngle", SwayAngle, {{0, 0}, {0.3f, 0}, {0.6f, 0.05f}, {0.9f, -0.025f}, {1, 0}}},
    {"GrowScale", GrowScale, {{0, 0}, {0.3f, 1.25f, kInOut}, {0.7f, 0.9f}, {1, 1, kInOut}}},
    {"ShakeSmall", ShakeSmall, {{0, 0}, {0.1f, 0.5f}, {0.2f, -0.5f}, {0.3f, 0.25f}, {0.4f, -0.25f}, {0.5f, 0}}},
    {"ShakeLarge", ShakeLarge, {{0, 0}, {0.1f, 1}, {0.2f, -1}, {0.3f, 0.5f}, {0.4f, -0.5f}, {0.5f, 0}}},
    {"TreeEaseIn", TreeEaseIn, {{0, 0}, {1, 1, kIn}}},
    {"TreeFadeOut", TreeFadeOut, {{0.75f, 1}, {1, 0, kInOut}}},
    {"WaveBob", WaveBob, {{0, 0}, {0.5f, 1}, {1, 0}}},
    {"WaveRamp", WaveRamp, {{0, 0}, {1, 1}}},
    {"WaveGrow", WaveGrow, {{0, 0.5f}, {1, 1.25f}}},
};

// The slots are global and outlive a test, so they are cleared both before and after; otherwise
// the outcome would depend on which test ran earlier.
class TweenCurvesTest : public testing::Test {
 protected:
  // Every slot empty again, as before the game's start-up.
  void SetUp() override { EmptyAll(); }
  void TearDown() override { EmptyAll(); }
  // Goes over all kTweenCurveCount slots, not just the kCount that the game fills, since the tests
  // also look at the slots behind them.
  static void EmptyAll() {
    for (int32_t i = 0; i < kTweenCurveCount; ++i) TweenCurve(i).Clear();
  }
};

TEST_F(TweenCurvesTest, EveryCurveHoldsItsKeysInTimeOrderWithTheDefaultKindTwo) {
  // A curve added to the game without a row in the table stops the test here.
  ASSERT_EQ(std::size(kCurves), static_cast<size_t>(kCount));
  InitTweenCurves();
  for (const CurveCase& c : kCurves) {
    const KeyframeCurve& curve = TweenCurve(c.curve);
    EXPECT_EQ(curve.defaultKind, kEaseSineOut) << c.name;
    // Has to stop the test on a mismatch, because the loop below runs to the curve's count and
    // would read past the end of the expected keys if the curve had more.
    ASSERT_EQ(curve.keys.Count(), static_cast<int32_t>(c.keys.size())) << c.name;
    for (int32_t i = 0; i < curve.keys.Count(); ++i) {
      const ExpectedKey& want = c.keys[static_cast<size_t>(i)];
      EXPECT_EQ(curve.keys[i].time, want.time) << c.name << " key " << i;
      EXPECT_EQ(curve.keys[i].value, want.value) << c.name << " key " << i;
      EXPECT_EQ(curve.keys[i].kind, want.kind) << c.name << " key " << i;
      // Exact on purpose: at a key's own time the curve returns the key's value without any
      // rounding from the easing, so PopUpScale at 0.5 is 1.025f itself.
      EXPECT_EQ(curve.Evaluate(want.time), want.value) << c.name << " at " << want.time;
    }
  }
  for (int32_t i = kCount; i < kTweenCurveCount; ++i) EXPECT_EQ(TweenCurve(i).keys.Count(), 0) << "slot " << i;

  // Filling has to replace the keys: if it appended them, PopUpScale would hold eight instead of
  // four.
  InitTweenCurves();  // a second fill leaves the same keys
  EXPECT_EQ(TweenCurve(PopUpScale).keys.Count(), 4);
}

TEST_F(TweenCurvesTest, ReadingBeforeStartUpThrows) {
  EXPECT_THROW(TweenCurve(DialogOpenScale).Evaluate(0.5f), GameError);
  InitTweenCurves();
  EXPECT_NO_THROW(TweenCurve(DialogOpenScale).Evaluate(0.5f));
  EXPECT_THROW(TweenCurve(kCount).Evaluate(0.5f), GameError) << "the slots past the game's curves stay empty";
}

TEST_F(TweenCurvesTest, ValuesBetweenTheKeys) {
  InitTweenCurves();
  // The sine eases run over a quarter turn, so halfway through an ease-out the progress is sin(pi
  // / 4), about 0.7071.
  const double halfPi = 1.5707963267948966;
  struct Case {
    Id curve;
    float time;
    double expected;
  };
  // GrowScale at 0.075 is a quarter of the way from 0 to 0.3; ease-in-out gives (1 - 0.7071) / 2 =
  // 0.1464 there, times 1.25 is 0.183. Before the first key and after the last one the curve holds
  // that key's value, as TreeFadeOut at 0.4 and BuildingPulse at 0.2 show.
  const Case cases[] = {
      {ShopOpenScale, 0.5f, std::sin(0.5 * halfPi)},                   // sine ease-out, 0.7071
      {ShopOpenScale, 1.0f, 1.0},
      {DialogCloseScale, 0.5f, 1.25 - 0.25 * std::sin(0.5 * halfPi)},  // shrinks back to 1
      {BuildingPulse, 0.125f, 1.0},                                    // from 0.125 s on the last key
      {BuildingPulse, 0.2f, 1.0},
      {TreeFadeOut, 0.0f, 1.0},                                        // 1 up to 0.75
      {TreeFadeOut, 0.4f, 1.0},
      {TreeFadeOut, 0.75f, 1.0},
      {TreeFadeOut, 0.875f, 0.5},                                      // sine ease-in-out midway
      {GrowScale, 0.075f, 1.25 * (1.0 - std::sin(0.5 * halfPi)) / 2},  // 0..0.3 by the key at 0.3: in-out
      {GrowScale, 0.15f, 1.25 * 0.5},
      {GrowScale, 0.5f, 1.25 - 0.35 * std::sin(0.5 * halfPi)},         // 0.3..0.7: the default ease-out
      {TreeEaseIn, 0.5f, 1.0 - std::sin(0.5 * halfPi)},                // sine ease-in
      {RoutePointFade, 0.5f, 1.0},
  };
  for (const Case& c : cases) {
    // The curves work in float and the expected values are doubles, hence the tolerance. The name
    // is looked up by Id, so the rows of kCurves have to stay in the order of the Ids for a
    // failure to name the right curve.
    EXPECT_NEAR(TweenCurve(c.curve).Evaluate(c.time), c.expected, 1e-5) << kCurves[c.curve].name << " at " << c.time;
  }
}

}  // namespace
