// The druid's hut and the night level's things. The hut: a round hut of grey stones under a
// steep thatched cone, a green door with a spiral rune, mistletoe over it; broken, the thatch torn
// open and its stones tumbled. Its covers in the hut's rectangle: the snow on the cone, the moss on
// its stones, the garland of the Christmas decoration. The water lilies: a round leaf with its
// notch, a white flower on a leaf. The keep wall of level 30: a piece of stone wall, and the
// patch of mortar that shows it was mended.
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kThatch{212, 170, 84, 1};
constexpr Colour kThatchDark{150, 110, 50, 1};
constexpr Colour kHutStone{150, 146, 138, 1};
constexpr Colour kDoor{64, 128, 72, 1};
constexpr Colour kSnowWhite{250, 252, 255, 1};
constexpr Colour kMoss{86, 140, 52, 1};
constexpr Colour kMortar{196, 188, 170, 1};

// The hut in a w x h rectangle: the cone's tip, the wall's box, the door.
struct Hut {
  double w, h, s;  // s: one hundredth of the width
  Point tip;
  Box wall;
  Box door;
};

Hut HutIn(Size size) {
  const double s = size.w / 100.0;
  Hut hut{size.w, size.h, s, {50 * s, 4 * s}, {14 * s, size.h - 40 * s, 72 * s, 34 * s}, {42 * s, size.h - 30 * s, 16 * s, 24 * s}};
  return hut;
}

std::vector<Point> Cone(const Hut& hut) {
  const double eaves = hut.wall.y + 6 * hut.s;
  return {hut.tip, {hut.wall.x + hut.wall.w + 10 * hut.s, eaves}, {hut.wall.x - 10 * hut.s, eaves}};
}

void DrawHut(Canvas& c, const Hut& hut, bool broken, uint32_t seed) {
  const double s = hut.s, line = 1.2 * s;
  c.Fill(Ellipse(hut.w / 2, hut.h - 6 * s, 44 * s, 6 * s), kShadow);
  // The round stone wall.
  const Box wl = hut.wall;
  const Shape wall = Rect(wl, 8 * s);
  c.Fill(Grow(wall, line), kInk);
  c.Fill(wall, [=](double x, double y) {
    const double stone = Noise(x / (s * 7), y / (s * 5), seed);
    const double joint = std::fabs(std::sin(y / (s * 5) * kPi)) < 0.15 ? 0.7 : 1.0;
    return Shade(kHutStone, (0.75 + 0.35 * stone) * joint);
  });
  // The door, arched, with its rune.
  const Box d = hut.door;
  const Shape door = Union(Rect({d.x, d.y + d.w / 2, d.w, d.h - d.w / 2}, 0), Circle(d.x + d.w / 2, d.y + d.w / 2, d.w / 2));
  c.Fill(Grow(door, line), kInk);
  c.Fill(door, Vertical(d.y, d.y + d.h, Shade(kDoor, 1.15), Shade(kDoor, 0.7)));
  std::vector<Point> spiral;
  for (int i = 0; i <= 24; ++i) {
    const double a = i * 0.55, r = (1.0 + i * 0.2) * s;
    spiral.push_back({d.x + d.w / 2 + r * std::cos(a), d.y + d.h * 0.45 + r * std::sin(a)});
  }
  c.Fill(Path(spiral, 0.5 * s), kGold);
  // The thatched cone; broken, torn open on its left.
  Shape roof = Polygon(Cone(hut));
  if (broken) {
    roof = Subtract(std::move(roof), Polygon({{hut.tip.x - 2 * s, hut.tip.y - 2 * s},
                                              {hut.tip.x + 6 * s, 20 * s},
                                              {34 * s, 30 * s},
                                              {40 * s, 40 * s},
                                              {14 * s, hut.wall.y + 8 * s},
                                              {0, 0}}));
  }
  c.Fill(Grow(roof, line), kInk);
  c.Fill(roof, Linear({30 * s, 10 * s}, {80 * s, hut.wall.y}, Shade(kThatch, 1.15), Shade(kThatch, 0.75)));
  for (int k = -8; k <= 8; ++k) {
    const Point from{hut.tip.x, hut.tip.y + 4 * s};
    const Point to{hut.w / 2 + k * 6 * s, hut.wall.y + 6 * s};
    c.Fill(Intersect(Capsule(from, to, 0.35 * s), Grow(roof, -line)), WithAlpha(kThatchDark, 0.6));
  }
  if (broken) {
    // Stones fallen from the wall.
    for (int i = 0; i < 4; ++i) {
      const double x = hut.w * (0.14 + 0.22 * i), y = hut.h - s * (3 + i % 2 * 2);
      c.Fill(Ellipse(x, y, 4.5 * s, 3 * s), kInk);
      c.Fill(Ellipse(x, y, 3.5 * s, 2.2 * s), Shade(kHutStone, 0.9 + 0.1 * (i % 2)));
    }
    return;
  }
  // Mistletoe over the door.
  const Point m{d.x + d.w / 2, d.y - 3 * s};
  for (int i = 0; i < 5; ++i) {
    const double a = kPi * (0.15 + 0.175 * i);
    c.Fill(Ellipse(m.x + 4 * s * std::cos(a), m.y + 2 * s * std::sin(a), 2.2 * s, 1.2 * s), kLeaf);
  }
  c.Fill(Circle(m.x, m.y + s, 1.1 * s), kWhite);
}

