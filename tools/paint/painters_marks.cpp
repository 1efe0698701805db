// Marks: round badges and lettering, for logos; the quest marker over the story characters.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"
#include "tools/paint/text.h"

namespace paint {

namespace {

// The picture inside a land badge: sky, sun, two hills, a river and a tree.
void LandBadge(Canvas& c, double cx, double cy, double r, const Shape& inside) {
  // The sky goes over the whole disc and everything after is laid on top in turn, so the calls
  // must stay ordered from far to near. Shapes wider than the badge are cut to it with Intersect.
  c.Fill(inside, Vertical(cy - r, cy + r * 0.2, {126, 200, 244, 1}, {226, 244, 255, 1}));
  c.Fill(Intersect(Circle(cx + r * 0.32, cy - r * 0.28, r * 0.5), inside), [=](double x, double y) {
    // The glow fades as (1 - d) squared, from 0.7 at the sun's middle through 0.175 halfway out to
    // 0 at the rim, so the circle shows no edge. The min keeps d from passing 1, where the square
    // would rise again.
    const double d = std::min(1.0, std::hypot(x - cx - r * 0.32, y - cy + r * 0.28) / (r * 0.5));
    return WithAlpha({255, 250, 220, 1}, 0.7 * (1 - d) * (1 - d));
  });
  c.Fill(Intersect(Circle(cx + r * 0.32, cy - r * 0.28, r * 0.2), inside),
         Radial({cx + r * 0.28, cy - r * 0.32}, r * 0.22, {255, 246, 196, 1}, kGold));
  const Shape far = Intersect(Ellipse(cx - r * 0.45, cy + r * 0.55, r * 1.0, r * 0.62), inside);
  // The outline grows after the clip, so it passes the disc's edge by 0.015 r. PaintEmblem leaves
  // an ink rim of 0.03 of its larger radius around the disc, which is wide enough to take it.
  c.Fill(Grow(far, r * 0.015), Shade(kLeafDark, 0.7));
  c.Fill(far, Vertical(cy - r * 0.1, cy + r, kLeaf, kLeafDark));
  const Shape near = Intersect(Ellipse(cx + r * 0.5, cy + r * 0.8, r * 1.1, r * 0.62), inside);
  c.Fill(Grow(near, r * 0.015), Shade(kLeafDark, 0.7));
  c.Fill(near, Vertical(cy + r * 0.15, cy + r, kLeafLight, kLeaf));
  // The last point lies at 1.05 r, below the disc, so the clip cuts the river at the rim and its
  // own end never shows.
  const Shape river = Intersect(Band(Curve({{cx - r * 0.02, cy + r * 0.1},
                                            {cx + r * 0.14, cy + r * 0.32},
                                            {cx - r * 0.1, cy + r * 0.6},
                                            {cx + r * 0.06, cy + r * 1.05}},
                                           12),
                                     r * 0.05, r * 0.2),
                                inside);
  c.Fill(Grow(river, r * 0.015), Shade(kWaterDeep, 0.8));
  c.Fill(river, Vertical(cy, cy + r, Mix(kWater, kWhite, 0.4), kWater));
  // The trees are not clipped to the disc; moving or enlarging them can carry them over the ring.
  Tree(c, cx - r * 0.45, cy + r * 0.05, r * 0.5, false, 1.0);
  Tree(c, cx - r * 0.22, cy + r * 0.12, r * 0.36, true, 0.9);
}

// The picture inside a book badge: an open book under a star, on deep blue.
void BookBadge(Canvas& c, double cx, double cy, double r, const Shape& inside) {
  c.Fill(inside, Radial({cx, cy - r * 0.3}, r * 1.2, {52, 110, 170, 1}, {20, 48, 92, 1}));
  // One page outline serves both sides, mirrored by s about the spine at cx. The right page comes
  // second, so its ink laps over the left page's inner edge and draws the fold.
  for (int side = -1; side <= 1; side += 2) {
    const double s = side;
    const Shape page = Polygon({{cx, cy + r * 0.02},
                                {cx + s * r * 0.2, cy - r * 0.1},
                                {cx + s * r * 0.62, cy - r * 0.06},
                                {cx + s * r * 0.62, cy + r * 0.48},
                                {cx + s * r * 0.2, cy + r * 0.44},
                                {cx, cy + r * 0.56}});
    c.Fill(Grow(page, r * 0.025), kInk);
    c.Fill(page, Linear({cx, cy}, {cx + s * r * 0.62, cy}, Shade(kParchmentDark, 0.92), kParchment));
    for (int line = 0; line < 4; ++line) {
      const double y = cy + r * (0.08 + 0.1 * line);
      c.Fill(Capsule({cx + s * r * 0.14, y + r * 0.02}, {cx + s * r * 0.5, y}, r * 0.012), WithAlpha(kInk, 0.35));
    }
  }
  const std::vector<Point> star = StarPoints({cx, cy - r * 0.42}, r * 0.21, r * 0.09);
  c.Soft(Circle(cx, cy - r * 0.42, r * 0.22), r * 0.2, WithAlpha(kGold, 0.5));
  c.Fill(Grow(Polygon(star), r * 0.02), kInk);
  c.Fill(Polygon(star), Vertical(cy - r * 0.63, cy - r * 0.2, {255, 240, 170, 1}, kGold));
}

// Discs are painted from the outside in, each smaller one leaving a ring of the last. In a 200 by
// 200 picture r is 90: ink to 87.3, the coloured ring down to 79.2, ink again to 76.5, then the
// picture. The 0.9 leaves a margin for the soft shadow.
bool PaintEmblem(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"land", "book"});
  const Colour ring = keys.ColourOf("ring", "f0c050");
  const double cx = size.w / 2, cy = size.h / 2, r = std::min(cx, cy) * 0.9;
  const double band = r * 0.12;
  c.Soft(Circle(cx, cy + r * 0.05, r), r * 0.12, kShadow);
  c.Fill(Circle(cx, cy, r), kInk);
  c.Fill(Circle(cx, cy, r - r * 0.03), Linear({cx - r, cy - r}, {cx + r, cy + r}, Shade(ring, 1.2), Shade(ring, 0.7)));
  c.Fill(Circle(cx, cy, r - band), kInk);
  const Shape inside = Circle(cx, cy, r - band - r * 0.03);
  if (kind == "land") {
    LandBadge(c, cx, cy, r - band, inside);
  } else {
    BookBadge(c, cx, cy, r - band, inside);
  }
  // Studs around the ring.
  for (int i = 0; i < 12; ++i) {
    // A stud every 30 degrees, on the middle of the ring's width. The light spot sits up and to
    // the left, matching the ring's gradient.
    const double a = i * std::numbers::pi / 6;
    const double x = cx + (r - band / 2) * std::cos(a), y = cy + (r - band / 2) * std::sin(a);
    c.Fill(Circle(x, y, band * 0.22), WithAlpha(kInk, 0.55));
    c.Fill(Circle(x - band * 0.05, y - band * 0.05, band * 0.14), WithAlpha(kWhite, 0.6));
  }
  return true;
}

