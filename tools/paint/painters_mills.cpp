// The wood and stone buildings of a level, in the pieces the game draws them from. Every piece of
// one building is painted into the same scene, 160 x 128 units scaled to the rectangle, so that the
// game can lay the pieces over each other at one place; the ground line lies at 120.
//
// - The sawmill: a plank shed under a shingled roof with a stovepipe, and under a lean-to on its
//   right a frame saw over a log on trestles; idle the blade rests at the top, at work it strokes
//   up and down over the frames with sawdust flying.
// - The improved sawmill: a stone-footed mill with an open workshop in front: a circular saw
//   (turning, or still), a log sliding through it, a worker pushing it, a log resting on the
//   rollers, and a low fence before it all.
// - The stone pit: a grey cliff with a hollow at its foot and a tool shed; a boulder and a fence
//   drawn by themselves.
// - The improved stone pit: a pit head under a timber tower with a wheel at its top; its cage,
//   drawn by itself in the shaft's column (36 x 72 units, the shaft's mouth at 60), at rest at the
//   top, going down into the shaft or coming up over the frames.
//
// Each building also has its broken form, the snow on its roofs (whole or broken) and Christmas
// lights along its eaves.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kRoof{150, 84, 52, 1};
constexpr Colour kPlanks{176, 124, 70, 1};
constexpr Colour kRock{142, 138, 132, 1};
constexpr Colour kRockDark{96, 92, 90, 1};
constexpr Colour kSnow{250, 252, 255, 1};
constexpr Colour kBlade{206, 214, 222, 1};
constexpr Colour kSawdust{236, 206, 150, 1};
constexpr Colour kInterior{52, 36, 26, 1};

// Scene units to the rectangle's.
struct Scene {
  double sx, sy, line;
  Point P(double x, double y) const { return {x * sx, y * sy}; }
  Box B(double x, double y, double w, double h) const { return {x * sx, y * sy, w * sx, h * sy}; }
  double S(double v) const { return v * sx; }
};

Scene SceneOf(Size size, double w = 160, double h = 128) {
  const double sx = size.w / w, sy = size.h / h;
  return {sx, sy, std::max(1.0, sx * 1.4)};
}

std::vector<Point> Scaled(const Scene& s, std::initializer_list<Point> points) {
  std::vector<Point> out;
  for (const Point& p : points) out.push_back(s.P(p.x, p.y));
  return out;
}

// A filled shape in its ink outline.
void Inked(Canvas& c, const Shape& shape, const Paint& paint, double line) {
  c.Fill(Grow(shape, line), kInk);
  c.Fill(shape, paint);
}

// Plank walls: vertical boards, each a little lighter at its left.
Paint Boards(double x0, double width, Colour base) {
  return [=](double x, double) {
    const double t = std::fmod(std::max(0.0, x - x0), width) / width;
    return Shade(base, 1.1 - 0.25 * t);
  };
}

// A roof polygon covered in shingles; broken, a ragged hole cut into it.
void Roof(Canvas& c, const Scene& s, const std::vector<Point>& outline, bool broken, uint32_t seed) {
  Shape roof = Polygon(outline);
  if (broken) {
    const Box b = roof.bounds;
    const Point m{b.x + b.w * 0.45, b.y + b.h * 0.35};
    roof = Subtract(std::move(roof), Polygon({{m.x - s.S(14), m.y - s.S(12)},
                                              {m.x + s.S(4), m.y - s.S(16)},
                                              {m.x + s.S(16), m.y - s.S(2)},
                                              {m.x + s.S(6), m.y + s.S(10)},
                                              {m.x - s.S(10), m.y + s.S(6)}}));
  }
  const Box b = roof.bounds;
  Inked(c, roof, Linear({b.x, b.y}, {b.x + b.w, b.y + b.h}, Shade(kRoof, 1.15), Shade(kRoof, 0.75)), s.line);
  for (int row = 1; row < 6; ++row) {
    const double y = b.y + row * b.h / 6;
    c.Fill(Intersect(Rect({b.x, y - 0.5, b.w, 1.0}, 0), Grow(roof, -s.line)), WithAlpha(kInk, 0.3));
    for (int k = 0; k < 14; ++k) {
      const double x = b.x + (k + (row % 2) * 0.5 + 0.3 * Random(seed, row, k)) * b.w / 13;
      c.Fill(Intersect(Rect({x - 0.4, y, 0.8, b.h / 6}, 0), Grow(roof, -s.line)), WithAlpha(kInk, 0.2));
    }
  }
}

