// The druids' magic on a level: the four element totems in their looks, and the magic flowers and
// crystals a druid digs up for time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSnowWhite{244, 248, 255, 1};
constexpr Colour kMoss{86, 132, 52, 1};

// The kind's element colour and the carved sign on its face.
Colour ElementColour(const std::string& kind) {
  if (kind == "water") return {70, 150, 240, 1};
  if (kind == "fire") return {240, 92, 40, 1};
  if (kind == "air") return {240, 220, 90, 1};
  return {96, 200, 80, 1};
}

// The totem pole: a carved trunk standing on the rectangle's bottom middle, its foot at 94 % of
// the height, three faces up it and a crown of the element on top.
Shape Pole(double w, double h) {
  const double cx = w / 2, foot = h * 0.94, top = h * 0.18, half = w * 0.2;
  return Polygon({{cx - half * 1.1, foot}, {cx - half, top}, {cx + half, top}, {cx + half * 1.1, foot}});
}

// The element's sign: a drop, a flame, a swirl or a leaf about (cx, cy), r across.
Shape Sign(const std::string& kind, double cx, double cy, double r) {
  if (kind == "water") return Union(Circle(cx, cy + r * 0.25, r * 0.55), Polygon({{cx - r * 0.5, cy + r * 0.1}, {cx, cy - r * 0.8}, {cx + r * 0.5, cy + r * 0.1}}));
  if (kind == "fire") {
    return Polygon({{cx - r * 0.55, cy + r * 0.6}, {cx - r * 0.45, cy - r * 0.1}, {cx - r * 0.15, cy + r * 0.1},
                    {cx, cy - r * 0.85}, {cx + r * 0.2, cy + r * 0.05}, {cx + r * 0.5, cy - r * 0.3},
                    {cx + r * 0.55, cy + r * 0.6}});
  }
  if (kind == "air") return Subtract(Circle(cx, cy, r * 0.65), Circle(cx + r * 0.2, cy - r * 0.1, r * 0.35));
  return Polygon({{cx, cy - r * 0.8}, {cx + r * 0.55, cy}, {cx, cy + r * 0.8}, {cx - r * 0.55, cy}});
}

// kind=water|fire|air|nature, part=totem|active|shadow|snow|moss|stone, seed: a totem of the
// element standing on the bottom middle; "active" its lit carving alone, glowing in the element's
// colour, to be laid over the totem; "shadow" the ground shadow under it; "snow", "moss" and
// "stone" what lies over it on a snowy, mossy or stony place.
bool PaintTotem(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"water", "fire", "air", "nature"});
  const std::string part = keys.Choice("part", {"totem", "active", "shadow", "snow", "moss", "stone"});
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, cx = w / 2, foot = h * 0.94;
  const Colour element = ElementColour(kind);
  const Shape pole = Pole(w, h);
  const double faceR = w * 0.16;
  const double faces[] = {h * 0.36, h * 0.56, h * 0.76};
  if (part == "shadow") {
    c.Soft(Ellipse(cx + w * 0.08, foot, w * 0.38, h * 0.05), h * 0.03, kShadow);
    return true;
  }
  if (part == "active") {
    c.Soft(Grow(pole, w * 0.04), w * 0.08, WithAlpha(element, 0.45));
    for (const double fy : faces) c.Fill(Sign(kind, cx, fy, faceR), Shade(element, 1.3));
    c.Soft(Circle(cx, h * 0.12, w * 0.2), w * 0.08, WithAlpha(Shade(element, 1.4), 0.9));
    return true;
  }
  if (part == "snow") {
    c.Fill(Ellipse(cx, h * 0.17, w * 0.26, h * 0.035), kSnowWhite);
    c.Fill(Ellipse(cx, foot - h * 0.01, w * 0.34, h * 0.04), WithAlpha(kSnowWhite, 0.95));
    return true;
  }
  if (part == "moss") {
    for (int i = 0; i < 7; ++i) {
      const double mx = cx + (Random(seed, i, 1) - 0.5) * w * 0.36, my = foot - h * (0.02 + 0.3 * Random(seed, i, 2));
      c.Fill(Ellipse(mx, my, w * 0.06, h * 0.02), WithAlpha(kMoss, 0.9));
    }
    return true;
  }
  if (part == "stone") {
    for (const double side : {-1.0, 1.0}) {
      const Shape rock = Ellipse(cx + side * w * 0.28, foot - h * 0.03, w * 0.14, h * 0.05);
      c.Fill(Grow(rock, 1.2), kInk);
      c.Fill(rock, Vertical(foot - h * 0.08, foot, Shade(kStone, 1.2), Shade(kStone, 0.7)));
    }
    return true;
  }
  // The carved trunk, grain along it, three faces with the element's sign dark in them.
  c.Fill(Grow(pole, 1.5), kInk);
  c.Fill(pole, [=](double x, double y) {
    const Colour base = Mix(Shade(kBark, 1.15), Shade(kBark, 0.75), std::clamp((x - cx) / (w * 0.4) + 0.5, 0.0, 1.0));
    return Mix(base, Shade(kWoodDark, 0.9), 0.3 * Fbm(x / 3, y / 14, seed, 3));
  });
  for (const double fy : faces) {
    const Shape face = Ellipse(cx, fy, faceR * 1.2, faceR);
    c.Fill(Grow(face, 1.0), kInk);
    c.Fill(face, Shade(kWood, 0.9));
    c.Fill(Sign(kind, cx, fy, faceR), Shade(element, 0.45));
  }
  // The crown: two wings of carved wood and the element's stone between them.
  for (const double side : {-1.0, 1.0}) {
    const Shape wing = Polygon({{cx, h * 0.2}, {cx + side * w * 0.42, h * 0.1}, {cx + side * w * 0.3, h * 0.24}});
    c.Fill(Grow(wing, 1.2), kInk);
    c.Fill(wing, Shade(kWood, 1.05));
  }
  const Shape gem = Circle(cx, h * 0.12, w * 0.1);
  c.Fill(Grow(gem, 1.2), kInk);
  c.Fill(gem, Radial({cx - w * 0.03, h * 0.1}, w * 0.12, Shade(element, 0.9), Shade(element, 0.5)));
  return true;
}