bool PaintText(Canvas& c, Size size, Keys& keys, double, std::string* error) {
  const std::string text = keys.Text("text", "");
  TextLayout layout;
  layout.face = keys.Text("face", layout.face);
  layout.size = keys.Number("size", std::max(1.0, size.h * 0.7), 1, 4000);
  layout.spacing = keys.Number("spacing", 0, -1, 4);
  const Colour top = keys.ColourOf("top", "3a2212");
  const Colour bottom = keys.ColourOf("bottom", "3a2212");
  const bool outlined = keys.Has("outline");
  const Colour outline = keys.ColourOf("outline", "000000");
  // The default follows the size just read, so size must be read first: a height of 90 gives size
  // 63 and an outline of 2.52.
  const double outlineWidth = keys.Number("outline_width", std::max(1.0, layout.size * 0.04), 0, 400);
  const bool shadowed = keys.Has("shadow");
  const Colour shadow = keys.ColourOf("shadow", "00000060");
  if (text.empty()) {
    // A missing text is reported through keys and still returns true; false is for TextShape
    // failing, which is handed the error string.
    keys.Fail("text needs text=...");
    return true;
  }
  Shape letters;
  if (!TextShape(text, layout, {size.w / 2, size.h / 2}, c.PixelSize(), &letters, error)) return false;
  const Box b = letters.bounds;
  if (shadowed)
    c.Soft(Move(Grow(letters, outlined ? outlineWidth : 0), 0, layout.size * 0.05), layout.size * 0.08, shadow);
  if (outlined) c.Fill(Grow(letters, outlineWidth), outline);
  // The change from top to bottom colour runs over the middle 40 % of the letters' bounds.
  c.Fill(letters, Vertical(b.y + b.h * 0.3, b.y + b.h * 0.7, top, bottom));
  return true;
}

// The quest marker: a gold "!" in an ink outline over a soft golden glow, bobbing once a loop (a
// tenth of the height up and down); its shadow on the ground below shrinks as it rises.
bool PaintQuest(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "f6c640");
  const double w = size.w, h = size.h;
  const double lift = 0.5 + 0.5 * std::sin(phase);  // 0 down .. 1 up
  // The bar, dot and glow are all measured from top, so they bob as one between 0.12 and 0.02 of
  // the height, while the shadow stays at 0.93.
  const double cx = w / 2, top = h * (0.12 - 0.1 * lift);
  const double line = std::max(1.0, w * 0.06);
  const double barTop = top + h * 0.04, barBottom = top + h * 0.52;
  const Shape bar = Polygon({{cx - w * 0.16, barTop},
                             {cx + w * 0.16, barTop},
                             {cx + w * 0.07, barBottom},
                             {cx - w * 0.07, barBottom}});
  const double dotY = top + h * 0.64, dotR = w * 0.1;
  const Shape dot = Circle(cx, dotY, dotR);
  const double shadowR = w * (0.24 - 0.06 * lift);
  c.Soft(Ellipse(cx, h * 0.93, shadowR, shadowR * 0.3), w * 0.06, kShadow);
  c.Soft(Circle(cx, top + h * 0.36, w * 0.34), w * 0.2, WithAlpha(colour, 0.45));
  // Both outlines go down before either gold fill, so neither part's ink can cover the other's
  // gold.
  for (const Shape& part : {bar, dot}) c.Fill(Grow(part, line), kInk);
  // One gradient spans the bar and the dot, so the dot carries on the bar's shading instead of
  // starting bright again.
  const Paint gold = Vertical(top, top + h * 0.74, Shade(colour, 1.25), Shade(colour, 0.8));
  c.Fill(bar, gold);
  c.Fill(dot, gold);
  c.Fill(Capsule({cx - w * 0.08, barTop + h * 0.03}, {cx - w * 0.04, barTop + h * 0.3}, w * 0.025),
         WithAlpha(kWhite, 0.55));
  return true;
}

}  // namespace

const std::vector<Painter>& MarkPainters() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. A painter in this file is reached from outside only through its entry here.
  static const std::vector<Painter> painters = {
      {"emblem", PaintEmblem},
      {"text", PaintText},
      {"quest", PaintQuest},
  };
  return painters;
}

}  // namespace paint