// A snow cap along the top of a roof polygon, `depth` deep, with a wavy lower edge.
void SnowCap(Canvas& c, const Scene& s, const std::vector<Point>& outline, double depth, uint32_t seed) {
  const Shape roof = Polygon(outline);
  const Box b = roof.bounds;
  const Shape grown = Grow(roof, s.S(2));
  const double top = b.y, d = depth;
  const Shape snow{grown.bounds, [=, g = grown.distance](double x, double y) {
                     const double wavy = y - s.S(3) * Noise(x / s.S(7), 0.5, seed);
                     return std::max(g(x, y), wavy - (top + d));
                   }};
  c.Fill(Grow(snow, s.S(1.2)), {110, 130, 160, 1});
  c.Fill(snow, Vertical(top, top + d, kSnow, {206, 222, 240, 1}));
}

// Coloured bulbs on a sagging wire from a to b.
void Garland(Canvas& c, const Scene& s, Point a, Point b, uint32_t seed) {
  const Colour bulbs[] = {{240, 60, 50, 1}, {250, 210, 60, 1}, {70, 170, 250, 1}, {90, 210, 90, 1}};
  std::vector<Point> wire;
  for (int i = 0; i <= 12; ++i) {
    const double t = i / 12.0;
    wire.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + s.S(5) * std::sin(kPi * std::fmod(t * 3, 1.0))});
  }
  c.Fill(Path(wire, s.S(0.5)), {40, 60, 40, 1});
  for (size_t i = 1; i + 1 < wire.size(); ++i) {
    const Colour bulb = bulbs[(i + seed) % 4];
    c.Soft(Circle(wire[i].x, wire[i].y + s.S(1.5), s.S(3.2)), s.S(2.5), WithAlpha(bulb, 0.45));
    c.Fill(Circle(wire[i].x, wire[i].y + s.S(1.5), s.S(1.6)), Shade(bulb, 1.1));
  }
}

void GroundShadow(Canvas& c, const Scene& s, double cx, double rx) {
  c.Soft(Ellipse(s.S(cx), 120 * s.sy, s.S(rx), s.S(9)), s.S(5), kShadow);
}

// ---- The sawmill.

const std::initializer_list<Point> kShedRoof = {{76, 20}, {134, 66}, {18, 66}};
const std::initializer_list<Point> kLeanRoof = {{116, 66}, {156, 80}, {156, 86}, {116, 74}};

void DrawShed(Canvas& c, const Scene& s, bool broken, uint32_t seed) {
  GroundShadow(c, s, 84, 76);
  // The stovepipe behind the roof.
  if (!broken) {
    const Box pipe = s.B(98, 24, 9, 26);
    Inked(c, Rect(pipe, 0), Vertical(pipe.y, pipe.y + pipe.h, Shade(kSteel, 0.8), Shade(kSteel, 0.5)), s.line);
    Inked(c, Rect(s.B(96, 22, 13, 4), 0), Solid(Shade(kSteel, 0.6)), s.line);
  }
  const Box walls = s.B(28, 62, 90, 58);
  Inked(c, Rect(walls, 0), Boards(walls.x, s.S(9), broken ? Shade(kPlanks, 0.7) : kPlanks), s.line);
  // The door and a window.
  const Box door = s.B(60, 88, 20, 32);
  Inked(c, Rect(door, 0), Vertical(door.y, door.y + door.h, kWoodDark, Shade(kWoodDark, 0.7)), s.line);
  c.Fill(Capsule({door.x + door.w - s.S(4), door.y + door.h / 2}, {door.x + door.w - s.S(4), door.y + door.h / 2}, s.S(1.3)), kGold);
  const Box win = s.B(36, 80, 14, 12);
  Inked(c, Rect(win, 0), Solid(broken ? Colour{50, 40, 34, 1} : Colour{255, 224, 140, 1}), s.line);
  // The lean-to's posts and the trestles under it.
  for (double x : {120.0, 152.0}) Inked(c, Rect(s.B(x, 76, 4, 44), 0), Solid(kWoodDark), s.line * 0.8);
  Roof(c, s, Scaled(s, kLeanRoof), broken, seed + 1);
  Roof(c, s, Scaled(s, kShedRoof), broken, seed);
  if (broken) {
    for (int i = 0; i < 3; ++i) {
      const double x = 30 + 40 * i, y = 118 - (i % 2) * 3;
      Inked(c, Capsule(s.P(x, y), s.P(x + 20, y - 4 + 8 * (i % 2)), s.S(1.8)), Solid(kWood), s.line * 0.7);
    }
  }
}

