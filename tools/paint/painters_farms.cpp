// The farms, in the pieces the game draws them from.
//
// "farm": a red barn with a white-trimmed gable on the left of a small fenced wheat field (a
// 144 x 112 picture whose foot line lies 8 above its bottom): part=building|broken|snow|
// snow_broken|decoration|foundation|flag, and the field's clips, painted into the field's own
// rectangle: part=idle (the wheat swaying in the wind), work (a scythe sweeping through it, straw
// flying) and pause (the cut sheaves standing, chaff settling).
//
// "windmill": the improved farm, a stone tower under a wooden cap with a door at its foot, sacks of
// flour by it (144 x 144, foot line 8 above the bottom): part=building|broken|snow|snow_broken|
// decoration|foundation; and "sails", the windmill's cross of four lattice sails about its hub,
// drawn face on into a square (the game turns and tilts it).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kBarn{178, 54, 40, 1};
constexpr Colour kTrim{244, 236, 220, 1};
constexpr Colour kShingle{96, 70, 52, 1};
constexpr Colour kWheat{236, 196, 86, 1};
constexpr Colour kWheatDark{178, 132, 48, 1};
constexpr Colour kSnowWhite{250, 252, 255, 1};
constexpr Colour kSnowEdge{110, 130, 160, 1};
constexpr Colour kCanvasSail{240, 230, 204, 1};
constexpr Colour kBauble[] = {{220, 40, 40, 1}, {244, 196, 72, 1}, {60, 120, 200, 1}, {70, 170, 80, 1}};

Shape Quad(Box b) { return Rect(b, 0); }

// A shape drawn with the house outline: ink a line wider, then its paint.
void Inked(Canvas& c, const Shape& s, const Paint& paint, double line) {
  c.Fill(Grow(s, line), kInk);
  c.Fill(s, paint);
}

// Snow lying along the top of a roof outline, `depth` deep, wavy at its lower edge.
void SnowCap(Canvas& c, const Shape& roof, double depth, double s, uint32_t seed) {
  const Box b = roof.bounds;
  const Shape grown = Grow(roof, s * 2);
  const Shape snow{grown.bounds, [=, d = grown.distance](double x, double y) {
                     const double wavy = y - s * 3 * Noise(x / (s * 7), 0.5, seed);
                     return std::max(d(x, y), wavy - (b.y + depth));
                   }};
  c.Fill(Grow(snow, s * 1.2), kSnowEdge);
  c.Fill(snow, Vertical(b.y, b.y + depth, kSnowWhite, {206, 222, 240, 1}));
}

// A string of baubles hanging along the polyline, `count` of them.
void Garland(Canvas& c, const std::vector<Point>& along, int count, double s) {
  std::vector<Point> sagging;
  for (size_t i = 0; i + 1 < along.size(); ++i) {
    for (int k = 0; k < 8; ++k) {
      const double t = k / 8.0;
      sagging.push_back({along[i].x + (along[i + 1].x - along[i].x) * t,
                         along[i].y + (along[i + 1].y - along[i].y) * t + s * 3 * std::sin(kPi * t)});
    }
  }
  sagging.push_back(along.back());
  c.Fill(Path(sagging, s * 0.6), {40, 110, 50, 1});
  for (int i = 0; i < count; ++i) {
    const Point p = sagging[static_cast<size_t>((i + 0.5) * sagging.size() / count)];
    c.Fill(Circle(p.x, p.y + s * 1.5, s * 2.2), kInk);
    c.Fill(Circle(p.x, p.y + s * 1.5, s * 1.6), kBauble[i % 4]);
  }
}

