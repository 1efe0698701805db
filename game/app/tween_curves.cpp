#include "game/app/tween_curves.h"

#include "runtime/curves.h"

void InitTweenCurves() {
  for (int32_t i = 0; i < kTweenCurveCount; ++i) TweenCurve(i).Clear();
}
