// The trees of a level, in the pieces the game draws them from: the shadow on the ground, the
// trunk, the back and the front of the crown (which sway apart and shake at every blow of the
// axe), and the stump left when the tree is felled. Five forms: the oak, the blue fir, the pine,
// the poplar and the birch ("tree4"); with snow=1 their crowns carry snow, for the winter levels.
// Every painter stands the tree with its foot at the bottom middle of its rectangle, as tall as
// it: part=trunk|crown1|crown2|shadow|stump.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSnowWhite{250, 252, 255, 1};
constexpr Colour kSnowShade{206, 220, 240, 1};

// The keys every tree painter reads.
struct TreeKeys {
  std::string part;
  uint32_t seed;
  bool snow;
};
TreeKeys ReadTreeKeys(Keys& keys) {
  TreeKeys k;
  k.part = keys.Choice("part", {"trunk", "crown1", "crown2", "shadow", "stump"});
  k.seed = Seed(keys);
  k.snow = keys.Flag("snow", false);
  return k;
}

// Snow lying on whatever faces up of the crown: the crown less itself moved down, a little
// thicker at the top, with a shaded lower edge.
void DrawSnow(Canvas& c, const Shape& crown, double h, double line) {
  const double depth = h * 0.06;
  const Shape lying = Subtract(crown, Move(crown, h * 0.01, depth));
  c.Fill(lying, Vertical(crown.bounds.y, crown.bounds.y + crown.bounds.h, kSnowWhite, kSnowShade));
  c.Fill(Intersect(lying, Move(crown, 0, depth - line * 1.5)), WithAlpha(kSnowShade, 0.8));
}

// A trunk's outline: the roots flaring `flare` times its half width `tw` on the base line, its sides
// bending in at `knee` of the height above it and narrowing to `neck` times tw at its top, over a
// root ellipse.
struct TrunkCut {
  double flare, knee, neck, rootWidth, rootRise, rootHeight;
};
constexpr TrunkCut kOakTrunk{1.6, 0.06, 0.8, 1.7, 0.02, 0.02};
constexpr TrunkCut kSlimTrunk{1.5, 0.04, 0.7, 1.6, 0.015, 0.018};

Shape TrunkShape(Point foot, double base, double top, double tw, double h, const TrunkCut& cut) {
  return Union(Polygon({{foot.x - tw * cut.flare, base},
                        {foot.x - tw, base - h * cut.knee},
                        {foot.x - tw * cut.neck, top},
                        {foot.x + tw * cut.neck, top},
                        {foot.x + tw, base - h * cut.knee},
                        {foot.x + tw * cut.flare, base}}),
               Ellipse(foot.x, base - h * cut.rootRise, tw * cut.rootWidth, h * cut.rootHeight));
}

// The crown's blobs: (x, y, r) as shares of the tree's height, about its foot.
struct Blob {
  double x, y, r;
};

Shape Blobs(const Blob* blobs, size_t count, Point foot, double h, double xScale = 1.0) {
  Shape s = Circle(foot.x + blobs[0].x * h * xScale, foot.y + blobs[0].y * h, blobs[0].r * h);
  for (size_t i = 1; i < count; ++i) {
    s = Union(std::move(s), Circle(foot.x + blobs[i].x * h * xScale, foot.y + blobs[i].y * h, blobs[i].r * h));
  }
  return s;
}

// ---- The oak.

constexpr Blob kBackCrown[] = {
    {-0.2, -0.62, 0.19}, {0.2, -0.64, 0.2}, {0.0, -0.8, 0.2}, {-0.26, -0.47, 0.15}, {0.27, -0.48, 0.15}};
constexpr Blob kFrontCrown[] = {{-0.1, -0.56, 0.16}, {0.13, -0.6, 0.15}, {0.02, -0.72, 0.15}};

