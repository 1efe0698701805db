// Frames that the game assembles from pieces: the dialog window (beams, bands, brass corner plates,
// a rope lashing on each side, the parchment inside and the light around it) and the recessed
// fields of text boxes and lists. The game stretches the straight pieces along their length, so
// everything along a beam or band changes only across it: any slice of it is the same slice.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kBrass{232, 184, 76, 1};

// Wood whose grain runs along x (across = y) or along y (across = x): the colour depends on the
// distance across the beam alone.
Paint Grain(double from, double width, Colour light, Colour dark, uint32_t seed, bool alongX) {
  return [=](double x, double y) {
    const double across = alongX ? y : x;
    const double t = (across - from) / std::max(width, 1.0);
    const double streaks = Fbm(across / 2.6, 0.5, seed, 3);
    const Colour base = Mix(light, dark, 0.2 + 0.6 * t);
    return Shade(base, 0.9 + 0.18 * streaks);
  };
}

// A brass plate: a rounded square with rivets, lit from the upper left.
void Plate(Canvas& c, Box b) {
  const Shape plate = Rect(b, b.w * 0.22);
  c.Fill(Grow(plate, 1.6), kInk);
  c.Fill(plate, Linear({b.x, b.y}, {b.x + b.w, b.y + b.h}, Shade(kBrass, 1.2), Shade(kBrass, 0.72)));
  c.Fill(Subtract(plate, Grow(Move(plate, 1.2, 1.2), -0.3)), WithAlpha(kWhite, 0.35));
  const double r = std::max(1.2, b.w * 0.07);
  for (const Point p : {Point{b.x + b.w * 0.25, b.y + b.h * 0.25}, Point{b.x + b.w * 0.75, b.y + b.h * 0.25},
                        Point{b.x + b.w * 0.25, b.y + b.h * 0.75}, Point{b.x + b.w * 0.75, b.y + b.h * 0.75}}) {
    c.Fill(Circle(p.x + 0.5, p.y + 0.7, r), WithAlpha(kInk, 0.55));
    c.Fill(Circle(p.x, p.y, r),
           Radial({p.x - r * 0.4, p.y - r * 0.4}, r * 1.6, Shade(kBrass, 1.3), Shade(kBrass, 0.6)));
  }
}

// A rope lashed around a beam: turns slanting across it, reaching from `x0` to `x1`, `h` high
// about `cy`.
void Lashing(Canvas& c, double x0, double x1, double cy, double h, uint32_t seed) {
  constexpr Colour kRope{214, 176, 112, 1};
  constexpr double kInkWidth = 1.4;
  const int turns = std::max(2, static_cast<int>(h / 11));
  // Turns of radius 0.55 step, slanting by 0.45 step, kept inside the height with their ink.
  const double step = (h - 2 * kInkWidth) / (turns - 1 + 2 * 0.775);
  const double r = step * 0.55, slant = step * 0.45;
  const double pad = r + slant / 2 + kInkWidth;
  for (int i = 0; i < turns; ++i) {
    const double y = cy - h / 2 + pad + step * i;
    const Point a{x0 + r + kInkWidth, y + slant / 2}, b{x1 - r - kInkWidth, y - slant / 2};
    c.Fill(Capsule(a, b, r + kInkWidth), kInk);
    c.Fill(Capsule(a, b, r), Linear({0, y - r}, {0, y + r}, Shade(kRope, 1.15), Shade(kRope, 0.7)));
    // The twist of the strands.
    for (int k = 1; k < 4; ++k) {
      const double t = k / 4.0 + 0.05 * (Random(seed, i, k) - 0.5);
      const Point p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
      c.Fill(Capsule({p.x - r * 0.35, p.y - r * 0.7}, {p.x + r * 0.35, p.y + r * 0.7}, 0.55), WithAlpha(kInk, 0.35));
    }
  }
}

