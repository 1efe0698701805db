// What blocks a level's roads until the workers clear it away, each filling its frame: a fallen
// log or cave roots, a stone, a snow drift, a pit, a puddle, ice, thorns and a spider web. The
// parts: body (the obstacle), snow (the cap a snowy placement lays over a log or a stone),
// shadow (a log's or the thorns' shadow on the ground) and remains (the torn threads a web
// leaves).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSnowCap{248, 251, 255, 1};
constexpr Colour kSnowCapShade{200, 216, 238, 1};
constexpr Colour kEarth{120, 84, 52, 1};
constexpr Colour kEarthDark{70, 46, 26, 1};
constexpr Colour kIce{196, 230, 248, 0.9};
constexpr Colour kThorn{78, 96, 42, 1};
constexpr Colour kThread{236, 240, 246, 0.85};

// A log lying across the frame, its cut end on the right.
Shape LogShape(Size s) { return Rect({s.w * 0.06, s.h * 0.3, s.w * 0.88, s.h * 0.5}, s.h * 0.25); }
// A heap of rounded stones filling the lower part of the frame.
Shape StoneShape(Size s, uint32_t seed) {
  // The wide ellipse is the base that joins the stones; the three circles stand at 0.25, 0.5 and
  // 0.75 of the width. Each circle's centre rises with its radius, so its foot stays near one
  // level: with a height of 100 and r = 20 the centre is at 63 and the foot at 83, above the
  // ellipse's foot at 94. The same size and seed give the same heap, which the snow part depends
  // on.
  Shape heap = Ellipse(s.w * 0.5, s.h * 0.6, s.w * 0.36, s.h * 0.34);
  for (int i = 0; i < 3; ++i) {
    const double x = s.w * (0.25 + 0.25 * i), r = s.h * (0.18 + 0.08 * Random(seed, i));
    heap = Union(heap, Circle(x, s.h * 0.75 - r * 0.6, r));
  }
  return heap;
}
Shape DriftShape(Size s) {
  return Union(Ellipse(s.w * 0.5, s.h * 0.7, s.w * 0.46, s.h * 0.3), Ellipse(s.w * 0.4, s.h * 0.5, s.w * 0.26, s.h * 0.3));
}
// A cap of snow over the top of a shape.
void SnowCap(Canvas& c, const Shape& under, double depth) {
  // Taking away the shape moved down by depth leaves just the part near its upper edge: thick
  // where the top is flat, thinning to nothing where the side is upright.
  const Shape cap = Subtract(under, Move(under, 0, depth));
  const Box b = under.bounds;
  // The gradient is twice as long as the cap is deep, so a flat top gets only halfway to the shade
  // colour, and the rounded shoulders lower down take the darker half.
  c.Fill(cap, Vertical(b.y, b.y + depth * 2, kSnowCap, kSnowCapShade));
}

void PaintLog(Pen& pen, Size s, bool big) {
  const Shape log = LogShape(s);
  pen.Solid(log, big ? kWoodDark : kBark);
  // The cut end is an ellipse half as wide as it is high. Its centre lies r * 0.5 left of 0.94 of
  // the width, so its right edge meets the right edge of LogShape; change the two together.
  const double r = s.h * 0.24;
  pen.Solid(Ellipse(s.w * 0.94 - r * 0.5, s.h * 0.55, r * 0.5, r), kWoodLight);
  pen.c.Fill(Ellipse(s.w * 0.94 - r * 0.5, s.h * 0.55, r * 0.2, r * 0.4), kWood);
  // Bark lines and a broken branch.
  for (int i = 1; i < 5; ++i) {
    const double x = s.w * (0.1 + 0.18 * i);
    pen.c.Fill(Path({{x, s.h * 0.38}, {x + s.w * 0.06, s.h * 0.4}}, 0.8), kWoodDark);
  }
  // The branch starts at 0.32 of the height, just inside the log's top edge at 0.3, so that no gap
  // shows between them.
  pen.Solid(Path({{s.w * 0.35, s.h * 0.32}, {s.w * 0.3, s.h * 0.1}}, s.h * 0.05), kBark);
  pen.c.Fill(Circle(s.w * 0.29, s.h * 0.1, s.h * 0.1), kLeafDark);
}