// The foundation every building rises from, and the little flag planted in it.
void Foundation(Canvas& c, double w, double ground, double s, uint32_t seed) {
  const Box base{w * 0.12, ground - s * 10, w * 0.76, s * 10};
  Inked(c, Rect(base, s * 2), [=](double x, double y) { return Shade(kStone, 0.8 + 0.3 * Noise(x / (s * 6), y / (s * 4), seed)); },
        s * 1.4);
}
void Flag(Canvas& c, double x, double ground, double s, double phase) {
  c.Fill(Capsule({x, ground - s * 10}, {x, ground - s * 40}, s * 1.2), kInk);
  std::vector<Point> cloth;
  for (int i = 0; i <= 6; ++i) cloth.push_back({x + s * 3 * i, ground - s * 40 + s * 1.5 * std::sin(phase + i * 0.9)});
  for (int i = 6; i >= 0; --i) cloth.push_back({x + s * 3 * i, ground - s * 30 + s * 1.5 * std::sin(phase + i * 0.9)});
  Inked(c, Polygon(cloth), Solid(kGold), s * 0.8);
}

// Where a building's extra pieces go: the snow on its roof, its decorations, its foundation.
struct Extras {
  std::vector<Point> roof;  // the snow lies along its top
  double snowDepth;
  std::vector<Point> garland;  // the decorations hang along it
  int baubles;
  double w, ground, s;
  double driftX, driftWidth;  // the snow drift by a ruin: its middle and half its width, shares of w
};

// The pieces every farm building has besides itself: part=snow|snow_broken|decoration|foundation|
// flag.
void PaintExtra(Canvas& c, const std::string& part, const Extras& e, uint32_t seed, double phase) {
  if (part == "snow" || part == "snow_broken") {
    SnowCap(c, Polygon(e.roof), e.snowDepth, e.s, seed);
    if (part == "snow_broken") c.Fill(Ellipse(e.w * e.driftX, e.ground, e.w * e.driftWidth, e.s * 3), kSnowWhite);
  } else if (part == "decoration") {
    Garland(c, e.garland, e.baubles, e.s);
  } else if (part == "foundation") {
    Foundation(c, e.w, e.ground, e.s, seed);
  } else {
    Flag(c, e.w * 0.2, e.ground, e.s, phase);
  }
}

// ---- The farm.

struct Barn {
  double w, h, ground, s;
  Box walls;
  std::vector<Point> roof;
  Box door;
  Box field;  // the wheat field's fence, right of the barn
};

Barn BarnIn(Size size) {
  Barn b;
  b.w = size.w;
  b.h = size.h;
  b.ground = size.h - 8;
  b.s = size.w / 144;
  const double s = b.s;
  b.walls = {14 * s, 50 * s, 66 * s, b.ground - 50 * s};
  b.roof = {{47 * s, 14 * s}, {86 * s, 52 * s}, {8 * s, 52 * s}};
  b.door = {35 * s, 72 * s, 24 * s, b.ground - 72 * s};
  b.field = {84 * s, 58 * s, 56 * s, b.ground - 58 * s};
  return b;
}

