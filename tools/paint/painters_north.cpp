// What the levels of the north paint beyond the other families: any painter's picture turned to
// an angle (the crossings over brooks that run every way), the tussocks of a marsh and the falls
// that feed it.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// turned: painter=NAME, span=L,B, angle (degrees anticlockwise as the picture shows it), and the
// painter's own keys: that painter's picture of L x B, turned by the angle about its middle, in
// the middle of the rectangle (a crossing of angle A running from lower left to upper right for A
// below 90, from upper left to lower right above it).
bool PaintTurned(Canvas& c, Size size, Keys& keys, double phase, std::string* error) {
  Keys own;
  for (const char* key : {"span", "angle"}) {
    if (keys.Has(key)) own.Set(key, keys.Take(key));
  }
  const std::string painter = keys.Take("painter");
  const std::vector<double> span = own.Numbers("span", 2);
  const double angle = own.Number("angle", 0, -360, 360);
  if (const std::string why = own.Mistake("painter turned"); !why.empty()) {
    *error = why;
    return false;
  }
  if (painter.empty() || painter == "turned") {
    *error = "painter turned needs painter=NAME of another painter";
    return false;
  }
  if (c.Turn() != 0) {
    *error = "painter turned cannot paint inside another turn";
    return false;
  }
  const Keys inner = keys;
  keys = Keys();  // the inner painter reads the rest; what it does not read is its own mistake
  c.SetTurn(angle, {size.w / 2, size.h / 2});
  const bool painted =
      PaintInto(c, painter, {(size.w - span[0]) / 2, (size.h - span[1]) / 2, span[0], span[1]}, inner, phase, error);
  c.SetTurn(0, {0, 0});
  return painted;
}

// isle: a tussock of land in the rectangle's ellipse, for a marsh's water to lie round: a rim of
// wet sand, grass darker towards the middle, reeds along the shore; colour (the grass), seed.
bool PaintIsle(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour grass = keys.ColourOf("colour", "7fb24e");
  const double cx = size.w / 2, cy = size.h / 2, rx = size.w / 2 - 4, ry = size.h / 2 - 4;
  const Shape land = Ellipse(cx, cy, rx, ry);
  c.Soft(Move(land, 3, 4), 6, WithAlpha(kShadow, 0.5));
  c.Fill(Grow(land, 3), Shade(kSand, 0.8));
  c.Fill(land, [=](double x, double y) {
    const double r = std::hypot((x - cx) / rx, (y - cy) / ry);
    return Shade(grass, 1.05 - 0.15 * r + 0.1 * Fbm(x / 24, y / 24, seed, 3));
  });
  const int reeds = static_cast<int>((rx + ry) / 5);
  for (int i = 0; i < reeds; ++i) {
    const double a = 2 * std::numbers::pi * (i + Random(seed, 1, i)) / reeds;
    const double x = cx + std::cos(a) * rx * 0.93, y = cy + std::sin(a) * ry * 0.93;
    const double h = 6 + 6 * Random(seed, 2, i), lean = std::sin(phase + i) * 1.2 + (Random(seed, 3, i) - 0.5) * 3;
    c.Fill(Capsule({x, y}, {x + lean, y - h}, 0.8), Shade(kLeafDark, 0.9 + 0.2 * Random(seed, 4, i)));
    if (Random(seed, 5, i) < 0.3) c.Fill(Capsule({x + lean, y - h}, {x + lean * 1.1, y - h - 3}, 1.3), kBark);
  }
  return true;
}

// waterfall: water falling over a rock ledge down the rectangle into a pool of foam at its foot,
// its streaks running down over the frames; seed.
bool PaintWaterfall(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h;
  const double lip = h * 0.22, foot = h * 0.82;
  // The outcrop the fall comes over: boulders heaped across the upper part, the ledge between them.
  Shape rock = Ellipse(w * 0.5, lip * 0.8, w * 0.46, lip * 1.1);
  for (int i = 0; i < 6; ++i) {
    const double side = i % 2 ? 1 : -1, t = (i / 2 + 0.5) / 3;
    const double cx = w / 2 + side * w * (0.28 + 0.12 * Random(seed, 1, i)), cy = h * (0.12 + 0.62 * t);
    const double rx = w * (0.12 + 0.06 * Random(seed, 2, i)), ry = h * (0.09 + 0.04 * Random(seed, 3, i));
    rock = Union(rock, Ellipse(cx, cy, rx, ry));
  }
  c.Soft(Move(rock, 3, 4), 5, WithAlpha(kShadow, 0.6));
  c.Fill(Grow(rock, 1.5), Shade(kStone, 0.45));
  c.Fill(rock, [=](double x, double y) {
    return Shade(kStone, 0.7 + 0.35 * Fbm(x / 14, y / 14, seed + 1, 3) - 0.2 * y / h);
  });
  // The falling sheet and its streaks.
  const Shape sheet = Polygon({{w * 0.28, lip - 4}, {w * 0.72, lip - 4}, {w * 0.76, foot}, {w * 0.24, foot}});
  c.Fill(sheet, Vertical(lip, foot, Mix(kWater, kWhite, 0.45), Mix(kWater, kWhite, 0.2)));
  for (int i = 0; i < 9; ++i) {
    const double x = w * (0.3 + 0.4 * (i + 0.5) / 9) + (Random(seed, 10, i) - 0.5) * 4;
    const double run = foot - lip, off = std::fmod(phase / (2 * std::numbers::pi) + Random(seed, 11, i), 1.0);
    const double y0 = lip + run * off * 0.6, y1 = std::min(foot, y0 + run * 0.45);
    c.Fill(Capsule({x, y0}, {x + (x - w / 2) * 0.06, y1}, 1.1), WithAlpha(kWhite, 0.7));
  }
  // The foam at its foot.
  for (int i = 0; i < 7; ++i) {
    const double x = w * (0.22 + 0.56 * Random(seed, 20, i)), r = h * (0.05 + 0.03 * Random(seed, 21, i));
    const double y = foot + h * 0.04 * std::sin(phase * 2 + i);
    c.Fill(Circle(x, y, r), WithAlpha(kWhite, 0.8));
  }
  c.Fill(Ellipse(w / 2, foot + h * 0.06, w * 0.36, h * 0.07), WithAlpha(kWhite, 0.45));
  return true;
}

}  // namespace

const std::vector<Painter>& NorthPainters() {
  static const std::vector<Painter> painters = {
      {"turned", PaintTurned},
      {"isle", PaintIsle},
      {"waterfall", PaintWaterfall},
  };
  return painters;
}

}  // namespace paint
