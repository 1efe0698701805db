// The six houses of a level, in the pieces the game draws them from: the house whole and broken,
// the snow on its roof (whole or broken) and the Christmas garland along its eaves. Every piece of
// one style shares the picture's rectangle, so the game lays them over each other unshifted.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSnowWhite{250, 252, 255, 1};
constexpr Colour kSnowShade{206, 222, 240, 1};

// What tells the six styles apart: the walls, the roof, a second row of windows.
struct Style {
  Colour walls;
  Colour roof;
  bool timbered;  // dark beams over plaster
  bool stone;     // stone blocks
  bool upper;     // a row of windows under the roof
  double roofRise;  // how high the roof's ridge stands, a share of the height
};

constexpr Style kStyles[6] = {
    {{224, 196, 150, 1}, {196, 160, 84, 1}, false, false, false, 0.42},  // a thatched cottage
    {{238, 224, 196, 1}, {178, 76, 52, 1}, true, false, false, 0.44},    // a timber house
    {{170, 164, 152, 1}, {92, 104, 124, 1}, false, true, false, 0.44},   // a stone house, slate
    {{232, 208, 170, 1}, {150, 90, 50, 1}, true, false, true, 0.46},     // a farmhouse
    {{236, 230, 216, 1}, {70, 92, 140, 1}, false, true, true, 0.48},     // a manor
    {{214, 186, 140, 1}, {120, 54, 44, 1}, true, true, true, 0.5},       // a guild hall
};

// The shapes of a house in a rectangle whose foot line lies 6 above its bottom.
struct Cottage {
  double w, h, ground, s;
  Box walls;
  std::vector<Point> roof;  // left eave, apex, right eave
  Box door;
  Box chimney;
};

Cottage CottageIn(Size size, const Style& style) {
  Cottage k;
  k.w = size.w;
  k.h = size.h;
  k.s = size.w / 112;
  k.ground = size.h - 6;
  const double eave = size.h * (style.roofRise + 0.08);
  k.walls = {size.w * 0.14, eave - 2 * k.s, size.w * 0.72, k.ground - eave + 2 * k.s};
  k.roof = {{size.w * 0.05, eave}, {size.w * 0.5, size.h * 0.06}, {size.w * 0.95, eave}};
  const double doorW = 18 * k.s;
  k.door = {size.w * 0.5 - doorW / 2, k.ground - 28 * k.s, doorW, 28 * k.s};
  k.chimney = {size.w * 0.66, size.h * 0.1, 10 * k.s, size.h * 0.26};
  return k;
}

void DrawCottage(Canvas& c, const Cottage& k, const Style& style, bool broken, uint32_t seed) {
  const double s = k.s, line = std::max(1.2, s * 1.5);
  c.Soft(Ellipse(k.w * 0.5, k.ground, k.w * 0.46, k.h * 0.07), s * 4, kShadow);
  // The chimney first: the roof hides its foot. A broken house has lost it.
  if (!broken) {
    const Box ch = k.chimney;
    c.Fill(Rect({ch.x - line, ch.y - line, ch.w + 2 * line, ch.h + line}, 1), kInk);
    c.Fill(Rect(ch, 0), Vertical(ch.y, ch.y + ch.h, Shade(kStone, 1.1), Shade(kStone, 0.7)));
  }
  // The walls: plaster, beams over it, or stone blocks.
  const Box wl = k.walls;
  c.Fill(Rect({wl.x - line, wl.y - line, wl.w + 2 * line, wl.h + 2 * line}, 2), kInk);
  if (style.stone) {
    c.Fill(Rect(wl, 1), [=](double x, double y) {
      const double row = std::floor((y - wl.y) / (7 * s));
      const double block = Noise(std::floor((x - wl.x) / (11 * s) + row * 0.5), row, seed);
      return Shade(style.walls, 0.82 + 0.28 * block);
    });
    for (double y = wl.y + 7 * s; y < wl.y + wl.h; y += 7 * s) {
      c.Fill(Rect({wl.x, y - 0.5, wl.w, 1.0}, 0), WithAlpha(kInk, 0.35));
    }
  } else {
    c.Fill(Rect(wl, 1), Vertical(wl.y, wl.y + wl.h, Shade(style.walls, 1.05), Shade(style.walls, 0.85)));
  }
  if (style.timbered) {
    for (const double t : {0.0, 0.33, 0.67, 1.0}) {
      const double x = wl.x + t * wl.w;
      c.Fill(Capsule({x, wl.y}, {x, wl.y + wl.h}, s * 1.6), kWoodDark);
    }
    c.Fill(Capsule({wl.x, wl.y + wl.h * 0.45}, {wl.x + wl.w, wl.y + wl.h * 0.45}, s * 1.4), kWoodDark);
    c.Fill(Capsule({wl.x, wl.y + wl.h * 0.45}, {wl.x + wl.w * 0.33, wl.y + wl.h}, s * 1.2), kWoodDark);
    c.Fill(Capsule({wl.x + wl.w, wl.y + wl.h * 0.45}, {wl.x + wl.w * 0.67, wl.y + wl.h}, s * 1.2), kWoodDark);
  }
  // The roof; broken, a jagged hole on its right.
  Shape roof = Polygon(k.roof);
  if (broken) {
    c.Fill(Grow(roof, line), kInk);
    c.Fill(roof, Vertical(k.roof[1].y, k.roof[0].y, {46, 32, 24, 1}, {84, 58, 40, 1}));
    const double cx = k.w * 0.64, cy = (k.roof[1].y + k.roof[2].y) * 0.5;
    roof = Subtract(std::move(roof), Polygon({{cx - 14 * s, cy - 14 * s},
                                              {cx + 4 * s, cy - 20 * s},
                                              {cx + 2 * s, cy - 8 * s},
                                              {cx + 16 * s, cy - 2 * s},
                                              {cx + 6 * s, cy + 6 * s},
                                              {cx + 12 * s, cy + 18 * s},
                                              {cx - 10 * s, cy + 10 * s}}));
  }
  c.Fill(Grow(roof, line), kInk);
  c.Fill(roof, Linear(k.roof[1], k.roof[2], Shade(style.roof, 1.15), Shade(style.roof, 0.75)));
  for (int row = 1; row < 5; ++row) {
    const double y = k.roof[1].y + row * (k.roof[0].y - k.roof[1].y) / 5;
    c.Fill(Intersect(Rect({0, y - 0.6, k.w, 1.2}, 0), Grow(roof, -line)), WithAlpha(kInk, 0.3));
  }
  if (broken) DrawFallenPlanks(c, k.w, k.ground, s, line, 0.1, 16, 3, 1.6);
  // The door, the windows either side and, on the larger houses, a row under the roof.
  const Box d = k.door;
  c.Fill(Rect({d.x - line, d.y - line, d.w + 2 * line, d.h + line}, 2), kInk);
  c.Fill(Rect(d, 1), Vertical(d.y, d.y + d.h, kWood, kWoodDark));
  c.Fill(Circle(d.x + d.w * 0.78, d.y + d.h * 0.55, s * 1.2), kGold);
  const double winSize = 12 * s;
  const double winY = k.ground - 24 * s;
  for (const double x : {k.w * 0.27, k.w * 0.73 - winSize}) DrawWindow(c, {x, winY, winSize, winSize}, broken, line);
  if (style.upper) {
    const double upperY = k.walls.y + 6 * s;
    if (upperY + winSize < winY - 2 * s) {
      for (const double x : {k.w * 0.3, k.w * 0.5 - winSize / 2, k.w * 0.7 - winSize}) {
        DrawWindow(c, {x, upperY, winSize, winSize}, broken, line);
      }
    }
  }
}