// kind=flowers|crystal, colour, seed: a patch of magic flowers (a tuft of leaves under bright
// five-petalled blooms), or a magic crystal cluster growing out of a rock, each standing on the
// rectangle's bottom middle.
bool PaintMagicPlant(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"flowers", "crystal"});
  const Colour colour = keys.ColourOf("colour", "d050e0");
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, cx = w / 2, foot = h * 0.92;
  c.Soft(Ellipse(cx, foot, w * 0.38, h * 0.07), h * 0.04, kShadow);
  if (kind == "flowers") {
    for (int i = 0; i < 6; ++i) {
      const double a = std::numbers::pi * (0.15 + 0.7 * i / 5.0);
      const Point from{cx, foot}, to{cx - std::cos(a) * w * 0.4, foot - std::sin(a) * h * 0.45};
      c.Fill(Capsule(from, to, w * 0.035 + 0.8), kLeafDark);
      c.Fill(Capsule(from, to, w * 0.035), kLeaf);
    }
    for (int i = 0; i < 4; ++i) {
      const double fx = cx + (i - 1.5) * w * 0.2 + (Random(seed, i, 1) - 0.5) * w * 0.06;
      const double fy = h * (0.3 + 0.18 * Random(seed, i, 2)), r = w * 0.1;
      for (int p = 0; p < 5; ++p) {
        const double a = 2 * std::numbers::pi * p / 5 + Random(seed, i, 3);
        const Shape petal = Circle(fx + std::cos(a) * r * 0.7, fy + std::sin(a) * r * 0.7, r * 0.55);
        c.Fill(Grow(petal, 0.8), Shade(colour, 0.55));
        c.Fill(petal, Shade(colour, 1.1));
      }
      c.Fill(Circle(fx, fy, r * 0.35), kGold);
      c.Soft(Circle(fx, fy, r * 1.4), r * 0.6, WithAlpha(Shade(colour, 1.4), 0.25));
    }
    return true;
  }
  const Shape rock = Ellipse(cx, foot - h * 0.04, w * 0.34, h * 0.1);
  c.Fill(Grow(rock, 1.2), kInk);
  c.Fill(rock, Vertical(foot - h * 0.14, foot, Shade(kStone, 1.1), Shade(kStone, 0.6)));
  for (int i = 0; i < 5; ++i) {
    const double lean = (i - 2) * 0.28 + (Random(seed, i, 1) - 0.5) * 0.15;
    const double len = h * (0.45 + 0.3 * Random(seed, i, 2)) * (i == 2 ? 1.25 : 1.0), half = w * 0.07;
    const Point base{cx + (i - 2) * w * 0.1, foot - h * 0.08};
    const Point tip{base.x + std::sin(lean) * len, base.y - std::cos(lean) * len};
    const Point n{std::cos(lean) * half, std::sin(lean) * half};
    const Shape shard = Polygon({{base.x - n.x, base.y - n.y},
                                 {tip.x - n.x * 0.9 + std::sin(lean) * -half, tip.y - n.y + std::cos(lean) * half},
                                 tip,
                                 {base.x + n.x, base.y + n.y}});
    c.Fill(Grow(shard, 1.0), Shade(colour, 0.4));
    c.Fill(shard, Vertical(tip.y, base.y, Shade(colour, 1.45), Shade(colour, 0.8)));
  }
  c.Soft(Ellipse(cx, h * 0.5, w * 0.36, h * 0.36), w * 0.12, WithAlpha(Shade(colour, 1.5), 0.22));
  return true;
}

}  // namespace

const std::vector<Painter>& MagicPainters() {
  static const std::vector<Painter> painters = {
      {"totem", PaintTotem},
      {"magicplant", PaintMagicPlant},
  };
  return painters;
}

}  // namespace paint
