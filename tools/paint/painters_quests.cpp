// What the workers find and gather on the quest and food levels, each filling its rectangle and
// standing on its bottom edge: the berry bush (bare, its berries, the snow on it, its shadow), the
// mushroom field (the bare patch, the caps on it), the bird's nest (empty, its eggs, its shadow);
// the quest chests (on land, floating, the floating one's reflection), the crate box and its snow,
// the wrapped presents and the three lost tools with the outlines they leave.
//
// The pieces of one object are painted into rectangles of one size, so that the game draws them at
// one place: the berries land on the bush's twigs, the eggs in the nest's hollow.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kBerry{196, 32, 58, 1};
constexpr Colour kSnow{244, 248, 255, 1};
constexpr Colour kCap{196, 72, 40, 1};
constexpr Colour kStem{240, 230, 206, 1};
constexpr Colour kSoil{112, 84, 54, 1};
constexpr Colour kStraw{196, 160, 88, 1};
constexpr Colour kEgg{236, 228, 204, 1};
constexpr Colour kIron{84, 88, 96, 1};

// The outline's thickness: 4% of the shorter side but at least 1, so 50 x 40 gives 1.6 and 20 x 20
// gives 1 instead of 0.8.
double LineOf(Size size) { return std::max(1.0, std::min(size.w, size.h) * 0.04); }

// The bush's leafy mound: overlapping round clumps over the bottom of the rectangle.
std::vector<Point> BushClumps(Size s) {
  // The parts of the bush that lie on it, the berries and the snow, take their places from these
  // centres, so moving a clump moves all of them together.
  return {{s.w * 0.3, s.h * 0.62}, {s.w * 0.52, s.h * 0.5}, {s.w * 0.72, s.h * 0.64},
          {s.w * 0.44, s.h * 0.72}, {s.w * 0.62, s.h * 0.76}};
}

// part=empty|berries|snow|shadow.
bool PaintBerryBush(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"empty", "berries", "snow", "shadow"});
  const double r = s.h * 0.22, line = LineOf(s);
  const std::vector<Point> clumps = BushClumps(s);
  if (part == "shadow") {
    c.Soft(Ellipse(s.w * 0.52, s.h * 0.9, s.w * 0.42, s.h * 0.09), s.h * 0.05, kShadow);
  } else if (part == "empty") {
    Shape mound = Circle(clumps[0].x, clumps[0].y, r);
    for (const Point& p : clumps) mound = Union(mound, Circle(p.x, p.y, r));
    // The outline is the grown shape in ink with the shape itself laid over it, so just a rim of
    // line's width shows. The clumps are united first; outlined one by one they would show ink
    // lines inside the bush.
    c.Fill(Grow(mound, line), kInk);
    c.Fill(mound, Vertical(s.h * 0.25, s.h * 0.95, kLeaf, kLeafDark));
    for (const Point& p : clumps) c.Fill(Circle(p.x - r * 0.3, p.y - r * 0.35, r * 0.35), WithAlpha(kLeafLight, 0.5));
  } else if (part == "berries") {
    for (int i = 0; i < 14; ++i) {
      // The berries go round the clumps in turn: 14 over 5 gives three to each of the first four
      // and two to the last.
      const Point& at = clumps[i % clumps.size()];
      // The seed is fixed at 7, so the berries lie the same way on every bush. At most 0.75 r from
      // the centre and 0.2 r in radius, a berry stays within its clump, apart from its ink rim.
      const double a = 2 * kPi * Random(7, i), d = r * 0.75 * Random(7, i, 1);
      const double x = at.x + std::cos(a) * d, y = at.y + std::sin(a) * d * 0.8, b = r * 0.2;
      c.Fill(Circle(x, y, b + line * 0.5), kInk);
      c.Fill(Circle(x, y, b), Radial({x - b * 0.3, y - b * 0.3}, b, Shade(kBerry, 1.5), kBerry));
    }
  } else {
    for (const Point& p : clumps) {
      // The rectangle keeps the clump's top 0.9 r and cuts the snow off level just above the
      // centre: for r = 20 it is 18 deep.
      c.Fill(Intersect(Circle(p.x, p.y, r), Rect({p.x - r, p.y - r, 2 * r, r * 0.9})), WithAlpha(kSnow, 0.95));
    }
  }
  return true;
}

