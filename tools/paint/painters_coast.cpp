// The coast: the ship on its slipway in its stages (the keel and ribs, the planked hull, the
// finished ship with its mast and sail, whose flag waves over the phase), and the ferry's landing
// stage, broken or mended, with its flat boat.
//
// The ship is painted side on, its bow to the right, into a rectangle whose bottom is the water
// line; the stages share it, so that each stands where the last stood and the next fades in over
// it. The landing stage stands on the rectangle's bottom; the boat fills its rectangle.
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

}  // namespace

const std::vector<Painter>& CoastPainters() {
  static const std::vector<Painter> painters = {
      {"ship", PaintShip},
      {"ferry", PaintFerry},
  };
  return painters;
}

}  // namespace paint