// The snow on the cone, the moss on the stones, the garland: each in the hut's rectangle.
void DrawHutCover(Canvas& c, const Hut& hut, const std::string& part, uint32_t seed) {
  const double s = hut.s;
  if (part == "snow") {
    const Shape roof = Polygon(Cone(hut));
    const Shape cap = Intersect(Grow(roof, 1.5 * s), Shape{roof.bounds, [=](double x, double y) {
                                                            return y - (26 * s + 6 * s * Noise(x / (7 * s), 0.5, seed));
                                                          }});
    c.Fill(Grow(cap, 0.8 * s), {110, 130, 160, 1});
    c.Fill(cap, Vertical(0, 32 * s, kSnowWhite, {206, 222, 240, 1}));
    return;
  }
  if (part == "moss") {
    for (int i = 0; i < 9; ++i) {
      const double x = hut.wall.x + 4 * s + i * 8 * s, y = hut.h - 8 * s - 10 * s * Noise(i * 0.7, 0.3, seed);
      if (x > hut.door.x - 2 * s && x < hut.door.x + hut.door.w + 2 * s) continue;
      c.Fill(Ellipse(x, y, 4 * s, 2.4 * s), WithAlpha(kMoss, 0.85));
    }
    return;
  }
  // The garland along the eaves with its coloured lights.
  const double eaves = hut.wall.y + 6 * s;
  std::vector<Point> line;
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0, x = hut.wall.x - 8 * s + t * (hut.wall.w + 16 * s);
    line.push_back({x, eaves + 3 * s * std::sin(t * kPi * 4) * 0.5});
  }
  c.Fill(Path(line, 1.4 * s), kLeafDark);
  const Colour lights[] = {{230, 60, 50, 1}, {250, 210, 70, 1}, {70, 140, 230, 1}};
  for (int i = 1; i < 20; i += 3) c.Fill(Circle(line[i].x, line[i].y + 1.5 * s, 1.3 * s), lights[(i / 3) % 3]);
}

// The druid's hut: part=building|broken|snow|moss|decoration.
bool PaintDruidHut(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "moss", "decoration"});
  const Hut hut = HutIn(size);
  if (part == "building" || part == "broken") {
    DrawHut(c, hut, part == "broken", Seed(keys));
  } else {
    DrawHutCover(c, hut, part, Seed(keys));
  }
  return true;
}