void DrawBarn(Canvas& c, const Barn& b, bool broken, uint32_t seed) {
  const double s = b.s, line = std::max(1.2, s * 1.5);
  c.Soft(Ellipse(b.w * 0.5, b.ground, b.w * 0.48, b.h * 0.07), s * 4, kShadow);
  // The field: tilled earth inside a low fence (the clips draw the wheat on it).
  const Box f = b.field;
  c.Fill(Rect(f, s * 3), Vertical(f.y, f.y + f.h, {150, 104, 62, 1}, {118, 80, 46, 1}));
  for (double y = f.y + s * 5; y < f.y + f.h; y += s * 6) c.Fill(Quad({f.x + s * 2, y, f.w - s * 4, s}), WithAlpha(kInk, 0.25));
  for (double x = f.x; x <= f.x + f.w + 0.1; x += f.w / 4) {
    Inked(c, Quad({x - s, f.y - s * 6, s * 2.4, s * 10}), Solid(kWood), line * 0.6);
  }
  Inked(c, Quad({f.x, f.y - s * 4, f.w, s * 1.6}), Solid(kWoodLight), line * 0.5);
  // The barn's walls of upright boards, its trimmed door, a hay loft's hatch.
  const Box wl = b.walls;
  Inked(c, Quad(wl), [=](double x, double) { return Shade(kBarn, std::fmod(x - wl.x, s * 6) < s ? 0.72 : 1.0); }, line);
  Shape roof = Polygon(b.roof);
  if (broken) {
    roof = Subtract(std::move(roof), Polygon({{30 * s, 30 * s}, {52 * s, 10 * s}, {58 * s, 34 * s}, {44 * s, 40 * s}, {36 * s, 54 * s}}));
  }
  Inked(c, roof, Linear({40 * s, 14 * s}, {70 * s, 52 * s}, Shade(kShingle, 1.2), Shade(kShingle, 0.8)), line);
  for (int row = 1; row < 4; ++row) {
    const double y = 14 * s + row * 9.5 * s;
    c.Fill(Intersect(Quad({0, y - 0.5, b.w, 1.0}), Grow(roof, -line)), WithAlpha(kInk, 0.35));
  }
  const Box d = b.door;
  Inked(c, Quad(d), Solid(broken ? Shade(kBarn, 0.55) : Shade(kBarn, 0.85)), line);
  c.Stroke(Quad(d), s * 2, kTrim);
  c.Fill(Capsule({d.x, d.y}, {d.x + d.w, d.y + d.h}, s), kTrim);
  c.Fill(Capsule({d.x + d.w, d.y}, {d.x, d.y + d.h}, s), kTrim);
  const Box hatch{40 * s, 56 * s, 14 * s, 10 * s};
  Inked(c, Quad(hatch), Solid(broken ? Colour{46, 32, 24, 1} : Colour{236, 196, 86, 1}), line * 0.7);
  if (broken) {
    for (int i = 0; i < 3; ++i) {
      const double x = b.w * (0.1 + 0.22 * i), y = b.ground + s * (1 + i % 2 * 2);
      Inked(c, Capsule({x, y}, {x + s * 16, y - s * 4 * (i % 2 ? 1 : -1)}, s * 1.6), Solid(kWood), line * 0.7);
    }
    c.Fill(Circle(52 * s, 30 * s, s * 6), WithAlpha(kInk, 0.5 * Random(seed, 3)));
  }
}

// The field's wheat: rows of stalks bent by `lean` (-1 .. 1), cut down to `cut` (0 .. 1) of the
// field from the left.
void Wheat(Canvas& c, Size size, double lean, double cut, uint32_t seed) {
  const double s = size.w / 56, line = std::max(0.8, s * 0.6);
  for (int row = 0; row < 4; ++row) {
    const double y = size.h * (0.4 + 0.18 * row);
    for (int i = 0; i < 9; ++i) {
      const double x = size.w * (0.06 + 0.11 * i) + s * 2 * Random(seed, row, i);
      if (x < cut * size.w) {
        c.Fill(Capsule({x, y}, {x, y - s * 3}, line), kWheatDark);  // stubble
        continue;
      }
      const double tall = s * (11 + 3 * Random(seed, row + 10, i));
      const Point top{x + lean * s * 4, y - tall};
      c.Fill(Capsule({x, y}, top, line), kWheatDark);
      Inked(c, Ellipse(top.x, top.y, s * 1.6, s * 3.2), Solid(kWheat), line * 0.5);
    }
  }
}

// A sheaf of wheat standing in the field.
void Sheaf(Canvas& c, Point foot, double s) {
  const Shape sheaf = Polygon({{foot.x - s * 4, foot.y}, {foot.x - s * 2, foot.y - s * 10}, {foot.x - s * 5, foot.y - s * 16},
                               {foot.x + s * 5, foot.y - s * 16}, {foot.x + s * 2, foot.y - s * 10}, {foot.x + s * 4, foot.y}});
  Inked(c, sheaf, Vertical(foot.y - s * 16, foot.y, kWheat, kWheatDark), s * 0.6);
  c.Fill(Quad({foot.x - s * 2.5, foot.y - s * 10, s * 5, s * 1.4}), kWoodDark);
}

