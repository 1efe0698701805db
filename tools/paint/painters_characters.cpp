// The fat men's feast on the dam: their long table, each of the three fat men seated behind it,
// the barrel of fish beside it and the dishes on its top. All parts share one box, so that the
// game draws them over each other at one point; a fat man breathes (and lifts his mug) with the
// loop.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kWood{138, 96, 56, 1};
constexpr Colour kWoodDark{92, 62, 36, 1};
constexpr Colour kSkin{236, 190, 150, 1};
constexpr Colour kHair{96, 64, 40, 1};
constexpr Colour kFish{150, 176, 196, 1};
constexpr Colour kPlate{226, 222, 210, 1};
constexpr Colour kShadow{0, 0, 0, 0.35};

// The table's top edge, as a fraction of the box's height.
constexpr double kTableTop = 0.62;

void Table(Canvas& c, Size size) {
  const double w = size.w, h = size.h, top = h * kTableTop;
  c.Fill(Ellipse(w * 0.5, h - 6, w * 0.42, 7), kShadow);
  for (const double x : {0.16, 0.8}) c.Fill(Rect({w * x, top + 6, w * 0.04, h - top - 12}), kWoodDark);
  c.Fill(Rect({w * 0.1, top, w * 0.8, 10}, 3), Rounded(kWood, w * 0.5, top + 5, w * 0.4, 5));
  c.Stroke(Rect({w * 0.1, top, w * 0.8, 10}, 3), 1.0, kWoodDark);
}

// Fat man `which` (1..3): seated behind the table, his belly over its edge.
void FatMan(Canvas& c, Size size, int which, double phase) {
  const double w = size.w, h = size.h, top = h * kTableTop;
  const double cx = w * (0.27 + 0.23 * (which - 1));
  const double breath = 1.0 + 0.03 * std::sin(phase + which);
  const Colour shirt = which == 1 ? Colour{178, 64, 52, 1} : which == 2 ? Colour{70, 120, 70, 1} : Colour{84, 96, 168, 1};
  const double r = w * 0.1 * breath;
  c.Fill(Ellipse(cx, top - r * 0.55, r, r * 1.05), Rounded(shirt, cx, top - r * 0.55, r, r));
  c.Fill(Circle(cx, top - r * 1.95, r * 0.5), Rounded(kSkin, cx, top - r * 1.95, r * 0.5, r * 0.5));
  c.Fill(Ellipse(cx, top - r * 2.35, r * 0.45, r * 0.16), kHair);
  c.Fill(Circle(cx - r * 0.18, top - r * 2.0, 1.2), kHair);
  c.Fill(Circle(cx + r * 0.18, top - r * 2.0, 1.2), kHair);
  c.Fill(Ellipse(cx, top - r * 1.72, r * 0.16, r * 0.07), Colour{160, 80, 70, 1});
  // The arm on the table, the mug lifted now and then.
  const double lift = std::max(0.0, std::sin(phase * 0.5 + which * 2.0)) * r * 0.8;
  const Point hand{cx + r * 0.95, top - 2 - lift};
  c.Fill(Capsule({cx + r * 0.6, top - r * 0.9}, hand, r * 0.22), Shade(shirt, 0.9));
  c.Fill(Rect({hand.x - 3, hand.y - 9, 7, 9}, 1.5), Colour{170, 130, 80, 1});
}

void Barrel(Canvas& c, Size size) {
  const double w = size.w, h = size.h;
  const double cx = w * 0.93, bottom = h - 8, bw = w * 0.07, bh = h * 0.26;
  c.Fill(Rect({cx - bw, bottom - bh, bw * 2, bh}, bw * 0.4), Rounded(kWood, cx, bottom - bh / 2, bw, bh / 2));
  for (const double f : {0.2, 0.8}) c.Fill(Rect({cx - bw, bottom - bh * f - 1.5, bw * 2, 3}), Colour{90, 90, 96, 1});
  for (int i = 0; i < 3; ++i) {
    const double fx = cx - bw * 0.5 + i * bw * 0.5;
    c.Fill(Ellipse(fx, bottom - bh - 2, 3, 6), Rounded(kFish, fx, bottom - bh - 2, 3, 6));
  }
}

void Dishes(Canvas& c, Size size) {
  const double w = size.w, h = size.h, top = h * kTableTop;
  for (const double x : {0.24, 0.5, 0.74}) {
    c.Fill(Ellipse(w * x, top + 2, w * 0.06, 3), kPlate);
    c.Fill(Ellipse(w * x, top, w * 0.035, 2.5), Colour{196, 120, 60, 1});
  }
  c.Fill(Ellipse(w * 0.37, top + 1, w * 0.05, 3.5), Rounded(kFish, w * 0.37, top + 1, w * 0.05, 3.5));
  c.Fill(Rect({w * 0.61, top - 10, 5, 11}, 2), Colour{80, 120, 60, 0.9});
}

bool PaintFeast(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"table", "fat1", "fat2", "fat3", "barrel", "dishes"});
  if (part == "table") {
    Table(c, size);
  } else if (part == "barrel") {
    Barrel(c, size);
  } else if (part == "dishes") {
    Dishes(c, size);
  } else {
    FatMan(c, size, part[3] - '0', phase);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& CharacterPainters() {
  static const std::vector<Painter> painters = {
      {"feast", PaintFeast},
  };
  return painters;
}

}  // namespace paint
