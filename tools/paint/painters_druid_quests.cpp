// The druids' quest things on a level: the cole bed and its crops, the forest restorator's
// standing stone, the magic acorn with its shadow, and the power crystals with their column, its
// light and the two runes.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSoil{112, 76, 44, 1};
constexpr Colour kCole{118, 176, 84, 1};
constexpr Colour kColeDark{64, 120, 60, 1};
constexpr Colour kWeed{120, 128, 52, 1};
constexpr Colour kMoss{96, 140, 70, 1};
constexpr Colour kSnowWhite{244, 248, 255, 1};
constexpr Colour kAcorn{176, 112, 48, 1};
constexpr Colour kCup{126, 92, 54, 1};

// A leaf from `foot` to `tip`, `wide` at its middle.
void Leaf(Canvas& c, Point foot, Point tip, double wide, Colour colour) {
  const Point mid{(foot.x + tip.x) / 2, (foot.y + tip.y) / 2};
  const double dx = tip.x - foot.x, dy = tip.y - foot.y, len = std::max(1.0, std::hypot(dx, dy));
  const Point side{-dy / len * wide, dx / len * wide};
  const Shape leaf = Polygon(Curve({foot, {mid.x + side.x, mid.y + side.y}, tip, {mid.x - side.x, mid.y - side.y}, foot}, 6));
  c.Fill(Grow(leaf, 1.0), kInk);
  c.Fill(leaf, Linear(foot, tip, Shade(colour, 0.8), Shade(colour, 1.2)));
}

// part=place|seedling|sprout|ripe|weed, seed: the cole bed's dug earth in its ring of stones, or
// what grows on it, all on the same middle.
bool PaintCole(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"place", "seedling", "sprout", "ripe", "weed"});
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, cy = size.h * 0.62;
  const double rx = size.w * 0.44, ry = size.h * 0.26;
  if (part == "place") {
    c.Fill(Ellipse(cx, cy + ry * 0.15, rx * 1.04, ry * 1.06), kShadow);
    c.Fill(Grow(Ellipse(cx, cy, rx, ry), 1.5), kInk);
    c.Fill(Ellipse(cx, cy, rx, ry), [=](double x, double y) {
      return Mix(Shade(kSoil, 1.15), Shade(kSoil, 0.7), 0.5 * Fbm(x / 5, y / 3, seed, 3) + 0.3 * (y - cy) / ry);
    });
    for (int row = -1; row <= 1; ++row) {
      c.Fill(Ellipse(cx, cy + row * ry * 0.45, rx * 0.8, ry * 0.1), WithAlpha(Shade(kSoil, 0.55), 0.7));
    }
    return true;
  }
  if (part == "seedling") {
    for (int i = -1; i <= 1; ++i) {
      const double x = cx + i * rx * 0.5;
      Leaf(c, {x, cy}, {x - size.w * 0.06, cy - size.h * 0.16}, size.w * 0.03, kLeafLight);
      Leaf(c, {x, cy}, {x + size.w * 0.06, cy - size.h * 0.14}, size.w * 0.03, kLeafLight);
    }
    return true;
  }
  if (part == "sprout") {
    for (int i = -1; i <= 1; ++i) {
      const double x = cx + i * rx * 0.5;
      for (int k = 0; k < 4; ++k) {
        const double a = std::numbers::pi * (1.15 + 0.7 * k / 3.0);
        Leaf(c, {x, cy}, {x + std::cos(a) * size.w * 0.13, cy + std::sin(a) * size.h * 0.3}, size.w * 0.045, kCole);
      }
    }
    return true;
  }
  if (part == "ripe") {
    const double r = std::min(size.w * 0.3, size.h * 0.36);
    const double hy = cy - r * 0.45;
    c.Fill(Ellipse(cx, cy, r * 1.1, r * 0.3), kShadow);
    for (int k = 0; k < 7; ++k) {
      const double a = std::numbers::pi * (0.9 + 1.2 * k / 6.0);
      Leaf(c, {cx, hy + r * 0.3}, {cx + std::cos(a) * r * 1.35, hy + r * 0.3 + std::sin(a) * r * 0.8}, r * 0.32,
           Shade(kColeDark, 0.9 + 0.2 * Random(seed, k, 1)));
    }
    c.Fill(Grow(Circle(cx, hy, r * 0.62), 1.5), kInk);
    c.Fill(Circle(cx, hy, r * 0.62), Radial({cx - r * 0.2, hy - r * 0.25}, r * 0.8, Shade(kCole, 1.35), kCole));
    for (int k = 0; k < 3; ++k) {
      const double a = std::numbers::pi * (1.2 + 0.3 * k);
      c.Fill(Path({{cx, hy + r * 0.2}, {cx + std::cos(a) * r * 0.5, hy + std::sin(a) * r * 0.5}}, 0.8),
             WithAlpha(kColeDark, 0.8));
    }
    return true;
  }
  // The weeds: tall ragged blades all over the bed.
  for (int k = 0; k < 16; ++k) {
    const double x = cx + (Random(seed, k, 2) - 0.5) * rx * 1.7;
    const double y = cy + (Random(seed, k, 3) - 0.5) * ry * 1.2;
    const double h = size.h * (0.3 + 0.35 * Random(seed, k, 4));
    const double lean = (Random(seed, k, 5) - 0.5) * size.w * 0.2;
    Leaf(c, {x, y}, {x + lean, y - h}, size.w * 0.025, Shade(kWeed, 0.8 + 0.4 * Random(seed, k, 6)));
  }
  return true;
}

