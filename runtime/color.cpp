/*
 * Blends colours one channel at a time. The public interpolations reach the blend directly for the
 * linear form, or through an easing step that first turns the fraction into a weight. An animated
 * colour picks among them by its kind.
 */
#include "runtime/color.h"

#include "runtime/curves.h"
#include "runtime/geometry.h"

namespace {

uint8_t Channel(uint8_t start, uint8_t target, float w) {
  // The bytes promote to int before the subtraction, so a falling channel works: 200 to 100 at
  // 0.25 gives 175.
  const float v = static_cast<float>(start) + static_cast<float>(target - start) * w;
  return static_cast<uint8_t>(TruncToInt32(v));
}

Color Blend(Color s, Color t, float w) {
  return Color{Channel(s.r, t.r, w), Channel(s.g, t.g, w), Channel(s.b, t.b, w), Channel(s.a, t.a, w)};
}

Color Eased(Color start, Color target, float t, int32_t kind) {
  // Skipping the blend keeps the ends exact, since a weight slightly under 1 would truncate below
  // a brighter target.
  if (t == 0.0f) return start;
  if (t == 1.0f) return target;
  return Blend(start, target, EaseWeight(kind, t));
}

}  // namespace

Color Color::Lerp(Color start, Color target, float t) { return Blend(start, target, t); }
Color Color::LerpSineOut(Color start, Color target, float t) { return Eased(start, target, t, kEaseSineOut); }
Color Color::LerpSineIn(Color start, Color target, float t) { return Eased(start, target, t, kEaseSineIn); }
Color Color::LerpSineInOut(Color start, Color target, float t) { return Eased(start, target, t, kEaseSineInOut); }

Color Color::ScaleAlpha(Color color, float factor) {
  const uint32_t scale = static_cast<uint8_t>(TruncToInt32(factor * 255.0f));
  // A factor of 0.5 on alpha 200 gives 127 * 200 / 255 = 99.
  color.a = static_cast<uint8_t>(scale * color.a / 255u);
  return color;
}

Color AnimatedColor::Current() const {
  if (duration == 0.0f) return target;
  switch (kind) {
    case kEaseLinear:
      return Color::Lerp(start, target, progress);
    case kEaseSineIn:
      return Color::LerpSineIn(start, target, progress);
    case kEaseSineInOut:
      return Color::LerpSineInOut(start, target, progress);
    default:
      return Color::LerpSineOut(start, target, progress);
  }
}
