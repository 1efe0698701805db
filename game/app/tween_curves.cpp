/*
 * Loads the fixed keyframes of the tween curves into the runtime's TweenCurve slots.
 * InitTweenCurves walks a local table whose rows pair a slot number with its keys, empties that
 * slot and adds the keys in the order written.
 */
#include "game/app/tween_curves.h"

#include <initializer_list>

#include "runtime/curves.h"

namespace {

struct Key {
  float time = 0.0f;
  float value = 0.0f;
  int32_t kind = kEaseDefault;
};

// The list refers to an array that lives as long as the table in InitTweenCurves, so a copy of a
// row must not outlive that call.
struct CurveKeys {
  TweenCurves::Id curve;
  std::initializer_list<Key> keys;
};

}  // namespace

void InitTweenCurves() {
  using namespace TweenCurves;
  // Keys as (time, value[, kind]).
  const CurveKeys table[] = {
      {ShopOpenScale, {{0, 0}, {1, 1}}},
      {ShopCloseScale, {{0, 0}, {1, 1}}},
      {DialogOpenScale, {{0, 0.75f}, {1, 1}}},
      {DialogCloseScale, {{0, 1.25f}, {1, 1}}},
      {PopUpScale, {{0, 0.75f}, {0.5f, 1.025f}, {0.75f, 0.99f}, {1, 1}}},
      {IconPopScaleA, {{0, 0.25f}, {0.4f, 1.25f}, {0.7f, 0.9f}, {1, 1}}},
      {IconPopScaleB, {{0, 0.25f}, {0.3f, 0.9f}, {0.6f, 1.25f}, {1, 1}}},
      {FloatTextScaleA, {{0, 0.5f}, {1, 1}}},
      {FloatTextScaleB, {{0, 1.1f}, {1, 1}}},
      {BuildingPulse, {{0, 1}, {0.075f, 1.05f}, {0.125f, 1}}},
      {BuildingOverlayFade, {{0, 0}, {0.25f, 0.125f}, {0.5f, 0.75f}, {1, 1}}},
      {LightningFlash, {{0, 0}, {0.1f, 1}, {0.5f, 0.25f}, {0.65f, 0.4f}, {1, 0}}},
      {StarPopScale, {{0, 0.25f}, {0.3f, 0.9f}, {0.6f, 1.5f}, {1, 1}}},
      {StarPopAngle, {{0, 0.05f}, {1, 0}}},
      {RoutePointFade, {{0, 0}, {0.1f, 1}, {0.9f, 1}, {1, 0}}},
      {SwayAngle, {{0, 0}, {0.3f, 0}, {0.6f, 0.05f}, {0.9f, -0.025f}, {1, 0}}},
      {GrowScale, {{0, 0}, {0.3f, 1.25f, kEaseSineInOut}, {0.7f, 0.9f}, {1, 1, kEaseSineInOut}}},
      {ShakeSmall, {{0, 0}, {0.1f, 0.5f}, {0.2f, -0.5f}, {0.3f, 0.25f}, {0.4f, -0.25f}, {0.5f, 0}}},
      {ShakeLarge, {{0, 0}, {0.1f, 1}, {0.2f, -1}, {0.3f, 0.5f}, {0.4f, -0.5f}, {0.5f, 0}}},
      {TreeEaseIn, {{0, 0}, {1, 1, kEaseSineIn}}},
      {TreeFadeOut, {{0.75f, 1}, {1, 0, kEaseSineInOut}}},
      {WaveBob, {{0, 0}, {0.5f, 1}, {1, 0}}},
      {WaveRamp, {{0, 0}, {1, 1}}},
      {WaveGrow, {{0, 0.5f}, {1, 1.25f}}},
  };
  // Compares counts, not ids: the rows may stand in any order, but each id needs its own row,
  // since a second one would empty what the first put there.
  static_assert(sizeof table / sizeof table[0] == kCount, "one row per curve");
  static_assert(kCount <= kTweenCurveCount);
  for (const CurveKeys& row : table) {
    KeyframeCurve& curve = TweenCurve(row.curve);
    curve.Clear();
    // AddKey takes the value before the time, the reverse of Key: {0.4f, 1.25f} of IconPopScaleA
    // goes in as value 1.25 at time 0.4.
    for (const Key& k : row.keys) curve.AddKey(k.value, k.time, k.kind);
  }
}