void PaintRoots(Pen& pen, Size s, uint32_t seed) {
  for (int i = 0; i < 4; ++i) {
    // The roots start at 0.2, 0.38, 0.56 and 0.74 of the height and end a tenth lower; the seed
    // moves just the middle point, by up to 0.15 of the height either way for a Random between 0
    // and 1.
    const double y0 = s.h * (0.2 + 0.18 * i), bend = s.h * (Random(seed, i) - 0.5) * 0.3;
    pen.Solid(Band({{s.w * 0.04, y0}, {s.w * 0.5, y0 + bend}, {s.w * 0.96, y0 + s.h * 0.1}}, s.h * 0.12, s.h * 0.04),
              kWoodDark);
  }
}

void PaintThorns(Pen& pen, Size s, uint32_t seed) {
  for (int i = 0; i < 6; ++i) {
    // The centres are 0.15 of the width apart and each bush reaches 0.12 to either side, so
    // neighbours overlap and the hedge has no gaps. The first begins at the frame's left edge, the
    // last ends at 0.99.
    const double cx = s.w * (0.12 + 0.15 * i), cy = s.h * (0.45 + 0.2 * Random(seed, i));
    const Shape bush = Ellipse(cx, cy, s.w * 0.12, s.h * 0.3);
    pen.Solid(bush, kThorn);
    for (int k = 0; k < 5; ++k) {
      // The angles run from 1.1 to 1.9 pi, where the sine is negative; y grows downwards, so the
      // thorns sit on the upper half, the middle one pointing straight up. Their feet are a little
      // inside the bush's edge, and their length of 4 does not grow with the frame.
      const double a = std::numbers::pi * (1.1 + 0.2 * k);
      const Point from{cx + std::cos(a) * s.w * 0.1, cy + std::sin(a) * s.h * 0.25};
      pen.c.Fill(Polygon({from, {from.x + std::cos(a) * 4, from.y + std::sin(a) * 4}, {from.x + 2, from.y}}), kInk);
    }
  }
}

void PaintWeb(Canvas& c, Size s, bool remains, uint32_t seed) {
  const double cx = s.w / 2, cy = s.h / 2, r = std::min(cx, cy) * 0.95;
  constexpr int kSpokes = 8;
  for (int i = 0; i < kSpokes; ++i) {
    const double a = 2 * std::numbers::pi * i / kSpokes;
    // A torn thread keeps 0.2 to 0.5 of the radius by the seed; a whole web takes no chance from
    // it.
    const double reach = remains ? r * (0.2 + 0.3 * Random(seed, i)) : r;
    c.Fill(Path({{cx, cy}, {cx + std::cos(a) * reach, cy + std::sin(a) * reach}}, 0.7), kThread);
    if (remains) continue;
    for (int ring = 1; ring <= 4; ++ring) {
      // Each piece of a ring is a straight thread to the next spoke; for the last spoke b is a
      // full turn, which closes the ring. Dividing by 4.5 puts the fourth ring at 0.89 of the
      // radius, so the spokes' ends stand out beyond it.
      const double b = 2 * std::numbers::pi * (i + 1) / kSpokes, d = r * ring / 4.5;
      c.Fill(Path({{cx + std::cos(a) * d, cy + std::sin(a) * d}, {cx + std::cos(b) * d, cy + std::sin(b) * d}}, 0.5),
             kThread);
    }
  }
}

