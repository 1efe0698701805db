#pragma once
// Colour helpers of the render layer.

#include "runtime/color.h"

// Channel by channel (a x b) / 255, truncated: white leaves a colour as it is, and a tint with
// alpha 128 turns alpha 255 into 128 and alpha 1 into 0.
inline Color ModulateColor(Color a, Color b) {
  return Color{static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
               static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255)};
}