bool PaintFarm(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice(
      "part", {"building", "broken", "snow", "snow_broken", "decoration", "foundation", "flag", "idle", "work", "pause"});
  const uint32_t seed = Seed(keys);
  if (part == "idle" || part == "work" || part == "pause") {
    const double s = size.w / 56;
    if (part == "idle") {
      Wheat(c, size, std::sin(phase), 0, seed);
    } else if (part == "work") {
      const double t = phase / (2 * kPi);  // the sweep across the field
      Wheat(c, size, 0.3, t, seed);
      const Point hand{size.w * t, size.h * 0.35};
      const double swing = -0.6 + 1.2 * std::fmod(t * 4, 1.0);
      const Point blade{hand.x + s * 12 * std::cos(swing), hand.y + s * 8 + s * 6 * std::sin(swing)};
      c.Fill(Capsule({hand.x, hand.y - s * 8}, hand, s * 0.8), kWoodDark);
      Inked(c, Band({hand, {(hand.x + blade.x) / 2, hand.y + s * 2}, blade}, s * 1.6, s * 0.3), Solid(kSteel), s * 0.4);
      for (int i = 0; i < 5; ++i) {
        const double a = phase * 3 + i * 1.3;
        c.Fill(Capsule({blade.x + s * 3 * std::cos(a), blade.y - s * 4 * Random(seed, 7, i)},
                       {blade.x + s * 3 * std::cos(a) + s, blade.y - s * 4 * Random(seed, 7, i) - s}, s * 0.4),
               kWheat);
      }
    } else {
      Wheat(c, size, 0.0, 1.0, seed);
      for (int i = 0; i < 3; ++i) Sheaf(c, {size.w * (0.2 + 0.3 * i), size.h * (0.75 + 0.05 * (i % 2))}, s);
      for (int i = 0; i < 6; ++i) {
        const double fall = std::fmod(phase / (2 * kPi) + Random(seed, 9, i), 1.0);
        c.Fill(Circle(size.w * Random(seed, 8, i), size.h * (0.2 + 0.5 * fall), s * 0.5), WithAlpha(kWheat, 1 - fall));
      }
    }
    return true;
  }
  const Barn b = BarnIn(size);
  if (part == "building" || part == "broken") {
    DrawBarn(c, b, part == "broken", seed);
  } else {
    PaintExtra(c, part, {b.roof, 14 * b.s, {b.roof[2], b.roof[0], b.roof[1]}, 7, b.w, b.ground, b.s, 0.3, 0.2}, seed,
               phase);
  }
  return true;
}

// ---- The windmill.

struct Mill {
  double w, h, ground, s;
  std::vector<Point> tower;
  std::vector<Point> cap;
  Box door;
};

Mill MillIn(Size size) {
  Mill m;
  m.w = size.w;
  m.h = size.h;
  m.ground = size.h - 8;
  m.s = size.w / 144;
  const double s = m.s;
  m.tower = {{50 * s, 42 * s}, {94 * s, 42 * s}, {104 * s, m.ground}, {40 * s, m.ground}};
  m.cap = {{44 * s, 44 * s}, {48 * s, 26 * s}, {72 * s, 14 * s}, {96 * s, 26 * s}, {100 * s, 44 * s}};
  m.door = {62 * s, m.ground - 30 * s, 20 * s, 30 * s};
  return m;
}