// kind=log|bigLog|roots|stone|snow|pit|puddle|ice|thorns|web, part=body|snow|shadow|remains, seed.
bool PaintObstacle(Canvas& c, Size s, Keys& keys, double, std::string* error) {
  const std::string kind =
      keys.Choice("kind", {"log", "bigLog", "roots", "stone", "snow", "pit", "puddle", "ice", "thorns", "web"});
  const std::string part = keys.Choice("part", {"body", "snow", "shadow", "remains"});
  const uint32_t seed = Seed(keys);
  Pen pen{c};
  if (part == "shadow") {
    c.Soft(Ellipse(s.w * 0.5, s.h * 0.7, s.w * 0.45, s.h * 0.22), s.h * 0.08, kShadow);
    return true;
  }
  if (part == "snow") {
    if (kind == "log" || kind == "bigLog") {
      // The cap is cut from the same shape, size and seed that the body is painted from; a
      // placement must give both parts the same frame and seed or the snow will not fit the
      // stones.
      SnowCap(c, LogShape(s), s.h * 0.14);
    } else if (kind == "stone") {
      SnowCap(c, StoneShape(s, seed), s.h * 0.16);
    } else {
      *error = "only logs and stones have a snow cap";
      return false;
    }
    return true;
  }
  if (part == "remains") {
    if (kind != "web") {
      *error = "only a web leaves remains";
      return false;
    }
    PaintWeb(c, s, true, seed);
    return true;
  }
  if (kind == "log" || kind == "bigLog") {
    PaintLog(pen, s, kind == "bigLog");
  } else if (kind == "roots") {
    PaintRoots(pen, s, seed);
  } else if (kind == "stone") {
    const Shape heap = StoneShape(s, seed);
    pen.Solid(heap, kStone);
    pen.Shine(heap);
  } else if (kind == "snow") {
    const Shape drift = DriftShape(s);
    c.Fill(Grow(drift, 1.0), kSnowCapShade);
    c.Fill(drift, Vertical(drift.bounds.y, drift.bounds.y + drift.bounds.h, kSnowCap, kSnowCapShade));
  } else if (kind == "pit") {
    const Shape rim = Ellipse(s.w * 0.5, s.h * 0.5, s.w * 0.46, s.h * 0.42);
    c.Fill(rim, kEarth);
    // The hole is the rim drawn in by a tenth of the height, which leaves a ring of lighter earth
    // round it.
    c.Fill(Grow(rim, -s.h * 0.1), Vertical(0, s.h, kEarthDark, Shade(kEarthDark, 0.6)));
  } else if (kind == "puddle") {
    const Shape water = Union(Ellipse(s.w * 0.45, s.h * 0.5, s.w * 0.4, s.h * 0.36), Ellipse(s.w * 0.65, s.h * 0.6, s.w * 0.3, s.h * 0.3));
    c.Fill(Grow(water, 1.5), kEarth);
    c.Fill(water, Vertical(0, s.h, kWater, kWaterDeep));
    pen.Shine(water, 0.5);
  } else if (kind == "ice") {
    const Shape sheet = Ellipse(s.w * 0.5, s.h * 0.5, s.w * 0.47, s.h * 0.42);
    c.Fill(sheet, kIce);
    for (int i = 0; i < 4; ++i) {
      // The cracks lean by at most 0.04 of the width and span 0.3 to 0.7 of the height, short
      // enough for the outer two to stay on the rounded sheet.
      const double x = s.w * (0.2 + 0.2 * i);
      c.Fill(Path({{x, s.h * 0.3}, {x + s.w * 0.08 * (Random(seed, i) - 0.5), s.h * 0.7}}, 0.6), WithAlpha(kWhite, 0.8));
    }
  } else if (kind == "thorns") {
    PaintThorns(pen, s, seed);
  } else {
    // The web is what is left of the list given to Choice; a kind added there without a branch of
    // its own would be painted as a web.
    PaintWeb(c, s, false, seed);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& ObstaclePainters() {
  static const std::vector<Painter> painters = {{"obstacle", PaintObstacle}};
  return painters;
}

}  // namespace paint