// part=stone|snow, seed: the forest restorator, a mossy standing stone carved with a leaf rune on
// the bottom middle, or the snow lying on its top and its foot.
bool PaintRestorator(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"stone", "snow"});
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, foot = size.h * 0.94, top = size.h * 0.1, half = size.w * 0.3;
  const Shape stone = Polygon(Curve({{cx - half, foot}, {cx - half * 1.1, size.h * 0.5}, {cx - half * 0.7, top + size.h * 0.06},
                                     {cx, top}, {cx + half * 0.8, top + size.h * 0.08}, {cx + half * 1.05, size.h * 0.55},
                                     {cx + half, foot}, {cx - half, foot}},
                                    6));
  if (part == "snow") {
    c.Fill(Intersect(stone, Ellipse(cx, top + size.h * 0.05, half * 1.1, size.h * 0.09)), kSnowWhite);
    c.Fill(Ellipse(cx, foot, half * 1.5, size.h * 0.05), kSnowWhite);
    return true;
  }
  c.Fill(Ellipse(cx, foot, half * 1.4, size.h * 0.05), kShadow);
  c.Fill(Grow(stone, 1.5), kInk);
  c.Fill(stone, [=](double x, double y) {
    const Colour rock = Mix(Shade(kStone, 1.15), Shade(kStone, 0.7), std::clamp((x - cx) / half * 0.5 + 0.5, 0.0, 1.0));
    const double moss = SmoothStep(0.55, 0.75, Fbm(x / 7, y / 7, seed, 3) + 0.25 * (y - top) / (foot - top));
    return Mix(rock, kMoss, moss * 0.8);
  });
  // The leaf rune.
  const double ry = size.h * 0.48;
  c.Fill(Path({{cx, ry + size.h * 0.16}, {cx, ry - size.h * 0.16}}, 1.4), WithAlpha(kLeafLight, 0.9));
  for (const double side : {-1.0, 1.0}) {
    for (int k = 0; k < 3; ++k) {
      const double y = ry + size.h * (0.08 - 0.08 * k);
      c.Fill(Path({{cx, y}, {cx + side * half * 0.45, y - size.h * 0.07}}, 1.2), WithAlpha(kLeafLight, 0.9));
    }
  }
  return true;
}

// part=acorn|shadow: the magic acorn filling the rectangle (its cap at the top, a golden gleam),
// or its soft shadow on the ground.
bool PaintAcorn(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"acorn", "shadow"});
  const double cx = size.w / 2;
  if (part == "shadow") {
    c.Soft(Ellipse(cx, size.h / 2, size.w * 0.4, size.h * 0.3), size.h * 0.15, WithAlpha(kShadow, 0.8));
    return true;
  }
  const Shape nut = Ellipse(cx, size.h * 0.58, size.w * 0.34, size.h * 0.38);
  c.Fill(Grow(nut, 1.5), kInk);
  c.Fill(nut, Radial({cx - size.w * 0.1, size.h * 0.5}, size.w * 0.5, Shade(kAcorn, 1.3), Shade(kAcorn, 0.8)));
  const Shape cap = Intersect(Ellipse(cx, size.h * 0.3, size.w * 0.42, size.h * 0.22), Rect({0, 0, size.w, size.h * 0.36}));
  c.Fill(Grow(cap, 1.5), kInk);
  c.Fill(cap, [=](double x, double y) { return Mix(kCup, Shade(kCup, 0.7), 0.5 + 0.5 * std::sin(x * 1.3 + y * 1.1)); });
  c.Fill(Capsule({cx, size.h * 0.12}, {cx + size.w * 0.06, size.h * 0.02}, size.w * 0.04), kWoodDark);
  c.Fill(Ellipse(cx - size.w * 0.12, size.h * 0.55, size.w * 0.06, size.h * 0.12), WithAlpha(kGold, 0.7));
  return true;
}