// A water lily: kind=leaf|flower, the leaf filling the picture's width.
bool PaintLily(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const bool flower = keys.Choice("kind", {"leaf", "flower"}) == "flower";
  const double cx = size.w / 2, cy = size.h / 2, rx = size.w * 0.45, ry = size.h * 0.4;
  const Shape leaf = Subtract(Ellipse(cx, cy, rx, ry), Polygon({{cx, cy}, {cx + rx * 1.2, cy - ry * 0.4}, {cx + rx * 1.2, cy + ry * 0.1}}));
  c.Fill(Grow(leaf, 1.0), Shade(kLeafDark, 0.6));
  c.Fill(leaf, Radial({cx - rx * 0.2, cy - ry * 0.2}, rx, kLeafLight, kLeaf));
  for (int i = 0; i < 7; ++i) {
    const double a = -kPi * 0.6 + i * kPi * 0.3;
    c.Fill(Intersect(Capsule({cx, cy}, {cx + rx * std::cos(a), cy + ry * std::sin(a)}, 0.4), leaf), WithAlpha(kLeafDark, 0.5));
  }
  if (!flower) return true;
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    const Point tip{cx + rx * 0.45 * std::cos(a), cy - ry * 0.15 + ry * 0.35 * std::sin(a)};
    c.Fill(Grow(Capsule({cx, cy - ry * 0.15}, tip, size.w * 0.06), 0.8), {200, 140, 170, 1});
    c.Fill(Capsule({cx, cy - ry * 0.15}, tip, size.w * 0.06), Linear({cx, cy}, tip, {255, 250, 250, 1}, {250, 200, 220, 1}));
  }
  c.Fill(Circle(cx, cy - ry * 0.15, size.w * 0.06), kGold);
  return true;
}

// A piece of keep wall: part=wall|patch|hole. The wall: squared grey stones in courses; the patch:
// fresh pale mortar where the hole was; the hole: a breach in the wall's courses, a dark gap with
// broken stones round it and rubble at its foot, to paint over the wall where a keep-wall hole
// stands (its mended piece, part=wall of the same size, then closes it).
bool PaintKeepWall(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"wall", "patch", "hole"});
  const uint32_t seed = Seed(keys);
  const double course = size.h / 6;
  if (part == "patch") {
    c.Fill(Ellipse(size.w / 2, size.h / 2, size.w * 0.42, size.h * 0.38), WithAlpha(kMortar, 0.9));
    return true;
  }
  if (part == "hole") {
    const double w = size.w, h = size.h;
    // The outline, ragged along the courses: each point a little in or out by the seed.
    std::vector<Point> rim;
    const int around = 14;
    for (int i = 0; i < around; ++i) {
      const double a = 2 * kPi * i / around;
      const double r = 0.82 + 0.18 * Random(seed, 1, static_cast<uint32_t>(i));
      rim.push_back({w / 2 + std::cos(a) * w * 0.44 * r, h * 0.52 + std::sin(a) * h * 0.46 * r});
    }
    const Shape gap = Polygon(rim);
    c.Fill(Grow(gap, 2.0), Shade(kStone, 0.5));
    c.Fill(gap, Vertical(0, h, {18, 15, 14, 1}, {40, 34, 30, 1}));
    for (int i = 0; i < 4; ++i) {
      const double x = w * (0.2 + 0.2 * i + 0.08 * (Random(seed, 2, static_cast<uint32_t>(i)) - 0.5));
      const double r = course * (0.45 + 0.25 * Random(seed, 3, static_cast<uint32_t>(i)));
      c.Fill(Ellipse(x, h - r * 0.8, r * 1.2, r * 0.8), Vertical(h - r * 2, h, Shade(kStone, 1.05), Shade(kStone, 0.7)));
    }
    return true;
  }
  c.Fill(Rect({0, 0, size.w, size.h}, 2), kInk);
  for (int row = 0; row < 6; ++row) {
    const double y = row * course, shift = row % 2 ? course : 0;
    for (double x = -shift; x < size.w; x += 2 * course) {
      const double tone = 0.8 + 0.3 * Noise(x / course, row, seed);
      c.Fill(Rect({x + 1, y + 1, 2 * course - 2, course - 2}, 1.5), Vertical(y, y + course, Shade(kStone, tone * 1.1), Shade(kStone, tone * 0.85)));
    }
  }
  return true;
}

