#pragma once
// Colours: four 8-bit channels in the order red, green, blue, alpha (handed to the device as
// ARGB), their interpolations, and the eased colour of animated widgets and objects.

#include <cstdint>

struct Color {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  friend bool operator==(const Color&, const Color&) = default;
  uint32_t ToArgb() const {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
  }

  // Channel by channel start + (target - start) w, truncated towards zero to a byte, with w the
  // linear, sine ease-out, sine ease-in or sine ease-in-out weight of t. The eased forms give
  // exactly start at t = 0 and target at t = 1.
  static Color Lerp(Color start, Color target, float t);
  static Color LerpSineOut(Color start, Color target, float t);
  static Color LerpSineIn(Color start, Color target, float t);
  static Color LerpSineInOut(Color start, Color target, float t);
  // r, g, b unchanged; alpha' = a x alpha / 255 with a = factor x 255 truncated, modulo 256.
  static Color ScaleAlpha(Color color, float factor);
};

// A colour easing from start to target as progress runs from 0 to 1 over duration seconds.
struct AnimatedColor {
  Color target{};
  Color start{};
  float progress = 0.0f;
  float duration = 0.0f;
  int32_t kind = 0;  // 1 linear, 3 sine ease-in, 4 sine ease-in-out, any other sine ease-out

  // The target when the duration is 0, else start to target by the progress.
  Color Current() const;
};