// The snow on the roof: a cap following its slopes; on a broken house only its left slope holds.
void DrawCottageSnow(Canvas& c, const Cottage& k, bool broken, uint32_t seed) {
  const double s = k.s;
  const Shape roof = broken ? Polygon({k.roof[0], k.roof[1], {k.w * 0.55, k.roof[0].y}}) : Polygon(k.roof);
  const Box b = roof.bounds;
  const double depth = 10 * s;
  const Shape snow{Grow(roof, s * 2).bounds, [=, r = Grow(roof, s * 2).distance, top = roof.bounds.y](double x, double y) {
                     // Inside the grown roof and no further below its outline than the cap's depth.
                     const double slope = std::abs(x - k.w * 0.5) / (k.w * 0.45);
                     const double edge = top + slope * (k.roof[0].y - top);
                     const double wavy = y - edge - depth + s * 2.5 * Noise(x / (s * 7), 0.5, seed);
                     return std::max(r(x, y), wavy);
                   }};
  c.Fill(Grow(snow, s * 1.2), {110, 130, 160, 1});
  c.Fill(snow, Vertical(b.y, b.y + b.h, kSnowWhite, kSnowShade));
  if (!broken) {
    const Box ch = k.chimney;
    c.Fill(Ellipse(ch.x + ch.w / 2, ch.y - s, ch.w * 0.7, s * 3), kSnowWhite);
  } else {
    c.Fill(Ellipse(k.w * 0.3, k.ground + s, k.w * 0.12, s * 3), kSnowWhite);
  }
}

// Christmas lights along the eaves, red, gold, green and blue in turn.
void DrawGarland(Canvas& c, const Cottage& k) {
  const double s = k.s;
  const Colour bulbs[] = {{230, 60, 50, 1}, kGold, {80, 190, 80, 1}, {80, 140, 230, 1}};
  for (int side = 0; side < 2; ++side) {
    const Point from = k.roof[side == 0 ? 0 : 2], to = k.roof[1];
    c.Fill(Path({from, to}, s * 0.7), {40, 90, 40, 1});
    for (int i = 1; i < 9; ++i) {
      const double t = i / 9.0;
      const Point p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t + s * 2};
      c.Fill(Circle(p.x, p.y, s * 2.2), kInk);
      c.Fill(Circle(p.x, p.y, s * 1.6), bulbs[(i + side) % 4]);
    }
  }
}

// A house: style=1..6, part=building|broken|snow|snow_broken|decoration.
bool PaintCottage(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Style& style = kStyles[keys.Integer("style", 1, 1, 6) - 1];
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration"});
  const uint32_t seed = Seed(keys);
  const Cottage k = CottageIn(size, style);
  if (part == "snow" || part == "snow_broken") {
    DrawCottageSnow(c, k, part == "snow_broken", seed);
  } else if (part == "decoration") {
    DrawGarland(c, k);
  } else {
    DrawCottage(c, k, style, part == "broken", seed);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& HousePainters() {
  static const std::vector<Painter> painters = {{"cottage", PaintCottage}};
  return painters;
}

}  // namespace paint