// The dam of level 23: part=hole|water|lake. The hole: a ragged dark gap in the wall's stones;
// the water: a tongue of white-blue water falling from the hole's middle; the lake: a flat blue
// flood with a lighter rim.
bool PaintDam(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"hole", "water", "lake"});
  const double cx = size.w / 2, cy = size.h / 2;
  if (part == "hole") {
    c.Fill(Ellipse(cx, cy, size.w * 0.4, size.h * 0.36), Shade(kStone, 0.55));
    c.Fill(Ellipse(cx, cy, size.w * 0.3, size.h * 0.26), {24, 20, 18, 1});
    return true;
  }
  if (part == "water") {
    c.Fill(Polygon({{cx - size.w * 0.18, 0}, {cx + size.w * 0.18, 0}, {cx + size.w * 0.42, size.h}, {cx - size.w * 0.42, size.h}}),
           Vertical(0, size.h, WithAlpha({230, 244, 255, 1}, 0.9), WithAlpha(kWater, 0.8)));
    return true;
  }
  c.Fill(Ellipse(cx, cy, size.w * 0.49, size.h * 0.47), WithAlpha({150, 200, 235, 1}, 0.9));
  c.Fill(Ellipse(cx, cy, size.w * 0.45, size.h * 0.42), Radial({cx, cy}, size.w * 0.45, kWaterDeep, kWater));
  return true;
}

// The snake gate of level 31: part=altar|sword|teeth_up|teeth_down. The altar: a grey stone block
// with a snake's head and a slot; the sword: a blade standing in the slot; the teeth: a long white
// fang pointing down (up) or up (down).
bool PaintSnakeGate(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"altar", "sword", "teeth_up", "teeth_down"});
  const double cx = size.w / 2;
  if (part == "altar") {
    c.Fill(Rect({size.w * 0.1, size.h * 0.45, size.w * 0.8, size.h * 0.5}, 3), Vertical(size.h * 0.45, size.h, Shade(kStone, 1.1), Shade(kStone, 0.7)));
    c.Fill(Ellipse(cx, size.h * 0.42, size.w * 0.3, size.h * 0.14), {70, 130, 60, 1});
    c.Fill(Circle(cx - size.w * 0.12, size.h * 0.4, size.w * 0.04), kGold);
    c.Fill(Circle(cx + size.w * 0.12, size.h * 0.4, size.w * 0.04), kGold);
    c.Fill(Rect({cx - 2, size.h * 0.55, 4, size.h * 0.12}, 1), kInk);
    return true;
  }
  if (part == "sword") {
    c.Fill(Rect({cx - 2, size.h * 0.08, 4, size.h * 0.5}, 1), Vertical(0, size.h * 0.6, {235, 240, 245, 1}, {160, 170, 180, 1}));
    c.Fill(Rect({cx - 8, size.h * 0.2, 16, 4}, 1), kGold);
    return true;
  }
  const bool up = part == "teeth_up";
  const double base = up ? 0 : size.h, tip = up ? size.h * 0.9 : size.h * 0.1;
  c.Fill(Polygon({{cx - size.w * 0.35, base}, {cx + size.w * 0.35, base}, {cx, tip}}),
         Linear({cx, base}, {cx, tip}, {250, 248, 235, 1}, {205, 200, 185, 1}));
  return true;
}

}  // namespace

const std::vector<Painter>& HutPainters() {
  static const std::vector<Painter> painters = {
      {"druidhut", PaintDruidHut},
      {"lily", PaintLily},
      {"keepwall", PaintKeepWall},
      {"dam", PaintDam},
      {"snakegate", PaintSnakeGate},
  };
  return painters;
}

}  // namespace paint
