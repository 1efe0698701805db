// Icons: small pictures that read at a glance at 16 to 64 pixels: the resources, the workers, the
// work marks over objects, yes and no, the stars and their empty slots, the signs on the HUD's
// buttons and bonuses. Each is a glyph with a dark ink outline, lit from the upper left, alone or
// on a round badge.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "tools/paint/painters_internal.h"
#include "tools/paint/text.h"

namespace paint {

namespace {

// The glyphs' own colours beside the shared palette. Red, green and blue also colour badges, so a
// change to one of them shows in both glyphs and badges.
constexpr Colour kRed{214, 58, 40, 1};
constexpr Colour kGreen{96, 176, 60, 1};
constexpr Colour kBlue{70, 140, 214, 1};
constexpr Colour kSilver{200, 208, 216, 1};

using Glyph = void (*)(const Pen& p, Box b);

// Turns fractions of the box into canvas coordinates, y growing downwards. In a box at (8, 8) that
// is 48 by 48, (0.5, 0.25) gives (32, 20).
Point At(Box b, double fx, double fy) { return {b.x + b.w * fx, b.y + b.h * fy}; }
// Radii and thicknesses are taken from the shorter side, so circles stay round in a box that is
// not square, while places given through At stretch with it.
double Side(Box b) { return std::min(b.w, b.h); }

void Check(const Pen& p, Box b) {
  const double s = Side(b);
  const Shape tick = Path({At(b, 0.18, 0.52), At(b, 0.42, 0.76), At(b, 0.84, 0.22)}, s * 0.09);
  p.Solid(tick, kGreen);
}

void Cross(const Pen& p, Box b) {
  const double s = Side(b);
  // Both strokes are joined before they are inked. Drawn one after the other, the second would lay
  // its outline across the first.
  const Shape x = Union(Capsule(At(b, 0.24, 0.24), At(b, 0.76, 0.76), s * 0.09),
                        Capsule(At(b, 0.76, 0.24), At(b, 0.24, 0.76), s * 0.09));
  p.Solid(x, kRed);
}

void Apple(const Pen& p, Box b) {
  const double s = Side(b);
  const Point c = At(b, 0.5, 0.58);
  // The centres lie 0.26 s apart and the radius is 0.28 s, so the circles overlap and leave a dip
  // at the top. The dip is about 0.25 s above the centre, just under the stem's foot at 0.26 s.
  const Shape fruit = Union(Circle(c.x - s * 0.13, c.y, s * 0.28), Circle(c.x + s * 0.13, c.y, s * 0.28));
  p.Solid(fruit, {208, 48, 40, 1});
  p.Shine(fruit, 0.4);
  p.Solid(Capsule({c.x, c.y - s * 0.26}, {c.x + s * 0.04, c.y - s * 0.4}, s * 0.035), kBark);
  const Shape leaf = Polygon({{c.x + s * 0.05, c.y - s * 0.33},
                              {c.x + s * 0.2, c.y - s * 0.44},
                              {c.x + s * 0.34, c.y - s * 0.38},
                              {c.x + s * 0.2, c.y - s * 0.29}});
  p.Solid(leaf, kGreen);
}

void Logs(const Pen& p, Box b) {
  const double s = Side(b);
  const double r = s * 0.15;
  // Draws one log lying flat, `cx` and `cy` being the middle of its body. The body goes down
  // first, then the streaks and the cut end over it.
  const auto log = [&](double cx, double cy, double len) {
    const Shape body = Rect({cx - len / 2, cy - r, len, 2 * r}, r * 0.5);
    p.Solid(body, kBark);
    // Bark streaks, then the cut end with its rings.
    for (double t : {-0.35, 0.3}) {
      p.Fill(Capsule({cx - len * 0.35, cy + r * t}, {cx + len * 0.15, cy + r * t}, s * 0.012), WithAlpha(kInk, 0.4));
    }
    // The cut end sits at the right, its centre 0.2 r inside the body's edge, so with a half width
    // of 0.72 r it stands out 0.52 r beyond the body.
    const Shape end = Ellipse(cx + len / 2 - r * 0.2, cy, r * 0.72, r);
    p.Solid(end, {232, 196, 138, 1});
    p.Fill(Subtract(Ellipse(cx + len / 2 - r * 0.2, cy, r * 0.42, r * 0.6),
                    Ellipse(cx + len / 2 - r * 0.2, cy, r * 0.3, r * 0.46)),
           WithAlpha(kBark, 0.6));
  };
  // Stacked from the bottom up. In a square box the lower two centres are 0.22 s apart and a log
  // is 0.3 s thick, so each later log hides the top of the one below it.
  log(b.x + b.w * 0.42, b.y + b.h * 0.68, s * 0.62);
  log(b.x + b.w * 0.54, b.y + b.h * 0.46, s * 0.6);
  log(b.x + b.w * 0.44, b.y + b.h * 0.26, s * 0.5);
}

void Stones(const Pen& p, Box b) {
  const double s = Side(b);
  // Six uneven corners around the centre, given as shares of `rx` and `ry`: the top reaches a full
  // `ry` up, the lowest corner only 0.75 `ry` down.
  const auto rock = [&](double fx, double fy, double rx, double ry, double tint) {
    const Point c = At(b, fx, fy);
    const Shape r = Polygon({{c.x - rx, c.y + ry * 0.7},
                             {c.x - rx * 0.9, c.y - ry * 0.3},
                             {c.x - rx * 0.3, c.y - ry},
                             {c.x + rx * 0.5, c.y - ry * 0.85},
                             {c.x + rx, c.y - ry * 0.1},
                             {c.x + rx * 0.85, c.y + ry * 0.75}});
    const Shape round = Grow(Grow(r, -s * 0.04), s * 0.04);
    p.Solid(round, Shade(kStone, tint));
    p.Shine(round, 0.3);
  };
  // The upper stone comes last and covers the tops of the lower two. The differing tints keep the
  // three apart where they overlap.
  rock(0.3, 0.68, s * 0.24, s * 0.19, 0.95);
  rock(0.7, 0.7, s * 0.22, s * 0.18, 0.85);
  rock(0.5, 0.42, s * 0.25, s * 0.21, 1.05);
}

void Coins(const Pen& p, Box b) {
  const double s = Side(b);
  const double rx = s * 0.3, ry = s * 0.11, thick = s * 0.07;
  // A coin lying flat, seen at a slant: `cy` is the middle of its upper face, and the wall hangs
  // `thick` below it.
  const auto coin = [&](double cx, double cy) {
    // The rectangle gives the wall its straight sides; the second ellipse, `thick` lower, rounds
    // its foot.
    const Shape rim = Union(Ellipse(cx, cy, rx, ry), Rect({cx - rx, cy, 2 * rx, thick}, 0));
    const Shape under = Union(rim, Ellipse(cx, cy + thick, rx, ry));
    // The outline is laid by hand because Solid would put its own gradient on the wall. What goes
    // straight to p.c skips the pen's greying, so Tone has to be applied here.
    p.c.Fill(Grow(under, p.line), p.Tone(kInk));
    p.Fill(under, Shade(kSilver, 0.72));
    p.Fill(Ellipse(cx, cy, rx, ry),
           Linear({cx - rx, cy - ry}, {cx + rx, cy + ry}, Shade(kSilver, 1.2), Shade(kSilver, 0.85)));
    p.Fill(Subtract(Ellipse(cx, cy, rx * 0.7, ry * 0.62), Ellipse(cx, cy, rx * 0.58, ry * 0.48)),
           WithAlpha(kInk, 0.25));
  };
  // Bottom coin first. The next centre is 0.16 of the height higher, so the lower coin's face
  // still shows along its front.
  coin(b.x + b.w * 0.45, b.y + b.h * 0.78);
  coin(b.x + b.w * 0.45, b.y + b.h * 0.62);
  coin(b.x + b.w * 0.5, b.y + b.h * 0.46);
  // One coin standing behind, seen from the front.
  const Point c = At(b, 0.66, 0.3);
  const Shape face = Circle(c.x, c.y, s * 0.2);
  p.Solid(face, kSilver);
  p.Fill(Subtract(Circle(c.x, c.y, s * 0.13), Circle(c.x, c.y, s * 0.1)), WithAlpha(kInk, 0.3));
  p.Shine(face, 0.45);
}

// A head and shoulders: `hood` gives a druid's hood instead of hair.
void Person(const Pen& p, Box b, bool hood) {
  const double s = Side(b);
  const Point head = At(b, 0.5, 0.36);
  // The ellipse's centre at 0.98 lies below the cut at 0.9, so the shoulders keep widening down to
  // a flat lower edge.
  const Shape body =
      Intersect(Ellipse(head.x, b.y + b.h * 0.98, s * 0.34, s * 0.32), Rect({b.x, b.y, b.w, b.h * 0.9}, 0));
  p.Solid(body, hood ? Colour{74, 140, 70, 1} : kTunic);
  if (hood) {
    const Shape cowl =
        Union(Circle(head.x, head.y - s * 0.02, s * 0.25),
              Polygon({{head.x - s * 0.24, head.y}, {head.x, head.y - s * 0.4}, {head.x + s * 0.24, head.y}}));
    p.Solid(cowl, {74, 140, 70, 1});
    // Filled without Solid, so no ink ring parts the face from the hood around it; the dark
    // ellipse on the brow then reads as the hood's shadow.
    const Shape face = Circle(head.x, head.y + s * 0.03, s * 0.15);
    p.Fill(face, kSkin);
    p.Fill(Ellipse(head.x, head.y - s * 0.06, s * 0.15, s * 0.05), WithAlpha(kInk, 0.35));
  } else {
    const Shape face = Circle(head.x, head.y, s * 0.2);
    p.Solid(face, kSkin);
    // Clipped to the face plus a fifth of the outline: the hair meets the ink without hiding it.
    p.Fill(Intersect(Ellipse(head.x, head.y - s * 0.1, s * 0.21, s * 0.13), Grow(face, p.line * 0.2)), kHair);
  }
  // The eyes come last for both kinds of head, since the hair's lower edge reaches down to them.
  for (const double dx : {-0.07, 0.07}) p.Fill(Circle(head.x + s * dx, head.y + s * 0.03, s * 0.022), kInk);
}

// The table holds plain functions of pen and box, so the choice of hood is fixed in these two
// wrappers.
void Worker(const Pen& p, Box b) { Person(p, b, false); }
void Druid(const Pen& p, Box b) { Person(p, b, true); }

// A whole small figure (the workers counter).
void Figure(const Pen& p, Box b) {
  // Widths follow the box's width and heights its height, so a tall box gives a tall figure. The
  // head's radius follows the width and stays round.
  const double s = b.w;
  const Point head = {b.x + b.w / 2, b.y + b.h * 0.2};
  // The tunic ends at 0.72 of the height and the legs begin at 0.7, drawn after it, so no gap
  // opens between them.
  p.Solid(Rect({b.x + b.w * 0.22, b.y + b.h * 0.34, b.w * 0.56, b.h * 0.38}, s * 0.18), kTunic);
  for (const double dx : {-0.14, 0.14}) {
    p.Solid(Capsule({head.x + s * dx, b.y + b.h * 0.7}, {head.x + s * dx, b.y + b.h * 0.9}, s * 0.1), {92, 72, 52, 1});
  }
  p.Solid(Circle(head.x, head.y, s * 0.22), kSkin);
  p.Fill(Intersect(Ellipse(head.x, head.y - s * 0.12, s * 0.23, s * 0.13), Circle(head.x, head.y, s * 0.23)), kHair);
}

void Hourglass(const Pen& p, Box b) {
  const double s = Side(b);
  const Point c = At(b, 0.5, 0.5);
  const double hw = s * 0.22, hh = s * 0.3;
  // Two funnels in one outline, meeting in a waist 0.08 s wide.
  const Shape glass = Polygon({{c.x - hw, c.y - hh},
                               {c.x + hw, c.y - hh},
                               {c.x + s * 0.04, c.y},
                               {c.x + hw, c.y + hh},
                               {c.x - hw, c.y + hh},
                               {c.x - s * 0.04, c.y}});
  p.c.Fill(Grow(glass, p.line), p.Tone(kInk));
  p.Fill(glass, Mix(kWhite, kBlue, 0.25));
  // The sand is a plain rectangle cut to the glass, so it takes the slope of the walls. It runs
  // past the glass's foot and the cut trims it there.
  p.Fill(Intersect(glass, Rect({c.x - hw, c.y + hh * 0.45, 2 * hw, hh}, 0)), kGold);
  p.Fill(Intersect(glass, Rect({c.x - hw, c.y - hh * 0.55, 2 * hw, hh * 0.35}, 0)), kGold);
  // The falling stream ends at 0.5 hh, just inside the lower heap, which starts at 0.45 hh.
  p.Fill(Capsule({c.x, c.y}, {c.x, c.y + hh * 0.5}, s * 0.02), kGold);
  // The wooden caps come last, to hide the flat ends of the glass.
  for (const double y : {c.y - hh, c.y + hh})
    p.Solid(Rect({c.x - hw * 1.3, y - s * 0.05, hw * 2.6, s * 0.1}, s * 0.03), kWood);
}

// A round clock face in a gold rim: four hour marks, the hands at ten past ten.
void Clock(const Pen& p, Box b) {
  const double s = Side(b);
  const Point c = At(b, 0.5, 0.5);
  // The outline's width is taken off first, so the inked rim ends at 0.46 s whatever the pen's
  // line.
  const double r = s * 0.46 - p.line;
  const Shape rim = Circle(c.x, c.y, r);
  p.Solid(rim, kGold);
  const Shape face = Circle(c.x, c.y, r * 0.78);
  p.c.Fill(Grow(face, p.line * 0.6), p.Tone(WithAlpha(kInk, 0.6)));
  p.Fill(face, Radial({c.x - r * 0.3, c.y - r * 0.35}, r * 1.2, kWhite, kParchment));
  for (int k = 0; k < 4; ++k) {
    // Angles run clockwise from the top, hence sine for x and minus cosine for y: k = 1 gives (1,
    // 0), the mark at three.
    const double a = k * std::numbers::pi / 2;
    const Point out{c.x + std::sin(a) * r * 0.66, c.y - std::cos(a) * r * 0.66};
    const Point in{c.x + std::sin(a) * r * 0.5, c.y - std::cos(a) * r * 0.5};
    p.Fill(Capsule(in, out, s * 0.03), kInk);
  }
  // `turns` is a share of a whole turn clockwise from twelve: 2.0 / 12.0 is 60 degrees, which
  // points at the two.
  const auto hand = [&](double turns, double length, double width) {
    const double a = turns * 2 * std::numbers::pi;
    p.Fill(Capsule(c, {c.x + std::sin(a) * length, c.y - std::cos(a) * length}, width), kInk);
  };
  hand(10.17 / 12.0, r * 0.4, s * 0.045);  // the hour hand
  hand(2.0 / 12.0, r * 0.6, s * 0.03);     // the minute hand
  p.Fill(Circle(c.x, c.y, s * 0.05), kRed);
  p.Shine(rim, 0.3);
}

void Axe(const Pen& p, Box b) {
  const double s = Side(b);
  p.Solid(Capsule(At(b, 0.28, 0.84), At(b, 0.7, 0.2), s * 0.06), kWoodLight);
  // This point lies on the handle near its upper end, and the blade's corners are measured from
  // it. Moving the handle means moving this point too.
  const Point h = At(b, 0.64, 0.28);
  const Shape blade = Polygon({{h.x - s * 0.06, h.y - s * 0.12},
                               {h.x + s * 0.2, h.y - s * 0.2},
                               {h.x + s * 0.26, h.y + s * 0.02},
                               {h.x + s * 0.16, h.y + s * 0.2},
                               {h.x + s * 0.02, h.y + s * 0.12}});
  p.Solid(blade, kSteel);
  p.Fill(Capsule({h.x + s * 0.21, h.y - s * 0.16}, {h.x + s * 0.2, h.y + s * 0.15}, s * 0.025), WithAlpha(kWhite, 0.6));
}

void Hammer(const Pen& p, Box b) {
  const double s = Side(b);
  p.Solid(Capsule(At(b, 0.3, 0.84), At(b, 0.62, 0.3), s * 0.06), kWoodLight);
  const Point h = At(b, 0.64, 0.27);
  // A unit vector at right angles to the handle, which runs along about (0.51, -0.86). If the
  // handle's ends change, these two numbers must follow.
  const double ux = 0.86, uy = 0.51;  // across the handle
  const double len = s * 0.26, thick = s * 0.11;
  // Each corner is `len` along that vector and `thick` along the handle from the middle, so the
  // head measures 0.52 s by 0.22 s.
  const Shape head = Polygon({{h.x - ux * len - uy * thick, h.y - uy * len + ux * thick},
                              {h.x + ux * len - uy * thick, h.y + uy * len + ux * thick},
                              {h.x + ux * len + uy * thick, h.y + uy * len - ux * thick},
                              {h.x - ux * len + uy * thick, h.y - uy * len - ux * thick}});
  p.Solid(Grow(Grow(head, -s * 0.02), s * 0.02), Shade(kSteel, 0.9));
  p.Shine(head, 0.4);
}

void Pick(const Pen& p, Box b) {
  const double s = Side(b);
  p.Solid(Capsule(At(b, 0.22, 0.86), At(b, 0.62, 0.26), s * 0.055), kWoodLight);
  // A long thin band reaches the tips and a shorter, thicker one fills the middle; their union
  // gets a single outline and so reads as one tapering head.
  const Shape head = Band(Curve({At(b, 0.2, 0.3), At(b, 0.6, 0.16), At(b, 0.92, 0.46)}, 10), s * 0.05, s * 0.05);
  const Shape thick = Band(Curve({At(b, 0.3, 0.24), At(b, 0.6, 0.16), At(b, 0.82, 0.32)}, 10), s * 0.13, s * 0.13);
  p.Solid(Union(head, thick), kSteel);
}

void Arrow(const Pen& p, Box b) {
  const Shape arrow = Polygon({At(b, 0.5, 0.14), At(b, 0.84, 0.5), At(b, 0.63, 0.5), At(b, 0.63, 0.86),
                               At(b, 0.37, 0.86), At(b, 0.37, 0.5), At(b, 0.16, 0.5)});
  p.Solid(arrow, kGreen);
  p.Shine(arrow, 0.35);
}

// The tutorial's pointer: a broad arrow pointing down at what a tip shows.
void Pointer(const Pen& p, Box b) {
  const Shape arrow = Polygon({At(b, 0.5, 0.94), At(b, 0.92, 0.52), At(b, 0.67, 0.52), At(b, 0.67, 0.06),
                               At(b, 0.33, 0.06), At(b, 0.33, 0.52), At(b, 0.08, 0.52)});
  p.Solid(arrow, kGold);
  p.Shine(arrow, 0.35);
}

// The arrow of the side buttons: a broad arrow pointing left (the game mirrors it for the right).
void SideArrow(const Pen& p, Box b) {
  const Shape arrow = Polygon({At(b, 0.08, 0.5), At(b, 0.5, 0.1), At(b, 0.5, 0.33), At(b, 0.92, 0.33),
                               At(b, 0.92, 0.67), At(b, 0.5, 0.67), At(b, 0.5, 0.9)});
  p.Solid(arrow, kGold);
  p.Shine(arrow, 0.35);
}

void Drop(const Pen& p, Box b) {
  const double s = Side(b);
  const Point c = At(b, 0.5, 0.62);
  // The triangle's base corners fall just inside the circle: at that height the circle is about
  // 0.226 s wide to each side, the base 0.22 s. The join therefore shows no step.
  const Shape drop =
      Union(Circle(c.x, c.y, s * 0.24),
            Polygon({{c.x - s * 0.22, c.y - s * 0.08}, {c.x, c.y - s * 0.5}, {c.x + s * 0.22, c.y - s * 0.08}}));
  p.Solid(drop, kBlue);
  p.Fill(Ellipse(c.x - s * 0.09, c.y - s * 0.04, s * 0.05, s * 0.1), WithAlpha(kWhite, 0.7));
}

void Menu(const Pen& p, Box b) {
  const double s = Side(b);
  for (const double fy : {0.3, 0.5, 0.7}) p.Solid(Capsule(At(b, 0.24, fy), At(b, 0.76, fy), s * 0.06), kParchment);
}

void Speed(const Pen& p, Box b) {
  const double s = Side(b);
  // The first chevron's point is at 0.46 and the second starts at 0.48, so they stand close and
  // the later one's ink lies on top.
  for (const double fx : {0.2, 0.48}) {
    const Shape chevron = Path({At(b, fx, 0.24), At(b, fx + 0.26, 0.5), At(b, fx, 0.76)}, s * 0.08);
    p.Solid(chevron, kGold);
  }
}

void House(const Pen& p, Box b) {
  const double s = Side(b);
  p.Solid(Rect({b.x + b.w * 0.24, b.y + b.h * 0.46, b.w * 0.52, b.h * 0.36}, s * 0.03), kParchment);
  // The roof's base at 0.5 is below the walls' top at 0.46, so drawing it after them covers that
  // edge.
  p.Solid(Polygon({At(b, 0.5, 0.14), At(b, 0.88, 0.5), At(b, 0.12, 0.5)}), {192, 86, 58, 1});
  p.Solid(Rect({b.x + b.w * 0.44, b.y + b.h * 0.6, b.w * 0.12, b.h * 0.22}, s * 0.02), kWood);
}

void Lock(const Pen& p, Box b) {
  const double s = Side(b);
  const Shape shackle = Subtract(Ellipse(b.x + b.w * 0.5, b.y + b.h * 0.4, b.w * 0.26, b.h * 0.3),
                                 Ellipse(b.x + b.w * 0.5, b.y + b.h * 0.4, b.w * 0.15, b.h * 0.2));
  // The ring is cut at 0.42 of the height, exactly where the body starts; the body, drawn next,
  // covers the ink at the cut ends.
  p.Solid(Subtract(shackle, Rect({b.x, b.y + b.h * 0.42, b.w, b.h}, 0)), kSteel);
  const Shape body = Rect({b.x + b.w * 0.18, b.y + b.h * 0.42, b.w * 0.64, b.h * 0.46}, s * 0.06);
  p.Solid(body, kGold);
  p.Shine(body, 0.3);
  p.Fill(Union(Circle(b.x + b.w * 0.5, b.y + b.h * 0.58, s * 0.06),
               Rect({b.x + b.w * 0.47, b.y + b.h * 0.58, b.w * 0.06, b.h * 0.17}, 0)),
         kInk);
}

void Times2(const Pen& p, Box b) {
  TextLayout layout;
  layout.size = Side(b) * 0.62;
  Shape letters;
  std::string error;
  if (!TextShape("x2", layout, At(b, 0.5, 0.52), p.c.PixelSize(), &letters, &error)) return;
  p.Solid(letters, kGold);
}

void Token(const Pen& p, Box b) {
  const Shape diamond = Polygon({At(b, 0.5, 0.06), At(b, 0.94, 0.5), At(b, 0.5, 0.94), At(b, 0.06, 0.5)});
  p.Solid(diamond, kGold);
  p.Fill(Polygon({At(b, 0.5, 0.2), At(b, 0.72, 0.42), At(b, 0.5, 0.5), At(b, 0.28, 0.42)}), WithAlpha(kWhite, 0.45));
}

void Star(const Pen& p, Box b) {
  const double s = Side(b);
  // The lower points reach down only about 0.81 of the outer radius, so the centre sits at 0.53 to
  // balance the star in its box. StarSlot uses the same numbers, and they must change together for
  // a star to fit its slot.
  const Shape star = Polygon(StarPoints(At(b, 0.5, 0.53), s * 0.47 - p.line, s * 0.2));
  p.Solid(star, kGold);
  p.Fill(Intersect(star, Rect({b.x, b.y, b.w, b.h * 0.5}, 0)), WithAlpha(kWhite, 0.2));
}

// An empty socket a star fits in: the star's shape pressed into the surface.
void StarSlot(const Pen& p, Box b) {
  const double s = Side(b);
  const Shape star = Polygon(StarPoints(At(b, 0.5, 0.53), s * 0.47 - p.line, s * 0.2));
  p.c.Fill(Grow(star, p.line), p.Tone(WithAlpha(kInk, 0.7)));
  // Dark above and lighter below, the reverse of Solid, which makes the shape look hollow.
  p.Fill(star, Vertical(b.y, b.y + b.h, Shade(kWoodDark, 0.7), Shade(kWood, 0.9)));
  // The star less a copy moved right and down leaves slivers along its upper left edges: the
  // shadow of a rim lit from that side.
  p.Fill(Subtract(star, Move(star, s * 0.03, s * 0.04)), WithAlpha(kInk, 0.4));
}

// The round badges some glyphs stand on.
void Badge(const Pen& p, Box b, Colour col) {
  const double s = Side(b);
  const Point c = At(b, 0.5, 0.5);
  // Room for the outline and one unit more: at 64 pixels the line is 2.88, so r is 28.12 and the
  // ink ends at 31.
  const double r = s * 0.5 - p.line - 1;
  p.c.Soft(Circle(c.x, c.y + s * 0.03, r), s * 0.05, WithAlpha(kShadow, 0.5));
  p.c.Fill(Circle(c.x, c.y, r + p.line), p.Tone(kInk));
  p.Fill(Circle(c.x, c.y, r), Radial({c.x - r * 0.35, c.y - r * 0.4}, r * 1.5, Shade(col, 1.2), Shade(col, 0.7)));
  p.Fill(Subtract(Circle(c.x, c.y, r), Circle(c.x, c.y, r * 0.82)), WithAlpha(kWhite, 0.18));
}

// The one list of glyphs, built on the first call. PaintIcon takes both the allowed values of
// "kind" and the function to run from it, so a new glyph needs only an entry here.
const std::map<std::string, Glyph>& Glyphs() {
  static const std::map<std::string, Glyph> glyphs = {
      {"check", Check}, {"cross", Cross},        {"apple", Apple}, {"logs", Logs},     {"stones", Stones},
      {"coins", Coins}, {"worker", Worker},      {"druid", Druid}, {"figure", Figure}, {"hourglass", Hourglass},
      {"clock", Clock},
      {"axe", Axe},     {"hammer", Hammer},      {"pick", Pick},   {"arrow", Arrow},   {"drop", Drop},
      {"menu", Menu},   {"speed", Speed},        {"house", House}, {"x2", Times2},     {"token", Token},
      {"star", Star},   {"star_slot", StarSlot}, {"pointer", Pointer}, {"lock", Lock},
      {"side_arrow", SideArrow},
  };
  return glyphs;
}

// Reads the keys, lays the badge over the whole picture if there is one, then runs the chosen
// glyph in a centred box on top. An icon does not move, so the phase goes unused.
bool PaintIcon(Canvas& c, Size size, Keys& keys, double, std::string*) {
  std::vector<std::string> kinds;
  for (const auto& [name, glyph] : Glyphs()) kinds.push_back(name);
  const std::string kind = keys.Choice("kind", kinds);
  const std::string badge = keys.Choice("badge", {"none", "parchment", "green", "red", "blue", "gold", "wood"});
  const bool grey = keys.Flag("grey", false);
  // The default depends on the badge, which must be read first: a glyph alone fills the picture,
  // one on a badge leaves its rim free.
  const double scale = keys.Number("scale", badge == "none" ? 1.0 : 0.72, 0.1, 2);
  // The line follows the picture's size, not `scale`, so glyph and badge share one outline width.
  // Below about 22 pixels it stays at 1: 16 * 0.045 is only 0.72.
  Pen pen{c, grey, std::max(1.0, std::min(size.w, size.h) * 0.045)};
  const Box whole{0, 0, size.w, size.h};
  if (badge != "none") {
    static const std::map<std::string, Colour> colours = {
        {"parchment", kParchment}, {"green", kGreen}, {"red", kRed}, {"blue", kBlue}, {"gold", kGold}, {"wood", kWood}};
    // Each badge name offered above, apart from "none", needs a colour in this map, as `at` throws
    // for a name it does not hold.
    Badge(pen, whole, colours.at(badge));
  }
  // At 64 pixels and scale 0.72 the box starts at 8.96 and is 46.08 wide. A scale above 1 makes
  // the start negative, and the glyph spreads past the picture evenly on both sides.
  const Box glyph{size.w * (1 - scale) / 2, size.h * (1 - scale) / 2, size.w * scale, size.h * scale};
  Glyphs().at(kind)(pen, glyph);
  return true;
}

}  // namespace

const std::vector<Painter>& IconPainters() {
  static const std::vector<Painter> painters = {
      {"icon", PaintIcon},
  };
  return painters;
}

}  // namespace paint