// The saw bench under the lean-to: trestles, the log and the frame saw, its blade `lift` units
// below the top of its stroke; at work, sawdust flying.
void DrawSawBench(Canvas& c, const Scene& s, double lift, bool work, double phase, uint32_t seed) {
  for (double x : {126.0, 148.0}) {
    Inked(c, Capsule(s.P(x - 4, 119), s.P(x, 106), s.S(1.4)), Solid(kWoodDark), s.line * 0.6);
    Inked(c, Capsule(s.P(x + 4, 119), s.P(x, 106), s.S(1.4)), Solid(kWoodDark), s.line * 0.6);
  }
  const Shape log = Capsule(s.P(118, 103), s.P(156, 103), s.S(5));
  Inked(c, log, Vertical(s.S(98), s.S(108) * s.sy / s.sx, Shade(kBark, 1.2), Shade(kBark, 0.8)), s.line);
  c.Fill(Ellipse(s.S(156), 103 * s.sy, s.S(2.5), s.S(5)), {232, 196, 138, 1});
  // The frame: two uprights and a cross bar, the blade hanging from it.
  const double top = 78 + lift;
  for (double x : {130.0, 144.0}) Inked(c, Rect(s.B(x, top, 3, 30), 0), Solid(kWood), s.line * 0.6);
  Inked(c, Rect(s.B(128, top - 3, 21, 4), 0), Solid(kWoodDark), s.line * 0.6);
  const Box blade = s.B(136, top + 1, 2.4, 27);
  c.Fill(Rect(blade, 0), Vertical(blade.y, blade.y + blade.h, Shade(kBlade, 1.1), Shade(kBlade, 0.8)));
  for (int i = 0; i < 8; ++i) {
    const double y = top + 2 + i * 3.3;
    c.Fill(Polygon(Scaled(s, {{138.4, y}, {140, y + 1.2}, {138.4, y + 2.4}})), Shade(kBlade, 0.7));
  }
  if (!work) return;
  for (int i = 0; i < 7; ++i) {
    const double t = std::fmod(phase / (2 * kPi) + i / 7.0, 1.0);
    const double x = 137 + (Random(seed, 3, i) - 0.5) * 24 * t, y = 98 - 10 * t + 18 * t * t;
    c.Fill(Circle(s.S(x), y * s.sy, s.S(1.1 + Random(seed, 5, i))), WithAlpha(kSawdust, 1 - t));
  }
}

// The sawmill: part=building|broken|snow|snow_broken|decoration|idle|work.
bool PaintSawmill(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration", "idle", "work"});
  const uint32_t seed = Seed(keys);
  const Scene s = SceneOf(size);
  if (part == "building" || part == "broken") {
    DrawShed(c, s, part == "broken", seed);
  } else if (part == "snow" || part == "snow_broken") {
    const bool broken = part == "snow_broken";
    SnowCap(c, s, Scaled(s, kShedRoof), s.S(broken ? 8 : 16) * s.sy / s.sx, seed);
    SnowCap(c, s, Scaled(s, kLeanRoof), s.S(broken ? 3 : 6) * s.sy / s.sx, seed + 1);
  } else if (part == "decoration") {
    Garland(c, s, s.P(20, 68), s.P(74, 24), seed);
    Garland(c, s, s.P(78, 24), s.P(132, 68), seed + 1);
  } else {
    const bool work = part == "work";
    const double lift = work ? 6 + 6 * std::sin(phase) : 0;
    DrawSawBench(c, s, lift, work, phase, seed);
  }
  return true;
}

