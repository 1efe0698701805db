#include "game/app/program_icon.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

struct Rgba {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

constexpr int kSamples = 4;  // per pixel side: shapes are smoothed over 16 points

Rgba Lerp(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Signed distance to a square of half side `h` with corners rounded by `r`, centred at (cx, cy).
float RoundedSquare(float x, float y, float cx, float cy, float h, float r) {
  const float qx = std::abs(x - cx) - (h - r), qy = std::abs(y - cy) - (h - r);
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// The picture at one point of the 32 x 32 square (y downwards); transparent outside it.
Rgba Paint(float x, float y) {
  constexpr Rgba kSkyTop{0.36f, 0.62f, 0.90f, 1.0f}, kSkyLow{0.72f, 0.86f, 0.96f, 1.0f};
  constexpr Rgba kGrass{0.36f, 0.66f, 0.23f, 1.0f}, kGrassDark{0.24f, 0.50f, 0.16f, 1.0f};
  constexpr Rgba kTrunk{0.48f, 0.29f, 0.13f, 1.0f};
  constexpr Rgba kCrown{0.16f, 0.45f, 0.20f, 1.0f}, kCrownLight{0.30f, 0.62f, 0.28f, 1.0f};
  constexpr Rgba kFrame{0.18f, 0.24f, 0.16f, 1.0f};
  const float square = RoundedSquare(x, y, 16.0f, 16.0f, 16.0f, 6.0f);
  if (square > 0.0f) return {};
  if (square > -1.2f) return kFrame;
  const float hill = 22.0f + 0.012f * (x - 16.0f) * (x - 16.0f);  // the hill's top edge
  Rgba colour = y < hill ? Lerp(kSkyTop, kSkyLow, y / hill) : Lerp(kGrass, kGrassDark, (y - hill) / (32.0f - hill));
  if (x >= 14.5f && x <= 17.5f && y >= 14.0f && y <= 24.0f) colour = kTrunk;
  const float crown = std::min(
      {Length(x - 16.0f, y - 11.0f) - 7.0f, Length(x - 11.5f, y - 14.5f) - 4.5f, Length(x - 20.5f, y - 14.5f) - 4.5f});
  if (crown <= 0.0f) colour = Length(x - 13.5f, y - 8.5f) < 3.0f ? kCrownLight : kCrown;
  return colour;
}

}  // namespace

std::vector<uint8_t> LoadProgramIcon(int id) {
  if (id != kWindowIconId) return {};
  return PaintProgramIcon(kProgramIconSize);
}

std::vector<uint8_t> PaintProgramIcon(int size) {
  if (size < 1 || size > 1024) return {};
  const int n = size;
  const float scale = static_cast<float>(kProgramIconSize) / static_cast<float>(n);  // the shapes are drawn on 32 units
  std::vector<uint8_t> pixels(static_cast<size_t>(n) * n * 4);
  for (int py = 0; py < n; ++py) {
    for (int px = 0; px < n; ++px) {
      Rgba sum;  // colours weighted by their alpha, then the alpha
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgba c = Paint((px + (sx + 0.5f) / kSamples) * scale, (py + (sy + 0.5f) / kSamples) * scale);
          sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
        }
      }
      uint8_t* out = &pixels[(static_cast<size_t>(py) * n + px) * 4];
      const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
      const float a = sum.a / (kSamples * kSamples);
      out[0] = sum.a > 0.0f ? byte(sum.r / sum.a) : 0;
      out[1] = sum.a > 0.0f ? byte(sum.g / sum.a) : 0;
      out[2] = sum.a > 0.0f ? byte(sum.b / sum.a) : 0;
      out[3] = byte(a);
    }
  }
  return pixels;
}

}  // namespace Game