bool PaintOak(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const TreeKeys k = ReadTreeKeys(keys);
  const std::string& part = k.part;
  const uint32_t seed = k.seed;
  const double h = size.h;
  const Point foot{size.w / 2, h};
  const double line = std::max(1.2, h * 0.018);
  const Colour ink = Shade(kLeafDark, 0.5);
  if (part == "shadow") {
    // The crown's shadow thrown to the lower right, the trunk's beneath it.
    c.Soft(Ellipse(foot.x + h * 0.16, foot.y - h * 0.04, h * 0.34, h * 0.11), h * 0.05, WithAlpha(kShadow, 0.4));
    c.Fill(Ellipse(foot.x + h * 0.02, foot.y - h * 0.01, h * 0.1, h * 0.035), WithAlpha(kShadow, 0.3));
    return true;
  }
  const double tw = h * 0.07;
  if (part == "trunk" || part == "stump") {
    const double top = part == "trunk" ? foot.y - h * 0.62 : foot.y - h * 0.13;
    // Standing on the foot with its ink: the roots' flare ends one outline above it.
    const double base = foot.y - line;
    const Shape trunk = TrunkShape(foot, base, top, tw, h, kOakTrunk);
    Shape wood = trunk;
    if (part == "trunk") {
      // Two boughs reaching into the crown.
      wood = Union(std::move(wood),
                   Capsule({foot.x - tw * 0.3, foot.y - h * 0.42}, {foot.x - h * 0.16, foot.y - h * 0.6}, tw * 0.45));
      wood = Union(std::move(wood),
                   Capsule({foot.x + tw * 0.3, foot.y - h * 0.46}, {foot.x + h * 0.15, foot.y - h * 0.64}, tw * 0.4));
    }
    c.Fill(Grow(wood, line), kInk);
    c.Fill(wood, Linear({foot.x - tw, 0}, {foot.x + tw, 0}, Shade(kBark, 1.2), Shade(kBark, 0.75)));
    for (int i = 0; i < 4; ++i) {
      const double x = foot.x + tw * (-0.5 + 0.33 * i);
      const double y0 = foot.y - h * (0.05 + 0.1 * Random(seed, 1, i));
      c.Fill(Intersect(Capsule({x, y0}, {x + tw * 0.1, std::max(top + 2, y0 - h * 0.2)}, line * 0.4), trunk),
             WithAlpha(kInk, 0.35));
    }
    if (part == "stump") {
      const Shape cut = Ellipse(foot.x, top, tw * 0.85, tw * 0.35);
      c.Fill(Grow(cut, line * 0.6), kInk);
      c.Fill(cut, {232, 196, 138, 1});
      c.Fill(Subtract(Ellipse(foot.x, top, tw * 0.5, tw * 0.2), Ellipse(foot.x, top, tw * 0.35, tw * 0.13)),
             WithAlpha(kBark, 0.6));
    }
    return true;
  }
  const bool back = part == "crown1";
  const Shape crown =
      back ? Blobs(kBackCrown, std::size(kBackCrown), foot, h) : Blobs(kFrontCrown, std::size(kFrontCrown), foot, h);
  const Colour light = back ? Shade(kLeafLight, 0.92) : kLeafLight, mid = back ? Shade(kLeaf, 0.85) : kLeaf;
  const Colour dark = back ? Shade(kLeafDark, 0.85) : kLeafDark;
  const double top = foot.y - h, bottom = foot.y - h * 0.3;
  c.Fill(Grow(crown, line), ink);
  c.Fill(crown, Radial({foot.x - h * 0.12, top + h * 0.1}, h * 0.75, light, Mix(mid, dark, 0.55)));
  // Clumps of leaves: lighter arcs on the upper left of each blob.
  const Blob* blobs = back ? kBackCrown : kFrontCrown;
  const size_t count = back ? std::size(kBackCrown) : std::size(kFrontCrown);
  for (size_t i = 0; i < count; ++i) {
    const Point b{foot.x + blobs[i].x * h, foot.y + blobs[i].y * h};
    const double r = blobs[i].r * h;
    c.Fill(Intersect(Circle(b.x - r * 0.25, b.y - r * 0.28, r * 0.55), crown), WithAlpha(kWhite, back ? 0.1 : 0.16));
    c.Fill(Intersect(Subtract(Circle(b.x, b.y, r), Circle(b.x - r * 0.12, b.y - r * 0.14, r * 0.92)), crown),
           WithAlpha(ink, 0.25));
  }
  c.Fill(Intersect(crown, Rect({foot.x - h, bottom - h * 0.08, 2 * h, h}, 0)), WithAlpha(ink, 0.12));
  if (k.snow) DrawSnow(c, crown, h, line);
  return true;
}

// ---- The other four: one shape of a tree each, painted alike.

// A tree's look: its trunk, its shadow, its leaves and the outlines of its two crowns.
struct TreeForm {
  double trunkTop;    // share of the height where the trunk ends in the crown
  double trunkWidth;  // half the trunk's width at its foot, share of the height
  Colour bark;
  bool birch;  // a white trunk with black marks
  double shadowReach;  // the shadow's half length, share of the height
  Colour light, mid, dark;
  Shape (*crown)(bool back, Point foot, double h);
};