void DrawMill(Canvas& c, const Mill& m, bool broken, uint32_t seed) {
  const double s = m.s, line = std::max(1.2, s * 1.5);
  c.Soft(Ellipse(m.w * 0.5, m.ground, m.w * 0.42, m.h * 0.05), s * 4, kShadow);
  Inked(c, Polygon(m.tower), [=](double x, double y) {
    const double course = std::fmod(y, s * 8) < s ? 0.7 : 1.0;
    return Shade(kStone, course * (0.85 + 0.25 * Noise(x / (s * 8), y / (s * 8), seed)));
  }, line);
  Shape cap = Polygon(m.cap);
  if (broken) cap = Subtract(std::move(cap), Polygon({{60 * s, 10 * s}, {84 * s, 12 * s}, {78 * s, 30 * s}, {66 * s, 34 * s}}));
  Inked(c, cap, Linear({60 * s, 14 * s}, {90 * s, 44 * s}, Shade(kWood, 1.15), Shade(kWoodDark, 0.9)), line);
  const Box d = m.door;
  const Shape door = Union(Quad({d.x, d.y + d.w / 2, d.w, d.h - d.w / 2}), Circle(d.x + d.w / 2, d.y + d.w / 2, d.w / 2));
  Inked(c, door, Vertical(d.y, d.y + d.h, kWood, kWoodDark), line);
  const Box window{66 * s, 56 * s, 12 * s, 12 * s};
  Inked(c, Circle(window.x + window.w / 2, window.y + window.h / 2, window.w / 2),
        Solid(broken ? Colour{46, 32, 24, 1} : Colour{255, 224, 140, 1}), line * 0.7);
  // The hub the sails turn on.
  Inked(c, Circle(72 * s, 34 * s, s * 4), Solid(kWoodDark), line * 0.7);
  for (int i = 0; i < 2; ++i) {
    const Point p{m.w * (0.16 + 0.66 * i), m.ground - s * 6};
    Inked(c, Ellipse(p.x, p.y, s * 8, s * 7), Solid(kParchment), line * 0.7);
    c.Fill(Capsule({p.x - s * 3, p.y - s * 6}, {p.x + s * 3, p.y - s * 6}, s), kWoodDark);
  }
  if (broken) {
    for (int i = 0; i < 3; ++i) {
      const double x = m.w * (0.14 + 0.26 * i), y = m.ground + s * (1 + i % 2 * 2);
      Inked(c, Capsule({x, y}, {x + s * 18, y - s * 4 * (i % 2 ? 1 : -1)}, s * 1.6), Solid(kCanvasSail), line * 0.7);
    }
  }
}

bool PaintWindmill(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part =
      keys.Choice("part", {"building", "broken", "snow", "snow_broken", "decoration", "foundation", "flag"});
  const uint32_t seed = Seed(keys);
  const Mill m = MillIn(size);
  if (part == "building" || part == "broken") {
    DrawMill(c, m, part == "broken", seed);
  } else {
    PaintExtra(c, part, {m.cap, 12 * m.s, {m.cap[0], m.cap[2], m.cap[4]}, 6, m.w, m.ground, m.s, 0.5, 0.3}, seed, phase);
  }
  return true;
}

// The cross: four lattice sails about the hub, face on, filling the square.
bool PaintSails(Canvas& c, Size size, Keys&, double, std::string*) {
  const Point hub{size.w / 2, size.h / 2};
  const double r = std::min(size.w, size.h) / 2 - 1, s = r / 48, line = std::max(1.0, s * 1.2);
  for (int i = 0; i < 4; ++i) {
    const double a = kPi / 4 + i * kPi / 2, ca = std::cos(a), sa = std::sin(a);
    const auto at = [&](double along, double across) {
      return Point{hub.x + along * ca - across * sa, hub.y + along * sa + across * ca};
    };
    const Shape sail = Polygon({at(r * 0.22, 0), at(r * 0.98, 0), at(r * 0.98, s * 11), at(r * 0.22, s * 9)});
    Inked(c, sail, Solid(kCanvasSail), line);
    for (int k = 1; k < 5; ++k) {
      const double along = r * (0.22 + 0.19 * k);
      c.Fill(Capsule(at(along, 0), at(along, s * 10), line * 0.4), WithAlpha(kInk, 0.5));
    }
    Inked(c, Capsule(hub, at(r, 0), s * 2), Solid(kWoodDark), line * 0.6);
  }
  Inked(c, Circle(hub.x, hub.y, s * 6), Solid(kWood), line);
  return true;
}

}  // namespace

const std::vector<Painter>& FarmPainters() {
  static const std::vector<Painter> painters = {
      {"farm", PaintFarm},
      {"windmill", PaintWindmill},
      {"sails", PaintSails},
  };
  return painters;
}

}  // namespace paint
