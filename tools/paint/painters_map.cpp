// The world map's own pictures: the level points, the waving flag over the chosen one, the glow of
// a chapter's land, the compass and the darkened rim of the map.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"
#include "tools/paint/text.h"

namespace paint {

namespace {

void GoldStar(Canvas& c, Point centre, double r, double line) {
  const Shape star = Polygon(StarPoints(centre, r, r * 0.45));
  c.Fill(Grow(star, line), kInk);
  c.Fill(star, Vertical(centre.y - r, centre.y + r, {255, 236, 150, 1}, Shade(kGold, 0.85)));
}

// A flag on a pole whose foot stands at the bottom of the rectangle, a tenth of its width in from
// the left; the cloth waves to the right over the frames.
bool PaintFlag(Canvas& c, Size size, Keys& keys, double phase, std::string* error) {
  const Colour cloth = keys.ColourOf("colour", "d8402e");
  const Colour trim = keys.ColourOf("trim", "f4c448");
  const std::string text = keys.Text("text", "");
  const double w = size.w, h = size.h;
  const double poleX = w * 0.1, poleR = std::max(1.2, w * 0.035);
  const double top = h * 0.08, clothH = h * 0.34, clothW = w * 0.86;
  const double line = std::max(1.0, w * 0.025);
  // The cloth: its top and bottom edges ripple, more towards the free end.
  const auto wave = [&](double u) { return std::sin(2 * std::numbers::pi * u * 1.1 - phase) * h * 0.035 * u; };
  std::vector<Point> outline;
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double u = static_cast<double>(i) / kSteps;
    outline.push_back({poleX + clothW * u, top + wave(u)});
  }
  outline.push_back({poleX + clothW * 0.86, top + clothH * 0.5 + wave(0.86)});  // the swallowtail's notch
  for (int i = kSteps; i >= 0; --i) {
    const double u = static_cast<double>(i) / kSteps;
    outline.push_back({poleX + clothW * u, top + clothH + wave(u) * 0.9});
  }
  const Shape flag = Polygon(outline);
  c.Fill(Ellipse(poleX, h - line, w * 0.12, h * 0.025), kShadow);
  c.Fill(Grow(flag, line), kInk);
  c.Fill(flag, [=](double x, double) {
    const double u = (x - poleX) / clothW;
    const double slope = std::cos(2 * std::numbers::pi * u * 1.1 - phase);
    return Shade(cloth, 1.0 + 0.16 * slope * std::min(1.0, u * 3));
  });
  // A band of trim along the top edge.
  std::vector<Point> band;
  for (int i = 0; i <= kSteps; ++i) band.push_back(outline[static_cast<size_t>(i)]);
  for (int i = kSteps; i >= 0; --i) {
    const double u = static_cast<double>(i) / kSteps;
    band.push_back({poleX + clothW * u, top + wave(u) + clothH * 0.16});
  }
  c.Fill(Intersect(flag, Polygon(band)), trim);
  if (!text.empty()) {
    TextLayout layout;
    layout.face = "DejaVuSerif-Bold.ttf";
    layout.size = clothH * 0.7;
    Shape letters;
    if (!TextShape(text, layout, {poleX + clothW * 0.4, top + clothH * 0.55 + wave(0.4)}, c.PixelSize(), &letters,
                   error)) {
      return false;
    }
    c.Fill(Grow(letters, line * 0.8), WithAlpha(kInk, 0.8));
    c.Fill(letters, kParchment);
  }
  const Shape pole = Capsule({poleX, top - poleR}, {poleX, h - line}, poleR);
  c.Fill(Grow(pole, line), kInk);
  c.Fill(pole, Linear({poleX - poleR, 0}, {poleX + poleR, 0}, kWoodLight, kWoodDark));
  c.Fill(Circle(poleX, top - poleR * 1.8, poleR * 1.7), kInk);
  c.Fill(Circle(poleX, top - poleR * 1.8, poleR * 1.7 - line),
         Radial({poleX - poleR * 0.5, top - poleR * 2.3}, poleR * 2, {255, 240, 170, 1}, kGold));
  return true;
}

// A level point on the map: a round stone with a coloured stone set in it (open yellow, completed
// green, locked red with a lock), or the bonus levels' golden shield with a star; hover=1 lights
// it up. kind=stars: three small stars over the point (a level won with three stars).
bool PaintMapPoint(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"open", "done", "locked", "bonus", "stars"});
  const bool hover = keys.Flag("hover", false);
  const double w = size.w, h = size.h, s = std::min(w, h);
  const double line = std::max(1.2, s * 0.04);
  const Point centre{w / 2, h / 2};
  if (kind == "stars") {
    for (int i = -1; i <= 1; ++i) {
      GoldStar(c, {centre.x + i * s * 0.3, s * 0.1 + std::abs(i) * s * 0.08}, s * (i == 0 ? 0.16 : 0.13), line * 0.8);
    }
    return true;
  }
  // The pointer over a point: a golden light about it, its colours brighter.
  constexpr Colour kLight{255, 226, 120, 1};
  const double glow = hover ? 1.15 : 1.0;
  if (kind == "bonus") {
    const double r = s * 0.42;
    const Shape shield = Polygon({{centre.x - r * 0.85, centre.y - r * 0.8},
                                  {centre.x + r * 0.85, centre.y - r * 0.8},
                                  {centre.x + r * 0.85, centre.y + r * 0.05},
                                  {centre.x, centre.y + r},
                                  {centre.x - r * 0.85, centre.y + r * 0.05}});
    const Shape rounded = Grow(Grow(shield, -r * 0.1), r * 0.1);
    c.Soft(Move(rounded, 0, s * 0.04), s * 0.05, kShadow);
    if (hover) c.Soft(Grow(rounded, line * 2), s * 0.08, WithAlpha(kLight, 0.95));
    c.Fill(Grow(rounded, line), kInk);
    c.Fill(rounded, Linear({centre.x - r, centre.y - r}, {centre.x + r, centre.y + r}, Shade(kGold, 1.25 * glow),
                           Shade(kGold, 0.7 * glow)));
    c.Fill(Grow(rounded, -s * 0.07), Shade({150, 60, 160, 1}, glow));
    GoldStar(c, {centre.x, centre.y - r * 0.05}, r * 0.52, line);
    return true;
  }
  const Colour gem = kind == "open"   ? Colour{250, 206, 60, 1}
                     : kind == "done" ? Colour{96, 186, 70, 1}
                                      : Colour{208, 60, 44, 1};
  const double r = s * 0.4;
  c.Soft(Ellipse(centre.x, centre.y + r * 0.25, r, r * 0.9), s * 0.06, kShadow);
  if (hover) c.Soft(Circle(centre.x, centre.y, r + line * 2.5), s * 0.08, WithAlpha(kLight, 0.95));
  c.Fill(Circle(centre.x, centre.y, r + line), kInk);
  c.Fill(Circle(centre.x, centre.y, r), Linear({centre.x - r, centre.y - r}, {centre.x + r, centre.y + r},
                                               Shade({206, 200, 188, 1}, glow), Shade({128, 120, 110, 1}, glow)));
  const double g = r * 0.66;
  c.Fill(Circle(centre.x, centre.y, g + line * 0.8), WithAlpha(kInk, 0.85));
  c.Fill(Circle(centre.x, centre.y, g),
         Radial({centre.x - g * 0.35, centre.y - g * 0.4}, g * 1.5, Shade(gem, 1.3 * glow), Shade(gem, 0.62 * glow)));
  c.Fill(Ellipse(centre.x - g * 0.3, centre.y - g * 0.38, g * 0.34, g * 0.2), WithAlpha(kWhite, 0.55));
  if (kind == "locked") {
    const double lw = g * 0.9, lh = g * 0.7;
    const Shape shackle =
        Subtract(Circle(centre.x, centre.y - lh * 0.15, lw * 0.42), Circle(centre.x, centre.y - lh * 0.15, lw * 0.26));
    const Shape body = Rect({centre.x - lw / 2, centre.y - lh * 0.12, lw, lh * 0.72}, lw * 0.12);
    c.Fill(Grow(Union(shackle, body), line * 0.8), kInk);
    c.Fill(shackle, Shade({200, 200, 206, 1}, glow));
    c.Fill(body, Vertical(centre.y, centre.y + lh * 0.6, Shade(kGold, 1.2), Shade(kGold, 0.8)));
    c.Fill(Circle(centre.x, centre.y + lh * 0.18, lw * 0.08), kInk);
  }
  if (kind == "done") {
    const Shape tick = Path({{centre.x - g * 0.45, centre.y},
                             {centre.x - g * 0.1, centre.y + g * 0.35},
                             {centre.x + g * 0.5, centre.y - g * 0.35}},
                            g * 0.12);
    c.Fill(Grow(tick, line * 0.7), WithAlpha(kInk, 0.8));
    c.Fill(tick, kWhite);
  }
  return true;
}

