// The east's own land: the hedgerows that part its fields, a row of round leafy bushes in an ink
// outline along straight lines, its shadow to the lower right; and the lake land's water round
// its islands, over the ground painted before it.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// hedge: points=x,y,x,y,... (straight lines through them, at least two points), width, seed,
// season=summer|autumn|winter (the leaves' colours; winter puts snow on their tops).
bool PaintHedge(Canvas& c, Size, Keys& keys, double, std::string*) {
  const std::vector<double> xy = keys.Numbers("points", 0, 4);
  const double width = keys.Number("width", 24, 2, 400);
  const uint32_t seed = Seed(keys);
  const Season season = SeasonOf(keys);
  if (xy.size() % 2) {
    keys.Fail("points needs pairs of numbers");
    return true;
  }
  if (xy.size() < 4) return true;
  const Colour leaf = season == Season::kAutumn ? Colour{176, 132, 52, 1} : season == Season::kWinter ? Colour{84, 118, 82, 1}
                                                                                                      : kLeaf;
  const Colour snow{246, 250, 255, 1};
  struct Bush {
    Point at;
    double r;
    double tone;
  };
  std::vector<Bush> bushes;
  std::vector<Point> line;
  for (size_t i = 0; i < xy.size(); i += 2) line.push_back({xy[i], xy[i + 1]});
  uint32_t n = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Point a = line[i], b = line[i + 1];
    const double length = std::hypot(b.x - a.x, b.y - a.y), step = width * 0.55;
    const int count = std::max(1, static_cast<int>(length / step));
    for (int k = 0; k <= count; ++k, ++n) {
      const double t = static_cast<double>(k) / count;
      const double jitter = (Random(seed, 1, n) - 0.5) * width * 0.12;
      bushes.push_back({{a.x + (b.x - a.x) * t + jitter, a.y + (b.y - a.y) * t - jitter},
                        width * 0.5 * (0.86 + 0.24 * Random(seed, 2, n)), 0.86 + 0.24 * Random(seed, 3, n)});
    }
  }
  for (const Bush& bush : bushes) {
    c.Soft(Circle(bush.at.x + width * 0.22, bush.at.y + width * 0.3, bush.r), width * 0.2, WithAlpha(kShadow, 0.35));
  }
  for (const Bush& bush : bushes) c.Fill(Circle(bush.at.x, bush.at.y, bush.r + 1.2), kInk);
  for (const Bush& bush : bushes) {
    const Colour face = Shade(leaf, bush.tone);
    c.Fill(Circle(bush.at.x, bush.at.y, bush.r),
           Radial({bush.at.x - bush.r * 0.35, bush.at.y - bush.r * 0.4}, bush.r * 1.5, Shade(face, 1.22), Shade(face, 0.72)));
    if (season == Season::kWinter) {
      c.Fill(Intersect(Circle(bush.at.x, bush.at.y, bush.r), Ellipse(bush.at.x, bush.at.y - bush.r * 0.7, bush.r, bush.r * 0.5)),
             snow);
    }
  }
  return true;
}

// isles: ellipses=cx,cy,rx,ry,... (the islands, at least one), colour (the water's), seed: water
// over everything but the islands, darker away from them, a sandy beach round each island and a few
// light streaks on the water; the islands keep what was painted under them.
bool PaintIsles(Canvas& c, Size, Keys& keys, double, std::string*) {
  const std::vector<double> e = keys.Numbers("ellipses", 0, 4);
  const Colour colour = keys.ColourOf("colour", "3b8fd0");
  const uint32_t seed = Seed(keys);
  if (e.size() % 4) {
    keys.Fail("ellipses needs four numbers an island");
    return true;
  }
  if (e.empty()) return true;
  Shape land = Ellipse(e[0], e[1], e[2], e[3]);
  for (size_t i = 4; i < e.size(); i += 4) land = Union(land, Ellipse(e[i], e[i + 1], e[i + 2], e[i + 3]));
  const Shape beach = Grow(land, 7);
  const Shape water = Subtract(Everywhere(), beach);
  c.Fill(Subtract(beach, land), Shade(kSand, 0.95));
  c.Fill(Subtract(Grow(land, 8.5), beach), Shade(colour, 0.6));
  c.Fill(water, [=](double x, double y) {
    const double shore = std::clamp(land.distance(x, y) / 90.0, 0.0, 1.0);
    const Colour deep = Mix(Mix(colour, kWhite, 0.18), Shade(colour, 0.8), shore);
    return Shade(deep, 0.94 + 0.1 * Fbm(x / 160, y / 110, seed, 4));
  });
  // Light streaks, one in each cell of a grid laid over the whole canvas, so that pieces painted
  // apart (the side bands) show the same water as the whole.
  const Box b = c.Visible();
  const double cell = 140;
  for (double gy = std::floor(b.y / cell); gy * cell < b.y + b.h; ++gy) {
    for (double gx = std::floor(b.x / cell); gx * cell < b.x + b.w; ++gx) {
      const uint32_t i = static_cast<uint32_t>(static_cast<int32_t>(gx) + 1000), j = static_cast<uint32_t>(static_cast<int32_t>(gy) + 1000);
      const double x = (gx + Random(seed, 20 + i, j)) * cell, y = (gy + Random(seed, 21 + i, j)) * cell;
      const double len = 8 + 10 * Random(seed, 22 + i, j);
      c.Fill(Intersect(Capsule({x - len, y}, {x + len, y}, 1.0), water), WithAlpha(kWhite, 0.45));
    }
  }
  return true;
}

}  // namespace

const std::vector<Painter>& EastPainters() {
  static const std::vector<Painter> painters = {
      {"hedge", PaintHedge},
      {"isles", PaintIsles},
  };
  return painters;
}

}  // namespace paint