// The window: `part=frame` the wooden frame, `part=inner` the parchment with its darker edge,
// `part=light` the glow about its outline. Its sizes: top and bottom (the bands' heights), side
// (the beams' width), radius (the outer corners), cast (the shadow the top band throws), edge
// (how far in the parchment darkens), plates=1|0 (brass plates on the corners), lashing=1|0 (a
// rope lashing halfway down each side, over the beam and standing out by lashing_out), glow (the
// light's reach), rise (how far the parchment darkens above the bottom band).
bool PaintWindow(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"frame", "inner", "light"});
  const double top = keys.Number("top", 48, 1, 1000);
  const double bottom = keys.Number("bottom", 34, 1, 1000);
  const double side = keys.Number("side", 13, 1, 1000);
  const double radius = keys.Number("radius", 10, 0, 1000);
  const double cast = keys.Number("cast", 6, 0, 1000);
  const double edge = keys.Number("edge", 40, 1, 1000);
  const bool plates = keys.Flag("plates", true);
  const bool lashing = keys.Flag("lashing", true);
  const double glow = keys.Number("glow", 18, 1, 1000);
  const double rise = keys.Number("rise", 18, 1, 1000);
  const double out = keys.Number("lashing_out", 8, 0, 1000);
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h;
  const Shape outline = Rect({0, 0, w, h}, radius);
  if (part == "light") {
    const auto d = outline.distance;
    c.Fill(Grow(outline, glow), [=](double x, double y) {
      const double t = std::max(0.0, 1.0 - std::fabs(d(x, y)) / glow);
      return WithAlpha({255, 214, 128, 1}, 0.35 * t * t);
    });
    return true;
  }
  if (part == "inner") {
    const Box in{2, 2, w - 4, h - 4};
    c.Fill(Rect(in, 0), [=](double x, double y) {
      const double d = std::min({x - in.x, in.x + in.w - x, y - in.y, in.y + in.h - y});
      const double t = 1.0 - SmoothStep(0, edge, d);
      return Mix(kParchment, Shade(kParchmentDark, 0.86), t * t);
    });
    return true;
  }
  // The beams down the sides, the bands across (over the beams), the frame's ink.
  const Shape inner = Rect({side, top, w - 2 * side, h - top - bottom}, 0);
  // The shadow the top band throws on the parchment, and a softer darkening over the bottom band
  // (never quite clear: the piece above the band keeps its full height).
  if (cast > 0) {
    c.Fill(Intersect(inner, Rect({0, top, w, cast}, 0)),
           [=](double, double y) { return WithAlpha(kInk, 0.32 * (1 - (y - top) / cast)); });
  }
  c.Fill(Intersect(inner, Rect({0, h - bottom - rise, w, rise}, 0)), [=](double, double y) {
    const double t = (y - (h - bottom - rise)) / rise;
    return WithAlpha(kInk, 0.012 + 0.178 * t * t);
  });
  c.Fill(Subtract(outline, inner), kInk);
  for (const double x0 : {0.0, w - side}) {
    c.Fill(Intersect(Grow(outline, -2), Rect({x0 + (x0 == 0 ? 0 : 1.5), 0, side - 1.5, h}, 0)),
           Grain(x0, side, kWoodLight, kWoodDark, seed, false));
  }
  const auto band = [&](double y0, double bh, uint32_t s) {
    const Shape b = Intersect(Grow(outline, -2), Rect({0, y0 + (y0 == 0 ? 0 : 1.5), w, bh - 1.5}, 0));
    c.Fill(b, Grain(y0, bh, kWoodLight, kWoodDark, s, true));
    // Two grooves along the band and a light line on its upper edge.
    for (const double t : {0.3, 0.7}) {
      const double gy = y0 + bh * t;
      c.Fill(Intersect(b, Rect({0, gy - 0.6, w, 1.2}, 0)), WithAlpha(kInk, 0.28));
      c.Fill(Intersect(b, Rect({0, gy + 0.6, w, 1.0}, 0)), WithAlpha(kWhite, 0.16));
    }
    c.Fill(Intersect(b, Rect({0, y0 + (y0 == 0 ? 2 : 1.5), w, 2}, 0)), WithAlpha(kWhite, 0.25));
  };
  band(0, top, seed + 1);
  band(h - bottom, bottom, seed + 2);
  // The ink where wood meets parchment, on the wood's side.
  c.Stroke(Grow(inner, 1.1), 2.2, kInk);
  if (lashing) {
    for (const bool left : {true, false}) {
      const double x0 = left ? -out : w - side, x1 = left ? side : w + out;
      Lashing(c, x0, x1, h / 2, std::min(70.0, h * 0.3), seed + (left ? 3 : 4));
    }
  }
  if (plates) {
    // One size on all four corners: on a thin bottom beam the lower plates reach up the sides.
    const double s = std::min({top, side * 2.4, w / 3}) * 0.8;
    Plate(c, {3, 3, s, s});
    Plate(c, {w - 3 - s, 3, s, s});
    Plate(c, {3, h - 3 - s, s, s});
    Plate(c, {w - 3 - s, h - 3 - s, s, s});
  }
  return true;
}