// A soft glow filling an ellipse: strongest at its middle, gone at its rim. `middle` puts the
// middle lower (a fraction of the height from the top), the glow reaching both edges still: for a
// light that falls on the foot of a tall picture.
bool PaintHalo(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffe6a0");
  const double strength = keys.Number("strength", 0.6, 0, 1);
  const bool invert = keys.Flag("invert", false);
  const double middle = keys.Number("middle", 0.5, 0.5, 0.95);
  const double cx = size.w / 2, cy = size.h * middle;
  const double above = cy, below = size.h - cy;  // the reach up and down
  // Inverted: clear in the middle, `strength` at the rim and in the corners outside it.
  const Shape area = invert || middle != 0.5 ? Rect({0, 0, size.w, size.h}, 0) : Ellipse(cx, cy, cx, cy);
  c.Fill(area, [=](double x, double y) {
    const double d = std::min(1.0, std::hypot((x - cx) / cx, (y - cy) / (y < cy ? above : below)));
    const double t = 1 - d * d;
    return WithAlpha(colour, strength * (invert ? 1 - t * t : t * t));
  });
  return true;
}

// The rim of the map: the edges darkened over `reach`, a double line of gold and ink inside them.
bool PaintVignette(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const double reach = keys.Number("reach", 90, 1, 2000);
  const double inset = keys.Number("inset", 8, 0, 1000);
  const double w = size.w, h = size.h;
  c.Fill(Rect({0, 0, w, h}, 0), [=](double x, double y) {
    const double d = std::min({x, w - x, y, h - y});
    const double t = 1 - SmoothStep(0, reach, d);
    return WithAlpha({16, 30, 44, 1}, 0.55 * t * t);
  });
  const Shape outer = Rect({inset, inset, w - 2 * inset, h - 2 * inset}, 6);
  c.Stroke(outer, 4, WithAlpha(kInk, 0.8));
  c.Stroke(outer, 2, kGold);
  c.Stroke(Grow(outer, -6), 1.5, WithAlpha(kGold, 0.7));
  return true;
}

