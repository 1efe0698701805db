// The magic beams of a chapter's end, each filling its rectangle from end to end (the game
// stretches and scrolls them along the beam): the beam's core, its fuzz, the druid's running
// lines, Loki's waves and lightnings, and the white light with its cap that the game tints.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// How far (0 at the middle, 1 at the edges) a row lies from the beam's axis.
double Across(double y, Size size) { return std::fabs(y - size.h / 2) / (size.h / 2); }

// part=core|fuzz|line|wave|lightning|light|cap, colour, seed: a band across the whole
// rectangle, its alpha falling off from the axis; never fully clear, so that the frame keeps its
// whole rectangle. core: white at the axis into the colour; fuzz: cloudy; line: a thin thread
// winding about the axis (seed); wave: bulges along it; lightning: a jagged bolt (seed); light: a
// soft white glow; cap: the glow's round end, fading to the right.
bool PaintBeam(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"core", "fuzz", "line", "wave", "lightning", "light", "cap"});
  const Colour colour = keys.ColourOf("colour", "80b0ff");
  const uint32_t seed = Seed(keys);
  const double floor = 0.02;  // the least alpha anywhere
  Paint paint;
  if (part == "core") {
    paint = [=](double, double y) {
      const double d = Across(y, size);
      const double a = std::max(floor, std::exp(-d * d * 5.0));
      return WithAlpha(Mix(kWhite, colour, std::min(1.0, d * 1.6)), a);
    };
  } else if (part == "fuzz") {
    paint = [=](double x, double y) {
      const double d = Across(y, size);
      const double cloud = Fbm(x / 18.0, y / 6.0, seed, 4);
      return WithAlpha(colour, std::max(floor, (1.0 - d) * (0.25 + 0.6 * cloud)));
    };
  } else if (part == "line" || part == "wave" || part == "lightning") {
    const double turns = 2.0 + 3.0 * Random(seed, 1);
    const double shift = kTau * Random(seed, 2);
    paint = [=](double x, double y) {
      const double t = x / size.w;
      double axis = size.h / 2, width = size.h * 0.06;
      if (part == "line") {
        axis += std::sin(t * kTau * turns + shift) * size.h * 0.3;
      } else if (part == "wave") {
        width = size.h * (0.12 + 0.22 * (0.5 + 0.5 * std::sin(t * kTau * turns + shift)));
      } else {
        const double step = size.w / 24.0;
        const int k = static_cast<int>(x / step);
        const double f = x / step - k;
        const double a = Random(seed, static_cast<uint32_t>(k)) - 0.5, b = Random(seed, static_cast<uint32_t>(k + 1)) - 0.5;
        axis += (a + (b - a) * f) * size.h * 0.7;
        width = size.h * 0.04;
      }
      const double d = std::fabs(y - axis) / std::max(1.0, width);
      const double a = std::max(floor, std::exp(-d * d));
      return WithAlpha(Mix(kWhite, colour, std::min(1.0, d * 0.8)), a);
    };
  } else if (part == "light") {
    paint = [=](double, double y) {
      const double d = Across(y, size);
      return WithAlpha(kWhite, std::max(floor, 0.7 * (1.0 - d) * (1.0 - d)));
    };
  } else {
    paint = [=](double x, double y) {
      const double dx = x / size.w, dy = Across(y, size);
      const double d = std::min(1.0, std::hypot(dx, dy));
      return WithAlpha(kWhite, std::max(floor, 0.7 * (1.0 - d) * (1.0 - d)));
    };
  }
  c.Fill(Rect({0, 0, size.w, size.h}), paint);
  return true;
}

}  // namespace

const std::vector<Painter>& RayPainters() {
  static const std::vector<Painter> painters = {
      {"beam", PaintBeam},
  };
  return painters;
}

}  // namespace paint