// part=field|caps.
bool PaintMushrooms(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"field", "caps"});
  const double line = LineOf(s);
  if (part == "field") {
    c.Soft(Ellipse(s.w * 0.5, s.h * 0.78, s.w * 0.46, s.h * 0.2), s.h * 0.06, WithAlpha(kSoil, 0.8));
    for (int i = 0; i < 10; ++i) {
      const double x = s.w * (0.1 + 0.8 * Random(3, i)), y = s.h * (0.68 + 0.2 * Random(3, i, 1));
      c.Fill(Path({{x, y}, {x - s.w * 0.02, y - s.h * 0.12}}, line * 0.4), kLeafDark);
    }
    return true;
  }
  // Each row is the middle across, the foot down and the size, as fractions of the rectangle. The
  // size is scaled by 2.2 below: 0.2 in a height of 100 makes a mushroom of size 44. Later rows
  // are painted over earlier ones, so the two small ones with the lowest feet come last and stand
  // in front.
  const double spots[][3] = {{0.26, 0.78, 0.16}, {0.5, 0.7, 0.2}, {0.72, 0.8, 0.15}, {0.4, 0.86, 0.11}, {0.62, 0.9, 0.1}};
  for (const auto& m : spots) {
    const double x = s.w * m[0], foot = s.h * m[1], size = s.h * m[2] * 2.2;
    const Shape stem = Rect({x - size * 0.14, foot - size * 0.55, size * 0.28, size * 0.55}, size * 0.08);
    c.Fill(Grow(stem, line * 0.6), kInk);
    c.Fill(stem, kStem);
    // The rectangle ends 0.48 of the size above the foot and gives the cap its flat underside. The
    // stem reaches up to 0.55, so the cap, painted later, hides the stem's top; shortening either
    // by more than 0.07 opens a gap.
    const Shape cap = Intersect(Ellipse(x, foot - size * 0.5, size * 0.5, size * 0.42),
                                Rect({x - size, foot - size * 1.2, 2 * size, size * 0.72}));
    c.Fill(Grow(cap, line * 0.6), kInk);
    c.Fill(cap, Vertical(foot - size, foot - size * 0.5, Shade(kCap, 1.3), kCap));
    c.Fill(Circle(x - size * 0.18, foot - size * 0.72, size * 0.07), kStem);
    c.Fill(Circle(x + size * 0.16, foot - size * 0.66, size * 0.06), kStem);
  }
  return true;
}

// part=empty|eggs|shadow.
bool PaintNest(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"empty", "eggs", "shadow"});
  // The bowl, the eggs and the shadow are all measured from this middle and these radii, which
  // keeps the eggs over the hollow when the parts are painted separately.
  const double cx = s.w / 2, cy = s.h * 0.62, rx = s.w * 0.44, ry = s.h * 0.3, line = LineOf(s);
  if (part == "shadow") {
    c.Soft(Ellipse(cx + s.w * 0.04, s.h * 0.9, rx * 1.05, s.h * 0.1), s.h * 0.06, kShadow);
  } else if (part == "empty") {
    const Shape bowl = Ellipse(cx, cy, rx, ry);
    c.Fill(Grow(bowl, line), kInk);
    c.Fill(bowl, Vertical(cy - ry, cy + ry, kStraw, Shade(kStraw, 0.6)));
    c.Fill(Ellipse(cx, cy - ry * 0.25, rx * 0.68, ry * 0.45), Shade(kSoil, 0.8));
    for (int i = 0; i < 18; ++i) {
      // The sine is negative over this range and is subtracted from cy, so the straws start on the
      // bowl's lower, front side, each running half a radian further round.
      const double a = kPi * (1.05 + 0.9 * Random(5, i)), a2 = a + 0.5;
      c.Fill(Path({{cx + std::cos(a) * rx * 0.9, cy - std::sin(a) * ry * 0.9},
                   {cx + std::cos(a2) * rx * 0.95, cy - std::sin(a2) * ry * 0.6}},
                  line * 0.35),
             Shade(kStraw, 0.45));
    }
  } else {
    for (const double dx : {-0.2, 0.0, 0.2}) {
      // The middle egg lies higher than its neighbours. The comparison with 0.0 is exact because
      // dx comes straight from the list and is never calculated.
      const double x = cx + rx * dx * 1.4, y = cy - ry * (dx == 0.0 ? 0.45 : 0.25), er = s.h * 0.13;
      c.Fill(Ellipse(x, y, er * 0.8 + line * 0.5, er + line * 0.5), kInk);
      c.Fill(Ellipse(x, y, er * 0.8, er), Radial({x - er * 0.3, y - er * 0.4}, er * 1.2, kWhite, kEgg));
    }
  }
  return true;
}