void DrawFormShadow(Canvas& c, const TreeForm& form, Point foot, double h) {
  const double reach = form.shadowReach * h;
  c.Soft(Ellipse(foot.x + reach * 0.45, foot.y - h * 0.035, reach, h * 0.09), h * 0.05, WithAlpha(kShadow, 0.4));
  c.Fill(Ellipse(foot.x + h * 0.015, foot.y - h * 0.01, form.trunkWidth * h * 1.6, h * 0.03), WithAlpha(kShadow, 0.3));
}

void DrawFormTrunk(Canvas& c, const TreeForm& form, Point foot, double h, double line, uint32_t seed, bool stump) {
  const double tw = form.trunkWidth * h;
  const double top = stump ? foot.y - std::min(h * 0.12, tw * 3.0) : foot.y - h * form.trunkTop;
  const double base = foot.y - line;
  const Shape trunk = TrunkShape(foot, base, top, tw, h, kSlimTrunk);
  c.Fill(Grow(trunk, line), kInk);
  const Colour bark = form.bark;
  c.Fill(trunk, Linear({foot.x - tw, 0}, {foot.x + tw, 0}, Shade(bark, 1.15), Shade(bark, 0.72)));
  for (int i = 0; i < 6; ++i) {
    const double y0 = foot.y - (foot.y - top) * (0.1 + 0.85 * Random(seed, 7, i));
    if (form.birch) {
      // The birch's black dashes across its bark.
      const double x0 = foot.x - tw * (0.8 - 0.7 * Random(seed, 8, i));
      c.Fill(Intersect(Capsule({x0, y0}, {x0 + tw * 0.7, y0 + line * 0.3}, line * 0.55), trunk),
             WithAlpha(kInk, 0.8));
    } else if (i < 4) {
      const double x = foot.x + tw * (-0.5 + 0.33 * i);
      c.Fill(Intersect(Capsule({x, y0}, {x + tw * 0.1, std::max(top + 2, y0 - h * 0.12)}, line * 0.4), trunk),
             WithAlpha(kInk, 0.35));
    }
  }
  if (stump) {
    const Shape cut = Ellipse(foot.x, top, tw * 0.8, tw * 0.33);
    c.Fill(Grow(cut, line * 0.6), kInk);
    c.Fill(cut, {232, 196, 138, 1});
    c.Fill(Subtract(Ellipse(foot.x, top, tw * 0.48, tw * 0.2), Ellipse(foot.x, top, tw * 0.33, tw * 0.13)),
           WithAlpha(form.birch ? kBark : Shade(bark, 0.8), 0.6));
  }
}

void DrawFormCrown(Canvas& c, const TreeForm& form, Point foot, double h, double line, bool back, bool snow) {
  const Shape crown = form.crown(back, foot, h);
  const Colour light = back ? Shade(form.light, 0.9) : form.light, mid = back ? Shade(form.mid, 0.85) : form.mid;
  const Colour dark = back ? Shade(form.dark, 0.85) : form.dark;
  const Colour ink = Shade(form.dark, 0.5);
  const Box b = crown.bounds;
  c.Fill(Grow(crown, line), ink);
  c.Fill(crown, Radial({b.x + b.w * 0.35, b.y + b.h * 0.15}, std::max(b.w, b.h) * 0.9, light, Mix(mid, dark, 0.55)));
  // The lit upper left and the shaded lower rim.
  c.Fill(Intersect(crown, Move(Grow(crown, -line * 2.0), -line * 1.5, -line * 1.5)), WithAlpha(kWhite, back ? 0.06 : 0.1));
  c.Fill(Subtract(crown, Move(crown, 0, -line * 2.0)), WithAlpha(ink, 0.3));
  if (snow) DrawSnow(c, crown, h, line);
}

bool PaintForm(const TreeForm& form, Canvas& c, Size size, Keys& keys) {
  const TreeKeys k = ReadTreeKeys(keys);
  const double h = size.h;
  const Point foot{size.w / 2, h};
  const double line = std::max(1.2, h * 0.016);
  if (k.part == "shadow") {
    DrawFormShadow(c, form, foot, h);
  } else if (k.part == "trunk" || k.part == "stump") {
    DrawFormTrunk(c, form, foot, h, line, k.seed, k.part == "stump");
  } else {
    DrawFormCrown(c, form, foot, h, line, k.part == "crown1", k.snow);
  }
  return true;
}