// A compass rose: eight points, the north one red, in a gold ring.
bool PaintCompass(Canvas& c, Size size, Keys&, double, std::string*) {
  const double cx = size.w / 2, cy = size.h / 2, r = std::min(cx, cy) - 2;
  const double line = std::max(1.0, r * 0.03);
  c.Soft(Circle(cx, cy + r * 0.05, r * 0.7), r * 0.1, kShadow);
  c.Fill(Subtract(Circle(cx, cy, r * 0.72), Circle(cx, cy, r * 0.6)), kInk);
  c.Fill(Subtract(Circle(cx, cy, r * 0.7), Circle(cx, cy, r * 0.62)), kGold);
  for (int i = 0; i < 8; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    const double len = i % 2 ? r * 0.62 : r, half = i % 2 ? r * 0.09 : r * 0.13;
    const Point tip{cx + len * std::cos(a), cy + len * std::sin(a)};
    const Point left{cx + half * std::cos(a - std::numbers::pi / 2), cy + half * std::sin(a - std::numbers::pi / 2)};
    const Point right{cx + half * std::cos(a + std::numbers::pi / 2), cy + half * std::sin(a + std::numbers::pi / 2)};
    const Colour col = i == 0 ? Colour{208, 60, 44, 1} : kParchment;
    c.Fill(Grow(Polygon({tip, left, {cx, cy}, right}), line), kInk);
    c.Fill(Polygon({tip, left, {cx, cy}}), col);
    c.Fill(Polygon({tip, {cx, cy}, right}), Shade(col, 0.72));
  }
  c.Fill(Circle(cx, cy, r * 0.07), kGold);
  return true;
}

// Marks on the ground: kind=ring, the glowing ring under an object the pointer is on (an ellipse
// filling the rectangle, its band `width` wide); kind=dot, a dot of a route shown ahead of the
// workers. Both in `colour`, lighter at the top.
bool PaintMarker(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"ring", "dot"});
  const Colour colour = keys.ColourOf("colour", "68c848");
  const double width = keys.Number("width", std::max(2.0, size.h * 0.12), 0.5, 1000);
  const double cx = size.w / 2, cy = size.h / 2;
  if (kind == "dot") {
    const double r = std::min(cx, cy) - 1;
    c.Fill(Circle(cx, cy, r), WithAlpha(kInk, 0.7));
    c.Fill(Circle(cx, cy, r - std::max(1.0, r * 0.22)),
           Radial({cx - r * 0.3, cy - r * 0.35}, r * 1.3, Mix(colour, kWhite, 0.45), Shade(colour, 0.75)));
    return true;
  }
  // A soft glow about the band, the band itself, a thin light line along its middle.
  const double rx = cx - width, ry = cy - width;
  const Shape ellipse = Ellipse(cx, cy, rx, ry);
  const auto d = ellipse.distance;
  c.Fill(Grow(ellipse, width), [=](double x, double y) {
    const double t = std::max(0.0, 1 - std::fabs(d(x, y)) / width);
    return WithAlpha(colour, 0.55 * t * t);
  });
  const Shape band = Subtract(Grow(ellipse, width * 0.32), Grow(ellipse, -width * 0.32));
  c.Fill(band, Vertical(cy - ry, cy + ry, Mix(colour, kWhite, 0.35), Shade(colour, 0.85)));
  c.Fill(Subtract(Grow(ellipse, width * 0.08), Grow(ellipse, -width * 0.08)), WithAlpha(kWhite, 0.55));
  return true;
}

}  // namespace

const std::vector<Painter>& MapPainters() {
  static const std::vector<Painter> painters = {
      {"flag", PaintFlag},         {"mappoint", PaintMapPoint}, {"halo", PaintHalo},
      {"vignette", PaintVignette}, {"compass", PaintCompass},   {"marker", PaintMarker},
  };
  return painters;
}

}  // namespace paint