// ---- The improved sawmill.

const std::initializer_list<Point> kMillRoof = {{80, 8}, {148, 58}, {12, 58}};

void DrawMill(Canvas& c, const Scene& s, bool broken, uint32_t seed) {
  GroundShadow(c, s, 80, 78);
  // The stone footing, the plank walls over it, the open workshop's dark inside.
  const Box walls = s.B(22, 54, 116, 66);
  Inked(c, Rect(walls, 0), Boards(walls.x, s.S(10), broken ? Shade(kPlanks, 0.7) : kPlanks), s.line);
  const Box footing = s.B(22, 108, 116, 12);
  c.Fill(Rect(footing, 0), [=](double x, double y) {
    const double stone = Noise(x / s.S(9), y / s.S(5), seed);
    return Shade(kStone, 0.75 + 0.35 * stone);
  });
  const Box shop = s.B(42, 76, 84, 36);
  Inked(c, Rect(shop, 0), Vertical(shop.y, shop.y + shop.h, Shade(kInterior, 0.7), kInterior), s.line);
  // The beam over the workshop and a round window in the gable.
  Inked(c, Rect(s.B(38, 72, 92, 5), 0), Solid(kWoodDark), s.line);
  const Shape round = Circle(s.S(80), 40 * s.sy, s.S(7));
  Roof(c, s, Scaled(s, kMillRoof), broken, seed);
  Inked(c, round, Solid(broken ? Colour{50, 40, 34, 1} : Colour{255, 224, 140, 1}), s.line);
  if (broken) {
    for (int i = 0; i < 3; ++i) {
      const double x = 26 + 42 * i, y = 118 - (i % 2) * 3;
      Inked(c, Capsule(s.P(x, y), s.P(x + 22, y - 5 + 10 * (i % 2)), s.S(1.8)), Solid(kWood), s.line * 0.7);
    }
  }
}

void DrawLog(Canvas& c, const Scene& s, double x0, double x1, double y) {
  Inked(c, Capsule(s.P(x0, y), s.P(x1, y), s.S(4.5)), Vertical((y - 4.5) * s.sy, (y + 4.5) * s.sy, Shade(kBark, 1.2), Shade(kBark, 0.8)),
        s.line);
  c.Fill(Ellipse(s.S(x1), y * s.sy, s.S(2.2), s.S(4.5)), {232, 196, 138, 1});
}

// The circular saw at (84, 98): its disc and teeth, turned by `angle`; blurred while it turns.
void DrawDisc(Canvas& c, const Scene& s, double angle, bool turning) {
  const Point m = s.P(84, 98);
  const double r = s.S(13);
  Inked(c, Rect(s.B(70, 104, 28, 8), 0), Solid(kWoodDark), s.line);  // the table
  Inked(c, Circle(m.x, m.y, r), Radial(m, r, Shade(kBlade, 1.2), Shade(kBlade, 0.75)), s.line);
  for (int i = 0; i < 16; ++i) {
    const double a = angle + i * 2 * kPi / 16;
    const Point tip{m.x + std::cos(a) * (r + s.S(2.5)), m.y + std::sin(a) * (r + s.S(2.5))};
    const Point back{m.x + std::cos(a - 0.25) * r, m.y + std::sin(a - 0.25) * r};
    const Point front{m.x + std::cos(a + 0.1) * r, m.y + std::sin(a + 0.1) * r};
    c.Fill(Polygon({back, tip, front}), turning ? WithAlpha(Shade(kBlade, 0.7), 0.5) : Shade(kBlade, 0.7));
  }
  if (turning) {
    c.Fill(Subtract(Circle(m.x, m.y, r * 0.85), Circle(m.x, m.y, r * 0.7)), WithAlpha(kWhite, 0.35));
  }
  c.Fill(Circle(m.x, m.y, s.S(2.5)), kInk);
}