// A wooden chest from the front, its iron bands and lock: the body in the rectangle's lower part.
void ChestBody(Canvas& c, Size s, double line, double tint) {
  const Box body{s.w * 0.1, s.h * 0.34, s.w * 0.8, s.h * 0.56};
  const Shape lid = Rect({s.w * 0.08, s.h * 0.12, s.w * 0.84, s.h * 0.3}, s.h * 0.12);
  // Body and lid are united before growing, so the ink runs round the whole chest. The lid ends at
  // 0.42 of the height and the body begins at 0.34; the lid is filled later and covers the
  // overlap.
  c.Fill(Grow(Union(Rect(body, line), lid), line), kInk);
  c.Fill(Rect(body, line), Vertical(body.y, body.y + body.h, Shade(kWood, tint * 1.1), Shade(kWoodDark, tint)));
  c.Fill(lid, Vertical(s.h * 0.12, s.h * 0.42, Shade(kWoodLight, tint), Shade(kWood, tint)));
  // The iron bands run from the lid's top at 0.12 down to 0.9, the body's bottom edge, so they
  // must follow both fills and change with either box.
  for (const double x : {0.24, 0.76}) c.Fill(Rect({s.w * x - s.w * 0.05, s.h * 0.12, s.w * 0.1, s.h * 0.78}), kIron);
  c.Fill(Rect({s.w * 0.42, s.h * 0.36, s.w * 0.16, s.h * 0.18}, line), kGold);
  c.Fill(Circle(s.w * 0.5, s.h * 0.44, s.h * 0.03), kInk);
}

// part=land|water|reflection.
bool PaintQuestChest(Canvas& c, Size s, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"land", "water", "reflection"});
  const double line = LineOf(s);
  if (part == "reflection") {
    for (int i = 0; i < 5; ++i) {
      // Five bars, each lower, shorter and fainter than the one before: the opacity falls from 0.5
      // to 0.18. Adding i to the phase puts their sway out of step, and the picture repeats after
      // a phase of 2 pi.
      const double y = s.h * (0.15 + 0.17 * i), wob = std::sin(phase + i) * s.w * 0.03;
      c.Fill(Rect({s.w * 0.12 + wob, y, s.w * 0.76 * (1 - 0.12 * i), s.h * 0.08}, s.h * 0.04),
             WithAlpha(Shade(kWood, 0.8), 0.5 - 0.08 * i));
    }
    return true;
  }
  if (part == "land") c.Soft(Ellipse(s.w * 0.5, s.h * 0.92, s.w * 0.46, s.h * 0.07), s.h * 0.04, kShadow);
  ChestBody(c, s, line, part == "water" ? 0.92 : 1.0);
  if (part == "water") {
    // The water goes over the finished chest: it starts at 0.78 of the height and the body ends at
    // 0.9, so the lowest part shows through it as if sunk. Painted first, it would leave the chest
    // standing on top.
    c.Fill(Rect({0, s.h * 0.78, s.w, s.h * 0.22}), WithAlpha(kWater, 0.7));
    c.Fill(Path({{s.w * 0.04, s.h * 0.8}, {s.w * 0.96, s.h * 0.8}}, line * 0.5), WithAlpha(kWhite, 0.7));
  }
  return true;
}

// part=box|snow.
bool PaintCrateBox(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"box", "snow"});
  const double line = LineOf(s);
  const Box b{s.w * 0.1, s.h * 0.2, s.w * 0.8, s.h * 0.72};
  if (part == "snow") {
    // The snow lies from 0.12 to 0.28 of the height, across the box's top edge at 0.2, and is one
    // line wider on each side to cover the ink outline too.
    c.Fill(Rect({b.x - line, b.y - s.h * 0.08, b.w + 2 * line, s.h * 0.16}, s.h * 0.08), kSnow);
    c.Fill(Ellipse(b.x + b.w * 0.3, b.y + s.h * 0.07, b.w * 0.1, s.h * 0.05), kSnow);
    return true;
  }
  c.Soft(Ellipse(s.w * 0.5, s.h * 0.93, s.w * 0.46, s.h * 0.06), s.h * 0.04, kShadow);
  c.Fill(Grow(Rect(b), line), kInk);
  c.Fill(Rect(b), Vertical(b.y, b.y + b.h, kWoodLight, kWood));
  for (int i = 1; i < 4; ++i) c.Fill(Path({{b.x, b.y + b.h * i / 4}, {b.x + b.w, b.y + b.h * i / 4}}, line * 0.3), kWoodDark);
  c.Fill(Path({{b.x, b.y}, {b.x + b.w, b.y + b.h}}, line * 0.9), kWoodDark);
  c.Fill(Path({{b.x + b.w, b.y}, {b.x, b.y + b.h}}, line * 0.9), kWoodDark);
  // The frame comes last, to cover the ends of the planks and of the crossed boards.
  c.Stroke(Rect(b), line * 0.8, kWoodDark);
  return true;
}

