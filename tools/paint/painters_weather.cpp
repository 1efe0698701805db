// The weather's particles: a raindrop's streak, a cluster of drops, a snow flake, a fog puff. The
// game tints them and draws them small and many, so they are pale, soft-edged and fill their frame.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// A falling drop: a streak thinning upwards, brightest at its head (the frame's bottom).
void Streak(Canvas& c, double x, double top, double bottom, double width, Colour colour) {
  const double length = bottom - top;
  c.Fill(Band({{x, top}, {x, bottom - width / 2}}, width * 0.15, width), Vertical(top, bottom, WithAlpha(colour, 0.05), colour));
  c.Soft(Circle(x, bottom - width / 2, width / 2), std::max(0.5, length * 0.02), WithAlpha(colour, 0.9));
}

// kind=single|cluster, colour.
bool PaintRaindrop(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const bool cluster = keys.Choice("kind", {"single", "cluster"}) == "cluster";
  const Colour colour = keys.ColourOf("colour", "d6e8ff");
  const uint32_t seed = Seed(keys);
  if (!cluster) {
    Streak(c, size.w / 2, 0, size.h, size.w * 0.8, colour);
    return true;
  }
  // Five streaks of different lengths, spread across the frame.
  constexpr int kDrops = 5;
  for (int i = 0; i < kDrops; ++i) {
    const double x = size.w * (0.12 + 0.76 * (i + Random(seed, i, 1) * 0.6) / kDrops);
    const double length = size.h * (0.35 + 0.45 * Random(seed, i, 2));
    const double top = (size.h - length) * Random(seed, i, 3);
    Streak(c, x, top, top + length, size.w * 0.12, Shade(colour, 0.92 + 0.1 * Random(seed, i, 4)));
  }
  return true;
}

// A six-armed crystal with side branches in a soft glow: colour.
bool PaintFlake(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffffff");
  const double cx = size.w / 2, cy = size.h / 2, r = std::min(cx, cy);
  c.Soft(Circle(cx, cy, r * 0.45), r * 0.5, WithAlpha(colour, 0.35));
  const double line = std::max(0.6, r * 0.09);
  for (int arm = 0; arm < 6; ++arm) {
    const double a = arm * std::numbers::pi / 3;
    const Point tip{cx + std::cos(a) * r * 0.92, cy + std::sin(a) * r * 0.92};
    c.Fill(Path({{cx, cy}, tip}, line), colour);
    const Point mid{cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55};
    for (const double side : {-1.0, 1.0}) {
      const double b = a + side * std::numbers::pi / 4;
      c.Fill(Path({mid, {mid.x + std::cos(b) * r * 0.3, mid.y + std::sin(b) * r * 0.3}}, line * 0.8), colour);
    }
  }
  c.Fill(Circle(cx, cy, line * 1.6), colour);
  return true;
}

// A soft round cloud of a few overlapping lobes, densest in its middle and fading to nothing at
// the frame's edge: colour, seed.
bool PaintPuff(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffffff");
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, cy = size.h / 2, r = std::min(cx, cy);
  c.Fill(Circle(cx, cy, r), [=](double x, double y) {
    const double d = std::min(1.0, std::hypot(x - cx, y - cy) / r);
    const double body = (1 - d * d) * (1 - d * d);
    const double grain = 0.75 + 0.25 * Fbm(x / r * 3, y / r * 3, seed, 3);
    return WithAlpha(colour, std::clamp(body * grain, 0.0, 1.0));
  });
  return true;
}

}  // namespace

const std::vector<Painter>& WeatherPainters() {
  static const std::vector<Painter> painters = {
      {"raindrop", PaintRaindrop},
      {"flake", PaintFlake},
      {"puff", PaintPuff},
  };
  return painters;
}

}  // namespace paint