void DrawPusher(Canvas& c, const Scene& s, double lean) {
  // A worker behind the log, leaning into it: legs, body, arms, head.
  const Point hip = s.P(110 + lean, 100), neck = s.P(104 + lean * 1.6, 84);
  for (double dx : {-3.0, 3.0}) Inked(c, Capsule(hip, s.P(112 + dx + lean * 0.3, 118), s.S(2)), Solid({90, 70, 50, 1}), s.line * 0.6);
  Inked(c, Capsule(hip, neck, s.S(5)), Solid(kTunic), s.line * 0.7);
  Inked(c, Capsule(s.P(104 + lean * 1.6, 88), s.P(96 + lean, 96), s.S(1.8)), Solid(kSkin), s.line * 0.6);
  Inked(c, Circle(neck.x - s.S(1), neck.y - s.S(6), s.S(5)), Solid(kSkin), s.line * 0.7);
  c.Fill(Ellipse(neck.x, neck.y - s.S(9), s.S(5), s.S(2.5)), kHair);
}

// The improved sawmill: part=building|broken|snow|snow_broken|decoration|worker|saw|wood|fence|
// roll_static|saw_static.
bool PaintSawmill2(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration", "worker", "saw",
                                                "wood", "fence", "roll_static", "saw_static"});
  const uint32_t seed = Seed(keys);
  const Scene s = SceneOf(size);
  if (part == "building" || part == "broken") {
    DrawMill(c, s, part == "broken", seed);
  } else if (part == "snow" || part == "snow_broken") {
    SnowCap(c, s, Scaled(s, kMillRoof), s.S(part == "snow" ? 18 : 8) * s.sy / s.sx, seed);
  } else if (part == "decoration") {
    Garland(c, s, s.P(14, 60), s.P(146, 60), seed);
  } else if (part == "saw" || part == "saw_static") {
    DrawDisc(c, s, part == "saw" ? phase * 2 : 0.0, part == "saw");
  } else if (part == "wood") {
    // A log pushed through the saw over the frames, planks coming out on the left.
    const double t = phase / (2 * kPi);
    DrawLog(c, s, 80 - 30 * t, 120 - 30 * t, 100);
    for (int i = 0; i < 2; ++i) {
      const double x = 48 - 12 * i - 10 * t;
      Inked(c, Rect(s.B(x, 102 + 3 * i, 26, 3), 0), Solid(kWoodLight), s.line * 0.5);
    }
  } else if (part == "roll_static") {
    for (double x : {96.0, 110.0}) Inked(c, Circle(s.S(x), 108 * s.sy, s.S(3)), Solid(kSteel), s.line * 0.6);
    DrawLog(c, s, 92, 124, 100);
  } else if (part == "worker") {
    DrawPusher(c, s, 3 * std::sin(phase));
  } else {  // the fence
    for (int i = 0; i < 9; ++i) {
      const double x = 34 + i * 11.5;
      Inked(c, Polygon(Scaled(s, {{x, 122}, {x, 109}, {x + 2, 106}, {x + 4, 109}, {x + 4, 122}})), Solid(kWood), s.line * 0.6);
    }
    Inked(c, Rect(s.B(32, 112, 100, 3), 0), Solid(kWoodDark), s.line * 0.6);
  }
  return true;
}

// ---- The stone pits.

const std::initializer_list<Point> kShelterRoof = {{102, 62}, {148, 76}, {148, 82}, {102, 70}};

