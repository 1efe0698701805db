// The main building, in the pieces the game draws it from: whole, broken, and the snow on its
// roofs. (The trees: painters_trees.cpp.)
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kRoof{192, 86, 58, 1};
constexpr Colour kLogs{176, 120, 66, 1};
constexpr Colour kSnow{250, 252, 255, 1};

// The main building's shapes, in a rectangle whose foot line lies 8 above its bottom: a log hall
// under a tall shingled roof with its door in the middle, a lean-to on its left (a flagpole's
// socket at its top, at 35 x 70 of a 160 x 128 picture), a chimney.
struct Hall {
  double w, h, ground;
  Box walls;
  std::vector<Point> roof;
  std::vector<Point> lean;  // the lean-to's roof
  Box leanWalls;
  Box door;
  Box chimney;
};

Hall HallIn(Size size) {
  Hall hall;
  const double w = size.w, h = size.h;
  hall.w = w;
  hall.h = h;
  hall.ground = h - 8;
  const double sx = w / 160, sy = h / 128;
  hall.walls = {30 * sx, 56 * sy, 100 * sx, hall.ground - 56 * sy};
  hall.roof = {{80 * sx, 4 * sy}, {146 * sx, 62 * sy}, {14 * sx, 62 * sy}};
  hall.lean = {{36 * sx, 66 * sy}, {36 * sx, 74 * sy}, {3 * sx, 90 * sy}, {3 * sx, 84 * sy}};
  hall.leanWalls = {7 * sx, 84 * sy, 26 * sx, hall.ground - 84 * sy};
  hall.door = {69 * sx, 84 * sy, 22 * sx, hall.ground - 84 * sy};
  hall.chimney = {106 * sx, 14 * sy, 12 * sx, 28 * sy};
  return hall;
}

// Log walls: round logs stacked, each a band lighter at its top.
Paint LogWall(Box b, double log) {
  return [=](double, double y) {
    const double t = std::fmod(y - b.y, log) / log;
    return Shade(kLogs, 1.12 - 0.35 * t * t);
  };
}