// A recessed field (a text box, a list, a result table): `face` inside a thin ink line, darker
// towards every edge over `edge` units (the same on every side, since the game turns one edge
// piece to make the other three), with a softer line of light just inside the rim.
bool PaintField(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour face = keys.ColourOf("face", "fdf8ea");
  const double edge = keys.Number("edge", 10, 1, 1000);
  const double radius = keys.Number("radius", 4, 0, 1000);
  const Box b{0, 0, size.w, size.h};
  const Shape field = Rect(b, radius);
  const auto d = Grow(field, 0).distance;
  c.Fill(field, WithAlpha(kInk, 0.8));
  c.Fill(Grow(field, -1.2), [=](double x, double y) {
    const double in = -d(x, y);
    const double t = 1.0 - SmoothStep(1.2, edge, in);
    Colour col = Mix(face, Shade(kParchmentDark, 0.8), t * t * 0.9);
    return col;
  });
  return true;
}

// The tail of a speech bubble made of field pieces: `face` in a triangle that points down from the
// whole top edge to the middle of the bottom, with the field's ink line along its two slanted
// sides; the top stays open, so the tail runs on from the bubble's inside.
bool PaintTail(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour face = keys.ColourOf("face", "fdf8ea");
  const double w = size.w, h = size.h;
  c.Fill(Polygon({{0, 0}, {w, 0}, {w / 2, h}}), WithAlpha(kInk, 0.8));
  c.Fill(Polygon({{1.7, 0}, {w - 1.7, 0}, {w / 2, h - 2.5}}), face);
  return true;
}

// A flat rounded card without an outline: `face` at `alpha`, its corners rounded by `radius`; with
// `rim` above 0 a line of `rimcolour` that wide just inside its edge.
bool PaintTile(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour face = keys.ColourOf("face", "f4ead0");
  const double alpha = keys.Number("alpha", 1, 0, 1);
  const double radius = keys.Number("radius", 12, 0, 1000);
  const double rim = keys.Number("rim", 0, 0, 1000);
  const Colour rimColour = keys.ColourOf("rimcolour", "f0c050");
  const Shape card = Rect({0, 0, size.w, size.h}, radius);
  c.Fill(card, WithAlpha(face, alpha));
  if (rim > 0) c.Fill(Subtract(card, Grow(card, -rim)), rimColour);
  return true;
}

// A plank across the rectangle, its grain along it (the game stretches it along its length): an ink
// line and a line of light along its top, another ink line at its foot.
bool PaintPlank(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour light = keys.ColourOf("light", "8a5428");
  const Colour dark = keys.ColourOf("dark", "4a2a12");
  const Colour trim = keys.ColourOf("trim", "f0c050");
  const uint32_t seed = Seed(keys);
  const double h = size.h;
  const Shape plank = Rect({-1e6, 0, 2e6, h}, 0);
  c.Fill(plank, Grain(0, h, light, dark, seed, true));
  c.Fill(Rect({-1e6, 0, 2e6, 2}, 0), kInk);
  c.Fill(Rect({-1e6, 2, 2e6, 1.6}, 0), Shade(trim, 0.9));
  c.Fill(Rect({-1e6, 3.6, 2e6, 1.2}, 0), WithAlpha(kInk, 0.6));
  c.Fill(Rect({-1e6, 4.8, 2e6, 1.5}, 0), WithAlpha(kWhite, 0.18));
  c.Fill(Rect({-1e6, h - 1.5, 2e6, 1.5}, 0), kInk);
  return true;
}

}  // namespace

const std::vector<Painter>& FramePainters() {
  static const std::vector<Painter> painters = {
      {"window", PaintWindow},
      {"field", PaintField},
      {"tail", PaintTail},
      {"plank", PaintPlank},
      {"tile", PaintTile},
  };
  return painters;
}

}  // namespace paint
