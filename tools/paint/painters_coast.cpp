// The coast: the ship on its slipway in its stages (the keel and ribs, the planked hull, the
// finished ship with its mast and sail, whose flag waves over the phase), and the ferry's landing
// stage, broken or mended, with its flat boat.
//
// The ship is painted side on, its bow to the right, into a rectangle whose bottom is the water
// line; the stages share it, so that each stands where the last stood and the next fades in over
// it. The landing stage stands on the rectangle's bottom; the boat fills its rectangle. A fish
// leaps over the phase out of the water at the left and back in at the right.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kHull{150, 92, 46, 1};
constexpr Colour kHullDark{96, 56, 26, 1};
constexpr Colour kSail{246, 240, 222, 1};
constexpr Colour kSailShade{214, 204, 180, 1};
constexpr Colour kFlag{210, 56, 48, 1};
constexpr Colour kRope{196, 168, 112, 1};

// The outline of the hull between the stern at x0 and the bow at x1, its deck at `deck`, its keel
// at `keel`.
Shape Hull(double x0, double x1, double deck, double keel) {
  const double w = x1 - x0;
  return Polygon({{x0, deck},
                  {x1, deck - w * 0.06},
                  {x1 - w * 0.1, keel - (keel - deck) * 0.35},
                  {x1 - w * 0.28, keel},
                  {x0 + w * 0.16, keel},
                  {x0 + w * 0.03, keel - (keel - deck) * 0.4}});
}

// The slipway under the ship: two beams and the blocks the keel rests on.
void Slipway(Canvas& c, double w, double h) {
  const double ground = h - 2;
  c.Fill(Ellipse(w / 2, ground, w * 0.46, h * 0.05), kShadow);
  for (double y : {ground - 4, ground - 10}) c.Fill(Rect({w * 0.06, y, w * 0.88, 4}, 1), Shade(kWood, 0.8));
  for (int i = 0; i < 4; ++i) c.Fill(Rect({w * (0.2 + 0.18 * i), ground - 18, 8, 10}, 1), kWoodDark);
}

bool PaintShip(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const int stage = keys.Integer("stage", 0, 0, 2);
  const double w = size.w, h = size.h;
  const double x0 = w * 0.1, x1 = w * 0.92, keel = h * 0.86, deck = h * 0.58;
  const Shape hull = Hull(x0, x1, deck, keel);
  if (stage < 2) Slipway(c, w, h);
  if (stage == 0) {
    // The keel and its ribs, bare.
    c.Fill(Rect({x0 + w * 0.12, keel - 5, w * 0.6, 6}, 2), kHullDark);
    for (int i = 0; i < 7; ++i) {
      const double x = x0 + w * (0.14 + 0.09 * i);
      c.Fill(Capsule({x, keel - 3}, {x - w * 0.03, deck + 2}, 2.0), kWood);
      c.Fill(Capsule({x, keel - 3}, {x + w * 0.03, deck + 2}, 2.0), Shade(kWood, 0.85));
    }
    return true;
  }
  // The planked hull; at stage 1 the upper strakes are still open between the ribs.
  c.Fill(Grow(hull, 1.5), kInk);
  c.Fill(hull, Vertical(deck, keel, Shade(kHull, 1.15), Shade(kHull, 0.75)));
  for (int i = 1; i < 5; ++i) {
    const double y = deck + (keel - deck) * i / 5.0;
    c.Fill(Intersect(hull, Rect({0, y, w, 1.2})), kHullDark);
  }
  if (stage == 1) {
    for (int i = 0; i < 7; ++i) {
      const double x = x0 + w * (0.14 + 0.09 * i);
      c.Fill(Rect({x - 3, deck - 12, 6, 14}, 1), kWood);
    }
    return true;
  }
  // The finished ship: a waterline, a mast with its sail and a flag waving over the phase.
  c.Fill(Intersect(hull, Rect({0, keel - (keel - deck) * 0.18, w, h})), Shade(kWaterDeep, 0.9));
  const double mast = x0 + w * 0.45, top = h * 0.06;
  c.Fill(Rect({mast - 2.5, top, 5, deck - top}, 1), kWoodDark);
  const Shape sail = Polygon({{mast + 3, top + h * 0.06}, {mast + w * 0.3, top + h * 0.12},
                              {mast + w * 0.26, deck - h * 0.06}, {mast + 3, deck - h * 0.04}});
  c.Fill(Grow(sail, 1.2), kInk);
  c.Fill(sail, Linear({mast, 0}, {mast + w * 0.3, 0}, kSail, kSailShade));
  c.Fill(Capsule({mast, top + 2}, {x1 - 2, deck - w * 0.06}, 0.8), kRope);
  c.Fill(Capsule({mast, top + 2}, {x0 + 4, deck}, 0.8), kRope);
  const double wave = std::sin(phase) * 3.0;
  c.Fill(Polygon({{mast, top}, {mast - w * 0.12, top + 3 + wave}, {mast, top + 8}}), kFlag);
  return true;
}