void DrawHall(Canvas& c, const Hall& hall, bool broken, uint32_t seed) {
  const double s = hall.w / 160, line = std::max(1.2, s * 1.6);
  c.Soft(Ellipse(hall.w * 0.52, hall.ground, hall.w * 0.5, hall.h * 0.07), s * 4, kShadow);
  // The chimney first (the roof hides its foot).
  if (!broken) {
    const Box ch = hall.chimney;
    c.Fill(Rect({ch.x - line, ch.y - line, ch.w + 2 * line, ch.h + line}, 1), kInk);
    c.Fill(Rect(ch, 0), Vertical(ch.y, ch.y + ch.h, Shade(kStone, 1.1), Shade(kStone, 0.75)));
    c.Fill(Rect({ch.x - line * 1.5, ch.y - line, ch.w + line * 3, line * 2.5}, 1), Shade(kStone, 0.6));
  }
  // The lean-to.
  const Box lw = hall.leanWalls;
  c.Fill(Rect({lw.x - line, lw.y - line, lw.w + 2 * line, lw.h + 2 * line}, 1), kInk);
  c.Fill(Rect(lw, 0), LogWall(lw, s * 7));
  c.Fill(Grow(Polygon(hall.lean), line), kInk);
  c.Fill(Polygon(hall.lean), Linear(hall.lean[0], hall.lean[2], Shade(kRoof, 1.1), Shade(kRoof, 0.8)));
  // The hall's log walls, the stone foot under them.
  const Box wl = hall.walls;
  c.Fill(Rect({wl.x - line, wl.y - line, wl.w + 2 * line, wl.h + 2 * line}, 2), kInk);
  c.Fill(Rect(wl, 1), LogWall(wl, s * 8));
  for (double y = wl.y + s * 8; y < wl.y + wl.h; y += s * 8) {
    c.Fill(Rect({wl.x, y - 0.5, wl.w, 1.0}, 0), WithAlpha(kInk, 0.4));
  }
  const Box foot{wl.x - s * 2, hall.ground - s * 8, wl.w + s * 4, s * 8};
  c.Fill(Rect({foot.x - line, foot.y - line, foot.w + 2 * line, foot.h + 2 * line}, 2), kInk);
  c.Fill(Rect(foot, 1), [=](double x, double y) {
    const double stone = Noise(x / (s * 6), y / (s * 4), seed + 3);
    return Shade(kStone, 0.8 + 0.3 * stone);
  });
  // The roof, shingled; broken, a jagged hole over the left half.
  Shape roof = Polygon(hall.roof);
  if (broken) {
    c.Fill(Grow(roof, line), kInk);
    c.Fill(roof, Vertical(hall.roof[0].y, hall.roof[1].y, {46, 32, 24, 1}, {84, 58, 40, 1}));
    roof = Subtract(std::move(roof), Polygon({{hall.roof[2].x - 4, hall.roof[2].y - 60 * s},
                                              {80 * s, 2 * s},
                                              {74 * s, 26 * s},
                                              {86 * s, 36 * s},
                                              {62 * s, 48 * s},
                                              {70 * s, 60 * s},
                                              {hall.roof[2].x - 4, 66 * s}}));
  }
  c.Fill(Grow(roof, line), kInk);
  c.Fill(roof, Linear({60 * s, 4 * s}, {110 * s, 70 * s}, Shade(kRoof, 1.15), Shade(kRoof, 0.78)));
  for (int row = 1; row < 6; ++row) {
    const double y = 4 * s + row * 10.5 * s;
    c.Fill(Intersect(Rect({0, y - 0.6, hall.w, 1.2}, 0), Grow(roof, -line)), WithAlpha(kInk, 0.35));
    for (int k = -6; k <= 6; ++k) {
      const double x = 80 * s + (k + (row % 2) * 0.5) * 9 * s;
      c.Fill(Intersect(Rect({x - 0.5, y, 1.0, 10.5 * s}, 0), Grow(roof, -line)), WithAlpha(kInk, 0.22));
    }
  }
  if (broken) {
    // Rafters showing through the hole, planks on the ground.
    for (double x : {46.0, 58.0}) {
      c.Fill(Capsule({x * s, 62 * s}, {(x + 14) * s, 30 * s}, s * 1.6 + line), kInk);
      c.Fill(Capsule({x * s, 62 * s}, {(x + 14) * s, 30 * s}, s * 1.6), kWoodDark);
    }
    DrawFallenPlanks(c, hall.w, hall.ground, s, line, 0.12, 18, 4, 1.8);
  }
  // The door, arched, with iron bands; a gold shield over it; lit windows either side.
  const Box d = hall.door;
  const Shape door =
      Union(Rect({d.x, d.y + d.w / 2, d.w, d.h - d.w / 2}, 0), Circle(d.x + d.w / 2, d.y + d.w / 2, d.w / 2));
  c.Fill(Grow(door, line), kInk);
  c.Fill(door, Vertical(d.y, d.y + d.h, kWood, kWoodDark));
  for (const double t : {0.45, 0.78})
    c.Fill(Intersect(Rect({d.x, d.y + d.h * t, d.w, s * 2}, 0), door), WithAlpha(kInk, 0.6));
  c.Fill(Capsule({d.x + d.w / 2, d.y + 2 * s}, {d.x + d.w / 2, d.y + d.h}, 0.5), WithAlpha(kInk, 0.5));
  const Point shield{80 * s, 72 * s};
  const Shape badge = Polygon({{shield.x - 6 * s, shield.y - 5 * s},
                               {shield.x + 6 * s, shield.y - 5 * s},
                               {shield.x + 6 * s, shield.y + 1 * s},
                               {shield.x, shield.y + 6 * s},
                               {shield.x - 6 * s, shield.y + 1 * s}});
  c.Fill(Grow(badge, line), kInk);
  c.Fill(badge, Vertical(shield.y - 5 * s, shield.y + 6 * s, Shade(kGold, 1.2), Shade(kGold, 0.75)));
  for (const double x : {42.0, 104.0}) DrawWindow(c, {x * s, 80 * s, 14 * s, 14 * s}, broken, line);
  // The flagpole's socket on the lean-to.
  c.Fill(Circle(35 * s, 71 * s, s * 2.4 + line * 0.6), kInk);
  c.Fill(Circle(35 * s, 71 * s, s * 2.4), kGold);
}

// The snow lying on the main building's roofs, in the same rectangle as the building.
void DrawHallSnow(Canvas& c, const Hall& hall, uint32_t seed) {
  const double s = hall.w / 160;
  const auto cap = [&](const std::vector<Point>& roof, double depth) {
    const Shape r = Polygon(roof);
    const Box b = r.bounds;
    const Shape lower = Polygon(
        {{b.x - 10, b.y - 10}, {b.x + b.w + 10, b.y - 10}, {b.x + b.w + 10, b.y + depth}, {b.x - 10, b.y + depth}});
    const Shape snow{Grow(r, s * 2).bounds, [=, d = Grow(r, s * 2).distance, l = lower.distance](double x, double y) {
                       const double wavy = y - s * 3 * Noise(x / (s * 7), 0.5, seed);
                       return std::max(d(x, y), l(x, wavy));
                     }};
    c.Fill(Grow(snow, s * 1.2), {110, 130, 160, 1});
    c.Fill(snow, Vertical(b.y, b.y + depth, kSnow, {206, 222, 240, 1}));
  };
  cap(hall.roof, 36 * s);
  cap(hall.lean, 12 * s);
  const Box ch = hall.chimney;
  c.Fill(Ellipse(ch.x + ch.w / 2, ch.y - s, ch.w * 0.7, s * 3), kSnow);
}

// The main building: part=building|broken|snow.
bool PaintHall(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow"});
  const uint32_t seed = Seed(keys);
  const Hall hall = HallIn(size);
  if (part == "snow") {
    DrawHallSnow(c, hall, seed);
  } else {
    DrawHall(c, hall, part == "broken", seed);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& BuildingPainters() {
  static const std::vector<Painter> painters = {
      {"hall", PaintHall},
  };
  return painters;
}

}  // namespace paint