// part=crystal|column|set|light|sign, colour, kind=druid|loki (of a sign): a power crystal lying on
// the ground, the stone column on the bottom middle, the crystal set on the column's top (the same
// box as the column), its light (a soft white glow the game tints), or a rune on the ground
// (white: the game tints it green or red).
bool PaintPowerCrystal(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"crystal", "column", "set", "light", "sign"});
  const Colour colour = keys.ColourOf("colour", "e03030");
  const std::string kind = keys.Choice("kind", {"druid", "loki"});
  const double cx = size.w / 2;
  const auto gem = [&](double gx, double gy, double w, double h) {
    const Shape s = Polygon({{gx, gy - h / 2}, {gx + w / 2, gy - h * 0.15}, {gx + w * 0.3, gy + h / 2},
                             {gx - w * 0.3, gy + h / 2}, {gx - w / 2, gy - h * 0.15}});
    c.Soft(Circle(gx, gy, w * 0.8), w * 0.3, WithAlpha(colour, 0.35));
    c.Fill(Grow(s, 1.2), kInk);
    c.Fill(s, Linear({gx - w / 2, gy - h / 2}, {gx + w / 2, gy + h / 2}, Shade(colour, 1.5), Shade(colour, 0.7)));
    c.Fill(Polygon({{gx, gy - h / 2}, {gx + w * 0.12, gy + h / 2}, {gx - w * 0.12, gy + h / 2}}), WithAlpha(kWhite, 0.3));
  };
  if (part == "crystal") {
    c.Fill(Ellipse(cx, size.h * 0.88, size.w * 0.34, size.h * 0.08), kShadow);
    gem(cx, size.h * 0.52, size.w * 0.6, size.h * 0.74);
    return true;
  }
  const double colW = size.w * 0.44, capY = size.h * 0.3, foot = size.h * 0.96;
  if (part == "set") {
    gem(cx, capY - size.h * 0.1, colW * 0.8, size.h * 0.2);
    return true;
  }
  if (part == "light") {
    c.Soft(Circle(cx, size.h / 2, std::min(size.w, size.h) * 0.32), std::min(size.w, size.h) * 0.16, kWhite);
    return true;
  }
  if (part == "sign") {
    const double r = std::min(size.w, size.h) * 0.42, cy = size.h / 2;
    c.Stroke(Ellipse(cx, cy, r, r * 0.55), 3.0, kWhite);
    if (kind == "druid") {
      c.Fill(Path({{cx, cy + r * 0.4}, {cx, cy - r * 0.4}}, 2.0), kWhite);
      for (const double side : {-1.0, 1.0}) c.Fill(Path({{cx, cy + r * 0.1}, {cx + side * r * 0.35, cy - r * 0.2}}, 2.0), kWhite);
    } else {
      c.Fill(Path({{cx - r * 0.4, cy - r * 0.3}, {cx, cy + r * 0.35}, {cx + r * 0.4, cy - r * 0.3}}, 2.0), kWhite);
    }
    return true;
  }
  c.Fill(Ellipse(cx, foot, colW * 0.8, size.h * 0.04), kShadow);
  const Shape shaft = Rect({cx - colW * 0.4, capY, colW * 0.8, foot - capY});
  const Shape cap = Rect({cx - colW * 0.55, capY - size.h * 0.04, colW * 1.1, size.h * 0.06}, 2);
  const Shape base = Rect({cx - colW * 0.55, foot - size.h * 0.07, colW * 1.1, size.h * 0.07}, 2);
  for (const Shape& s : {shaft, cap, base}) {
    c.Fill(Grow(s, 1.5), kInk);
    c.Fill(s, Linear({cx - colW / 2, 0}, {cx + colW / 2, 0}, Shade(kStone, 1.2), Shade(kStone, 0.7)));
  }
  for (int k = 1; k < 4; ++k) {
    const double x = cx - colW * 0.4 + colW * 0.2 * k;
    c.Fill(Path({{x, capY + 3}, {x, foot - size.h * 0.08}}, 0.6), WithAlpha(kInk, 0.4));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& DruidQuestPainters() {
  static const std::vector<Painter> painters = {
      {"cole", PaintCole},
      {"restorator", PaintRestorator},
      {"acorn", PaintAcorn},
      {"powercrystal", PaintPowerCrystal},
  };
  return painters;
}

}  // namespace paint