// ---- The ferry

// The landing stage: posts in the water and a deck of planks; broken, some planks are gone and the
// rest lie askew.
void Stage(Canvas& c, double w, double h, bool broken) {
  const double deck = h * 0.45, ground = h - 2;
  c.Fill(Ellipse(w / 2, ground, w * 0.46, h * 0.08), kShadow);
  for (int i = 0; i < 4; ++i) {
    const double x = w * (0.12 + 0.25 * i);
    const double lean = broken && i == 2 ? 6 : 0;
    c.Fill(Capsule({x, deck}, {x + lean, ground - 2}, 3.5), kWoodDark);
  }
  for (int i = 0; i < 9; ++i) {
    if (broken && (i == 3 || i == 4 || i == 7)) continue;
    const double x = w * 0.06 + i * w * 0.098;
    const double tilt = broken && i > 4 ? (i - 4) * 1.5 : 0;
    const Shape plank = Polygon({{x, deck - 4 + tilt}, {x + w * 0.09, deck - 4}, {x + w * 0.09, deck + 4},
                                 {x, deck + 4 + tilt}});
    c.Fill(Grow(plank, 1.0), kInk);
    c.Fill(plank, Vertical(deck - 4, deck + 4, kWoodLight, kWood));
  }
  if (!broken) {
    c.Fill(Capsule({w * 0.08, deck - 4}, {w * 0.08, deck - h * 0.35}, 2.5), kWoodDark);
    c.Fill(Capsule({w * 0.08, deck - h * 0.35}, {w * 0.9, deck - h * 0.3}, 1.0), kRope);
  }
}

// The flat boat, seen from above at a slant: a long tub of planks with a rail.
void Boat(Canvas& c, double w, double h) {
  const Shape tub = Rect({w * 0.06, h * 0.2, w * 0.88, h * 0.6}, h * 0.25);
  c.Fill(Ellipse(w / 2, h * 0.82, w * 0.44, h * 0.12), WithAlpha(kWaterDeep, 0.5));
  c.Fill(Grow(tub, 1.5), kInk);
  c.Fill(tub, Vertical(h * 0.2, h * 0.8, kHull, kHullDark));
  const Shape floor = Rect({w * 0.12, h * 0.3, w * 0.76, h * 0.4}, h * 0.18);
  c.Fill(floor, Vertical(h * 0.3, h * 0.7, kWoodLight, kWood));
  for (int i = 1; i < 4; ++i) c.Fill(Intersect(floor, Rect({0, h * 0.3 + i * h * 0.1, w, 1})), kWoodDark);
}

bool PaintFerry(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"station", "broken", "boat"});
  if (part == "boat") {
    Boat(c, size.w, size.h);
  } else {
    Stage(c, size.w, size.h, part == "broken");
  }
  return true;
}

// ---- Fish