void DrawQuarry(Canvas& c, const Scene& s, bool broken, uint32_t seed) {
  GroundShadow(c, s, 80, 78);
  // The cliff behind, in rough layers, and the hollow dug at its foot.
  const Shape cliff = Polygon(Scaled(s, {{10, 116}, {16, 60}, {36, 34}, {64, 26}, {92, 38}, {104, 70}, {100, 116}}));
  Inked(c, cliff, [=](double x, double y) {
    const double n = Fbm(x / s.S(14), y / s.S(8), seed, 3);
    const double band = std::fmod(y / s.S(9) + n, 1.0) < 0.12 ? 0.75 : 1.0;
    return Shade(kRock, (0.75 + 0.4 * n) * band);
  }, s.line);
  const Shape hollow = Ellipse(s.S(56), 110 * s.sy, s.S(36), s.S(10));
  c.Fill(hollow, Vertical(100 * s.sy, 120 * s.sy, kRockDark, Shade(kRockDark, 0.6)));
  // The tool shelter on the right: posts, a roof, a barrow.
  for (double x : {106.0, 144.0}) Inked(c, Rect(s.B(x, 72, 4, 48), 0), Solid(kWoodDark), s.line * 0.8);
  Roof(c, s, Scaled(s, kShelterRoof), broken, seed + 2);
  Inked(c, Rect(s.B(112, 106, 22, 8), 2), Solid(Shade(kWood, broken ? 0.6 : 1.0)), s.line);
  Inked(c, Circle(s.S(116), 116 * s.sy, s.S(4)), Solid(kWoodDark), s.line * 0.7);
  if (broken) {
    for (int i = 0; i < 5; ++i) {
      const double x = 24 + 14 * i + 6 * Random(seed, 9, i);
      Inked(c, Ellipse(s.S(x), 114 * s.sy, s.S(6), s.S(4)), Solid(Shade(kRock, 0.85)), s.line * 0.6);
    }
  }
}

void DrawPitHead(Canvas& c, const Scene& s, bool broken, uint32_t seed) {
  GroundShadow(c, s, 80, 78);
  // The winding house on the left.
  const Box house = s.B(14, 70, 54, 50);
  Inked(c, Rect(house, 0), Boards(house.x, s.S(9), broken ? Shade(kPlanks, 0.7) : kPlanks), s.line);
  Roof(c, s, Scaled(s, {{10, 74}, {40, 50}, {72, 74}}), broken, seed);
  // The timber tower over the shaft: its legs, braces, the wheel at its top.
  for (const auto& leg : {std::pair{Point{92, 120}, Point{100, 16}}, std::pair{Point{136, 120}, Point{128, 16}}}) {
    Inked(c, Capsule(s.P(leg.first.x, leg.first.y), s.P(leg.second.x, leg.second.y), s.S(2.4)), Solid(kWood), s.line);
  }
  for (double y : {44.0, 76.0, 104.0}) Inked(c, Rect(s.B(94, y, 40, 3), 0), Solid(kWoodDark), s.line * 0.6);
  if (!broken) {
    const Point hub = s.P(114, 14);
    Inked(c, Circle(hub.x, hub.y, s.S(10)), Solid(Shade(kSteel, 0.7)), s.line);
    c.Fill(Circle(hub.x, hub.y, s.S(7)), Shade(kInterior, 1.2));
    for (int i = 0; i < 4; ++i) {
      const double a = i * kPi / 4;
      c.Fill(Capsule({hub.x - std::cos(a) * s.S(7), hub.y - std::sin(a) * s.S(7)},
                     {hub.x + std::cos(a) * s.S(7), hub.y + std::sin(a) * s.S(7)}, s.S(0.9)),
             Shade(kSteel, 0.7));
    }
  }
  // The rope down from the wheel to the cage's column, and the shaft's mouth.
  if (!broken) c.Fill(Capsule(s.P(114, 24), s.P(114, 56), s.S(0.6)), kInk);
  c.Fill(Ellipse(s.S(114), 116 * s.sy, s.S(16), s.S(4)), kInterior);
  if (broken) {
    Inked(c, Capsule(s.P(96, 118), s.P(130, 100), s.S(2)), Solid(kWood), s.line * 0.7);
  }
}

// The improved pit's cage in its 36 x 72 column: its top `drop` units below the column's top, the
// rope from the top to it, nothing of it below the shaft's mouth at 60.
void DrawCage(Canvas& c, Size size, double drop) {
  const Scene s = SceneOf(size, 36, 72);
  const Shape above = Rect(s.B(0, 0, 36, 60), 0);
  c.Fill(Intersect(Capsule(s.P(18, 0), s.P(18, 4 + drop), s.S(0.6)), above), kInk);
  const Shape cage = Rect(s.B(8, 4 + drop, 20, 22), 1);
  c.Fill(Intersect(Grow(cage, s.line), above), kInk);
  c.Fill(Intersect(cage, above), Boards(s.S(8), s.S(5), kWood));
  c.Fill(Intersect(Rect(s.B(10, 10 + drop, 16, 8), 0), above), Shade(kInterior, 1.3));
}