// look=0..4: a wrapped box tied with a ribbon, in its own colours.
bool PaintPresent(Canvas& c, Size s, Keys& keys, double, std::string*) {
  // The look is the index into both tables, so a new look needs an entry in each and a higher
  // limit in the Integer call.
  static constexpr Colour kPapers[] = {{208, 40, 48, 1}, {52, 120, 210, 1}, {60, 170, 80, 1}, {150, 70, 190, 1}, {236, 190, 40, 1}};
  static constexpr Colour kRibbons[] = {kGold, {240, 240, 240, 1}, {208, 40, 48, 1}, kGold, {52, 120, 210, 1}};
  const int look = keys.Integer("look", 0, 0, 4);
  const double line = LineOf(s);
  // Looks 0 to 4 are 0.5, 0.58, 0.66, 0.5 and 0.58 of the height tall; the top moves and the
  // bottom stays at 0.94.
  const double tall = 0.5 + 0.08 * (look % 3);
  const Box b{s.w * 0.14, s.h * (0.94 - tall), s.w * 0.72, s.h * tall};
  c.Soft(Ellipse(s.w * 0.5, s.h * 0.94, s.w * 0.42, s.h * 0.05), s.h * 0.03, kShadow);
  c.Fill(Grow(Rect(b), line), kInk);
  c.Fill(Rect(b), Vertical(b.y, b.y + b.h, Shade(kPapers[look], 1.2), Shade(kPapers[look], 0.8)));
  const Colour ribbon = kRibbons[look];
  c.Fill(Rect({b.x + b.w * 0.44, b.y, b.w * 0.12, b.h}), ribbon);
  c.Fill(Rect({b.x, b.y + b.h * 0.4, b.w, b.h * 0.14}), ribbon);
  const double bx = b.x + b.w * 0.5, by = b.y;
  for (const double side : {-1.0, 1.0}) {
    // Each loop's middle is as far from the knot as the loop is wide to one side, so the two meet
    // there, and they dip 0.01 of the height into the box so that the bow rests on it.
    const Shape loop = Ellipse(bx + side * s.w * 0.12, by - s.h * 0.06, s.w * 0.12, s.h * 0.07);
    c.Fill(Grow(loop, line * 0.6), kInk);
    c.Fill(loop, ribbon);
  }
  return true;
}

// kind=pick|spade|hammer, outline=1|0: the tool lying on the ground, or the pale print it leaves.
bool PaintTool(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"pick", "spade", "hammer"});
  const bool outline = keys.Integer("outline", 0, 0, 1) == 1;
  const double line = LineOf(s);
  // The handle's upper end b lies within the spade's and the hammer's heads and close to the
  // pick's bend; keep it there when moving a head, or the tool comes apart.
  const Point a{s.w * 0.12, s.h * 0.78}, b{s.w * 0.72, s.h * 0.42};
  Shape head;
  if (kind == "pick") {
    head = Band(Curve({{s.w * 0.56, s.h * 0.12}, {s.w * 0.74, s.h * 0.36}, {s.w * 0.94, s.h * 0.56}}, 8), line * 1.4, line * 0.3);
    // The second arm starts at the bend of the first and tapers to the upper left, past the first
    // one's thick end, so the pick is pointed both ways.
    head = Union(head, Band(Curve({{s.w * 0.74, s.h * 0.36}, {s.w * 0.62, s.h * 0.2}, {s.w * 0.5, s.h * 0.08}}, 8), line * 1.4, line * 0.3));
  } else if (kind == "spade") {
    head = Rect({s.w * 0.7, s.h * 0.16, s.w * 0.24, s.h * 0.36}, s.h * 0.1);
  } else {
    head = Rect({s.w * 0.64, s.h * 0.2, s.w * 0.3, s.h * 0.24}, line);
  }
  const Shape handle = Capsule(a, b, line * 1.2);
  if (outline) {
    // Head and handle are united and filled once: the colour is half transparent, and two fills
    // would leave a darker patch where they overlap. The print is grown by 0.8 of a line, slightly
    // more than the tool's own outline of 0.6.
    c.Fill(Grow(Union(head, handle), line * 0.8), WithAlpha(kSoil, 0.45));
    return true;
  }
  c.Fill(Grow(handle, line * 0.6), kInk);
  c.Fill(handle, kWood);
  // The head follows the handle so that it covers the handle's end.
  c.Fill(Grow(head, line * 0.6), kInk);
  c.Fill(head, Vertical(s.h * 0.1, s.h * 0.6, Shade(kSteel, 1.2), Shade(kSteel, 0.7)));
  return true;
}

}  // namespace

const std::vector<Painter>& QuestPainters() {
  // The list is built at the first call and kept, so the reference stays good; the strings are the
  // names by which a painter is asked for.
  static const std::vector<Painter> painters = {
      {"berrybush", PaintBerryBush}, {"mushrooms", PaintMushrooms}, {"nest", PaintNest},
      {"questchest", PaintQuestChest}, {"cratebox", PaintCrateBox}, {"present", PaintPresent},
      {"tool", PaintTool}};
  return painters;
}

}  // namespace paint