// kind=perch|pike: a fish leaping over the phase (a turn) in an arc across the frame, out of the
// water a little left of the middle of its bottom and back in right of it, turned along its flight,
// with the rings of its splash where it leaves and enters the water.
bool PaintFish(Canvas& c, Size size, Keys& keys, double turn, std::string*) {
  const double phase = turn / (2 * std::numbers::pi);  // 0 .. 1 over the leap
  const bool pike = keys.Choice("kind", {"perch", "pike"}) == "pike";
  const double w = size.w, h = size.h, water = h * 0.86;
  const double x0 = w * 0.22, x1 = w * 0.78, top = h * 0.2;
  // The splash: rings spreading from where the fish broke the surface, then where it dives.
  const auto rings = [&](double x, double age) {
    if (age < 0 || age > 0.45) return;
    const double r = w * (0.06 + 0.3 * age), fade = 1 - age / 0.45;
    c.Stroke(Ellipse(x, water, r, r * 0.28), 1.6, WithAlpha(kWhite, 0.8 * fade));
    if (age < 0.2) {
      for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi * (0.15 + 0.7 * i / 4.0);
        c.Fill(Circle(x + std::cos(a) * r * 0.8, water - std::sin(a) * h * 0.18 * (1 - age * 3), h * 0.025),
               WithAlpha(kWhite, 0.9 * fade));
      }
    }
  };
  rings(x0, phase);
  rings(x1, phase - 0.7);
  // The fish on its arc; under water before 0.1 and after 0.9.
  const double t = std::clamp((phase - 0.1) / 0.8, 0.0, 1.0);
  if (phase < 0.08 || phase > 0.92) return true;
  const double fx = x0 + (x1 - x0) * t;
  const double fy = water - (water - top) * std::sin(std::numbers::pi * t);
  const double dx = x1 - x0, dy = -(water - top) * std::numbers::pi * std::cos(std::numbers::pi * t);
  const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;  // along the body
  const double body = w * (pike ? 0.4 : 0.32), depth = body * (pike ? 0.2 : 0.32);
  const auto at = [&](double along, double across) {
    return Point{fx + ux * along * body - uy * across * depth, fy + uy * along * body + ux * across * depth};
  };
  std::vector<Point> outline;
  for (int i = 0; i <= 12; ++i) {
    const double a = -0.5 + i / 12.0;
    outline.push_back(at(a, 0.5 * std::sqrt(std::max(0.0, 1 - 4 * a * a))));
  }
  for (int i = 12; i >= 0; --i) {
    const double a = -0.5 + i / 12.0;
    outline.push_back(at(a, -0.5 * std::sqrt(std::max(0.0, 1 - 4 * a * a))));
  }
  const Shape fish = Polygon(outline);
  const Shape tail = Polygon({at(-0.45, 0), at(-0.75, 0.55), at(-0.68, 0), at(-0.75, -0.55)});
  const Colour back = pike ? Colour{86, 120, 62, 1} : Colour{120, 132, 70, 1};
  const Colour belly = pike ? Colour{214, 220, 176, 1} : Colour{236, 196, 120, 1};
  c.Fill(Grow(Union(fish, tail), 1.0), kInk);
  c.Fill(tail, Shade(back, 0.8));
  c.Fill(fish, belly);
  c.Fill(Intersect(fish, Move(fish, -uy * depth * 0.35, ux * depth * 0.35)), back);
  if (!pike) {
    for (int i = 0; i < 4; ++i) c.Fill(Intersect(fish, Capsule(at(-0.25 + 0.15 * i, 0.6), at(-0.2 + 0.15 * i, 0), 1.2)), Shade(back, 0.6));
  }
  const Point eye = at(0.36, 0.12);
  c.Fill(Circle(eye.x, eye.y, depth * 0.12), kWhite);
  c.Fill(Circle(eye.x, eye.y, depth * 0.06), kInk);
  return true;
}

}  // namespace

const std::vector<Painter>& CoastPainters() {
  static const std::vector<Painter> painters = {
      {"ship", PaintShip},
      {"ferry", PaintFerry},
      {"fish", PaintFish},
  };
  return painters;
}

}  // namespace paint