// The stone pit: part=building|broken|snow|snow_broken|decoration|fence|rock.
bool PaintStonePit(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration", "fence", "rock"});
  const uint32_t seed = Seed(keys);
  if (part == "rock") {
    // A boulder with its foot at the bottom middle of the rectangle.
    const Scene s = SceneOf(size, 64, 48);
    const Shape rock = Polygon(Scaled(s, {{6, 46}, {4, 30}, {16, 10}, {36, 4}, {54, 14}, {60, 34}, {56, 46}}));
    Inked(c, rock, [=](double x, double y) { return Shade(kRock, 0.7 + 0.45 * Fbm(x / s.S(10), y / s.S(10), seed, 3)); }, s.line);
    c.Fill(Intersect(Polygon(Scaled(s, {{16, 10}, {36, 4}, {30, 22}, {12, 26}})), rock), WithAlpha(kWhite, 0.18));
    c.Fill(Path(Scaled(s, {{30, 22}, {36, 32}, {34, 44}}), s.S(0.6)), WithAlpha(kInk, 0.5));
    return true;
  }
  const Scene s = SceneOf(size);
  if (part == "building" || part == "broken") {
    DrawQuarry(c, s, part == "broken", seed);
  } else if (part == "snow" || part == "snow_broken") {
    SnowCap(c, s, Scaled(s, kShelterRoof), s.S(part == "snow" ? 6 : 3) * s.sy / s.sx, seed);
    SnowCap(c, s, Scaled(s, {{16, 60}, {36, 34}, {64, 26}, {92, 38}, {98, 52}, {16, 64}}), s.S(part == "snow" ? 10 : 5) * s.sy / s.sx,
            seed + 1);
  } else if (part == "decoration") {
    Garland(c, s, s.P(102, 64), s.P(148, 78), seed);
  } else {  // the fence along the front of the hollow
    for (int i = 0; i < 7; ++i) {
      const double x = 18 + i * 12;
      Inked(c, Rect(s.B(x, 108, 3.5, 15), 0), Solid(kWood), s.line * 0.6);
    }
    Inked(c, Capsule(s.P(16, 112), s.P(96, 112), s.S(1.3)), Solid(kWoodDark), s.line * 0.6);
    Inked(c, Capsule(s.P(16, 118), s.P(96, 118), s.S(1.3)), Solid(kWoodDark), s.line * 0.6);
  }
  return true;
}

// The improved stone pit: part=building|broken|snow|snow_broken|decoration|elevator|down|up (the
// last three in the cage's column).
bool PaintPitHead(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration", "elevator", "down", "up"});
  const uint32_t seed = Seed(keys);
  const Scene s = SceneOf(size);
  if (part == "building" || part == "broken") {
    DrawPitHead(c, s, part == "broken", seed);
  } else if (part == "snow" || part == "snow_broken") {
    const double d = part == "snow" ? 12 : 6;
    SnowCap(c, s, Scaled(s, {{10, 74}, {40, 50}, {72, 74}}), s.S(d) * s.sy / s.sx, seed);
  } else if (part == "decoration") {
    Garland(c, s, s.P(10, 74), s.P(40, 52), seed);
    Garland(c, s, s.P(42, 52), s.P(72, 74), seed + 1);
  } else {
    // A frame's share of the way: the phase runs 0 .. 2 pi over the frames, the last frame at
    // the end of the way.
    const double t = std::clamp(phase / (2 * kPi) * 1.0, 0.0, 1.0);
    const double way = 60;  // from the top of the column to below the mouth
    const double drop = part == "elevator" ? 0 : part == "down" ? way * t : way * (1 - t);
    DrawCage(c, size, drop);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& MillPainters() {
  static const std::vector<Painter> painters = {
      {"sawmill", PaintSawmill},
      {"sawmill2", PaintSawmill2},
      {"stonepit", PaintStonePit},
      {"pithead", PaintPitHead},
  };
  return painters;
}

}  // namespace paint