// The blue fir: three tiers of a cone, the front crown the lit tiers inside the back's.
Shape FirCrown(bool back, Point foot, double h) {
  Shape s;
  for (int tier = 0; tier < 3; ++tier) {
    const double base = foot.y - h * (0.1 + 0.27 * tier), top = base - h * (0.46 - 0.05 * tier);
    const double half = h * (0.3 - 0.07 * tier) * (back ? 1.0 : 0.72);
    const double lift = back ? 0.0 : h * 0.04;
    const Shape cone = Polygon({{foot.x, top - (back ? 0 : -lift)},
                                {foot.x + half, base - lift},
                                {foot.x + half * 0.3, base - lift + h * 0.025},
                                {foot.x - half * 0.3, base - lift + h * 0.025},
                                {foot.x - half, base - lift}});
    s = tier == 0 ? cone : Union(std::move(s), cone);
  }
  return s;
}
constexpr TreeForm kFir{0.2, 0.045, {104, 70, 44, 1}, false, 0.3, {132, 190, 178, 1}, {70, 138, 132, 1},
                        {36, 88, 92, 1}, FirCrown};

// The pine: a tall bare trunk under flat clouds of needles.
constexpr Blob kPineBack[] = {{-0.17, -0.72, 0.13}, {0.16, -0.76, 0.14}, {0.0, -0.88, 0.12}, {-0.02, -0.7, 0.11}};
constexpr Blob kPineFront[] = {{-0.08, -0.74, 0.09}, {0.1, -0.8, 0.09}};
Shape PineCrown(bool back, Point foot, double h) {
  // Each cloud flattened: the blobs squashed into ellipses.
  const Blob* blobs = back ? kPineBack : kPineFront;
  const size_t count = back ? std::size(kPineBack) : std::size(kPineFront);
  Shape s = Ellipse(foot.x + blobs[0].x * h, foot.y + blobs[0].y * h, blobs[0].r * h * 1.5, blobs[0].r * h * 0.8);
  for (size_t i = 1; i < count; ++i) {
    s = Union(std::move(s),
              Ellipse(foot.x + blobs[i].x * h, foot.y + blobs[i].y * h, blobs[i].r * h * 1.5, blobs[i].r * h * 0.8));
  }
  return s;
}
constexpr TreeForm kPine{0.74, 0.04, {150, 84, 50, 1}, false, 0.3, {150, 196, 92, 1}, {66, 134, 62, 1},
                         {30, 84, 46, 1}, PineCrown};

// The poplar: a tall narrow spire of leaves.
Shape PoplarCrown(bool back, Point foot, double h) {
  if (back) {
    return Union(Ellipse(foot.x, foot.y - h * 0.56, h * 0.17, h * 0.44), Ellipse(foot.x, foot.y - h * 0.36, h * 0.14, h * 0.2));
  }
  return Union(Ellipse(foot.x - h * 0.02, foot.y - h * 0.6, h * 0.1, h * 0.32), Ellipse(foot.x + h * 0.04, foot.y - h * 0.42, h * 0.08, h * 0.15));
}
constexpr TreeForm kPoplar{0.3, 0.04, {128, 96, 62, 1}, false, 0.24, {184, 216, 96, 1}, {104, 170, 58, 1},
                           {52, 116, 44, 1}, PoplarCrown};

// The birch: a slim white trunk under a light, loose crown.
constexpr Blob kBirchBack[] = {{-0.16, -0.6, 0.15}, {0.16, -0.62, 0.15}, {0.0, -0.78, 0.17}, {0.0, -0.5, 0.12}};
constexpr Blob kBirchFront[] = {{-0.08, -0.6, 0.11}, {0.1, -0.68, 0.11}};
Shape BirchCrown(bool back, Point foot, double h) {
  return back ? Blobs(kBirchBack, std::size(kBirchBack), foot, h, 0.9) : Blobs(kBirchFront, std::size(kBirchFront), foot, h, 0.9);
}
constexpr TreeForm kBirch{0.5, 0.035, {236, 232, 222, 1}, true, 0.28, {214, 232, 120, 1}, {150, 196, 72, 1},
                          {84, 140, 52, 1}, BirchCrown};

bool PaintFir(Canvas& c, Size size, Keys& keys, double, std::string*) { return PaintForm(kFir, c, size, keys); }
bool PaintPine(Canvas& c, Size size, Keys& keys, double, std::string*) { return PaintForm(kPine, c, size, keys); }
bool PaintPoplar(Canvas& c, Size size, Keys& keys, double, std::string*) { return PaintForm(kPoplar, c, size, keys); }
bool PaintBirch(Canvas& c, Size size, Keys& keys, double, std::string*) { return PaintForm(kBirch, c, size, keys); }

}  // namespace

const std::vector<Painter>& TreePainters() {
  static const std::vector<Painter> painters = {
      {"oak", PaintOak}, {"fir", PaintFir}, {"pine", PaintPine}, {"poplar", PaintPoplar}, {"tree4", PaintBirch},
  };
  return painters;
}

}  // namespace paint
