// Scenery that lives on the levels without being worked on: the birds and bats that cross them,
// the bow waves of boats, geysers with their shadows, and the wreck of a boat with its cargo.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;

// Local coordinates of a figure turned about a centre: (u, v) in units of the figure's size, u
// forward, v down, turned by `angle` (radians, clockwise on the screen).
struct Pose {
  Point centre;
  double scale = 1;
  double angle = 0;

  Point At(double u, double v) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return {centre.x + (u * c - v * s) * scale, centre.y + (u * s + v * c) * scale};
  }
  Shape Oval(double u, double v, double ru, double rv) const {
    std::vector<Point> points;
    for (int i = 0; i < 28; ++i) {
      const double a = 2 * kPi * i / 28;
      points.push_back(At(u + std::cos(a) * ru, v + std::sin(a) * rv));
    }
    return Polygon(points);
  }
  Shape Outline(const std::vector<Point>& local) const {
    std::vector<Point> points;
    for (const Point& p : local) points.push_back(At(p.x, p.y));
    return Polygon(points);
  }
};

// ---- Birds

struct BirdColours {
  Colour body, wing, belly, face, beak;
  bool bat;
};

BirdColours BirdKind(const std::string& kind) {
  if (kind == "eagle") return {{96, 62, 34, 1}, {74, 46, 26, 1}, {120, 80, 44, 1}, {246, 244, 236, 1}, {244, 196, 60, 1}, false};
  if (kind == "white_owl") return {{232, 230, 222, 1}, {206, 202, 192, 1}, {248, 246, 240, 1}, {252, 250, 244, 1}, {150, 140, 120, 1}, false};
  if (kind == "bat") return {{70, 58, 74, 1}, {92, 76, 98, 1}, {86, 70, 88, 1}, {70, 58, 74, 1}, {40, 30, 40, 1}, true};
  return {{150, 100, 58, 1}, {122, 80, 44, 1}, {214, 180, 132, 1}, {236, 214, 176, 1}, {90, 70, 50, 1}, false};
}

// kind=owl|eagle|white_owl|bat, dive=0|1: a bird seen from the side flying right (dive=1: diving
// down to the right at 45 degrees), its wings beating over the frames: up on frame 0, spread on
// the next, down half way through.
bool PaintBird(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string kind = keys.Choice("kind", {"owl", "eagle", "white_owl", "bat"});
  const bool dive = keys.Flag("dive", false);
  const BirdColours col = BirdKind(kind);
  const double unit = std::min(size.w, size.h) * (dive ? 0.4 : 0.5);
  const Pose pose{{size.w / 2, size.h / 2}, unit, dive ? kPi / 4 : 0};
  // The wing's tip: -1 high above the back, 1 low under the belly.
  const double beat = -std::cos(phase);
  const double tipV = beat * 0.85, tipU = -0.1 - 0.25 * (1 - std::fabs(beat));

  // The far wing, darker, behind the body.
  const auto wing = [&](double shade, double reach) {
    std::vector<Point> w;
    if (col.bat) {
      w = {{0.25, -0.05}, {tipU + 0.35, tipV * reach}, {tipU + 0.1, tipV * reach * 0.8 + 0.12},
           {tipU - 0.05, tipV * reach * 0.55 + 0.1}, {tipU - 0.2, tipV * reach * 0.3 + 0.1}, {-0.3, 0.05}};
    } else {
      w = {{0.25, -0.08}, {tipU + 0.25, tipV * reach}, {tipU - 0.05, tipV * reach * 0.95}, {-0.35, 0.02}};
    }
    const Shape s = pose.Outline(w);
    c.Fill(Grow(s, 1), kInk);
    c.Fill(s, Shade(col.wing, shade));
  };
  wing(0.7, 0.8);
  // The tail, the body, the belly.
  if (!col.bat) {
    const Shape tail = pose.Outline({{-0.45, -0.08}, {-0.95, -0.18}, {-0.95, 0.16}, {-0.45, 0.12}});
    c.Fill(Grow(tail, 1), kInk);
    c.Fill(tail, Shade(col.body, 0.85));
  }
  const Shape body = pose.Oval(0, 0, col.bat ? 0.42 : 0.55, col.bat ? 0.2 : 0.26);
  c.Fill(Grow(body, 1.2), kInk);
  c.Fill(body, col.body);
  c.Fill(Intersect(body, pose.Oval(0.05, 0.14, 0.45, 0.14)), col.belly);
  // The head, its face or ears, the eye and the beak.
  const double headU = col.bat ? 0.45 : 0.55, headR = col.bat ? 0.17 : kind == "eagle" ? 0.2 : 0.26;
  const Shape head = pose.Oval(headU, -0.12, headR, headR * 0.95);
  if (col.bat) {
    const Shape ears = Union(pose.Outline({{0.38, -0.2}, {0.36, -0.45}, {0.48, -0.25}}),
                             pose.Outline({{0.5, -0.24}, {0.56, -0.46}, {0.6, -0.22}}));
    c.Fill(Grow(ears, 1), kInk);
    c.Fill(ears, col.body);
  }
  c.Fill(Grow(head, 1.2), kInk);
  c.Fill(head, kind == "eagle" ? col.face : col.body);
  if (kind == "owl" || kind == "white_owl") c.Fill(pose.Oval(headU + 0.08, -0.1, headR * 0.7, headR * 0.75), col.face);
  const Point eye = pose.At(headU + headR * 0.45, -0.16);
  const double eyeR = unit * (col.bat ? 0.04 : 0.07);
  if (!col.bat) c.Fill(Circle(eye.x, eye.y, eyeR * 1.5), kind == "eagle" ? kWhite : Colour{250, 200, 60, 1});
  c.Fill(Circle(eye.x, eye.y, eyeR), kInk);
  const Shape beak = pose.Outline({{headU + headR * 0.8, -0.12}, {headU + headR + 0.16, -0.04}, {headU + headR * 0.8, 0.0}});
  c.Fill(Grow(beak, 0.6), kInk);
  c.Fill(beak, col.beak);
  // The near wing over the body.
  wing(1.0, 1.0);
  return true;
}

// ---- The boat wave

// seed: a curl of foam on the water, its crest along the top, sliding to the right.
bool PaintWavelet(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h;
  std::vector<Point> crest = Curve({{w * 0.05, h * 0.8}, {w * 0.35, h * 0.35}, {w * 0.7, h * 0.25}, {w * 0.95, h * 0.5}}, 6);
  c.Soft(Band(crest, h * 0.35, h * 0.15), h * 0.12, WithAlpha(Shade(kWater, 1.25), 0.45));
  c.Fill(Band(crest, h * 0.16, h * 0.05), WithAlpha(kWhite, 0.85));
  for (int i = 0; i < 7; ++i) {
    const double t = Random(seed, i, 1);
    const size_t at = std::min(crest.size() - 1, static_cast<size_t>(t * static_cast<double>(crest.size())));
    const double r = h * (0.04 + 0.05 * Random(seed, i, 2));
    c.Fill(Circle(crest[at].x + (Random(seed, i, 3) - 0.5) * w * 0.08, crest[at].y + h * 0.12 * Random(seed, i, 4), r),
           WithAlpha(kWhite, 0.7));
  }
  return true;
}

// ---- Geysers

// part=geyser|shadow, winter=1|0, seed: a geyser's mound of pale crust with its steaming pool on
// the frame's bottom middle, or the shadow it casts to the lower right.
bool PaintGeyser(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"geyser", "shadow"});
  const bool winter = keys.Flag("winter", false);
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, cx = w / 2, foot = h * 0.9;
  if (part == "shadow") {
    c.Soft(Ellipse(cx + w * 0.12, foot + h * 0.02, w * 0.42, h * 0.09), h * 0.05, WithAlpha(kShadow, 0.4));
    return true;
  }
  const Colour crust = winter ? Colour{214, 214, 206, 1} : Colour{208, 190, 150, 1};
  // Terraces of crust, widest at the foot.
  for (int i = 0; i < 3; ++i) {
    const double ry = h * (0.09 - 0.018 * i), rx = w * (0.44 - 0.1 * i);
    const double y = foot - h * 0.07 * i;
    const Shape terrace = Ellipse(cx, y, rx, ry);
    c.Fill(Grow(terrace, 1.2), kInk);
    c.Fill(terrace, [=](double px, double py) {
      const Colour base = Mix(Shade(crust, 1.1), Shade(crust, 0.75), std::clamp((py - y + ry) / (2 * ry), 0.0, 1.0));
      return Mix(base, Colour{200, 150, 90, 1}, 0.25 * Fbm(px / 5, py / 5, seed + i, 3));
    });
  }
  // The pool of hot water in the top, and the steam over it.
  const double top = foot - h * 0.14;
  c.Fill(Ellipse(cx, top, w * 0.13, h * 0.035), Radial({cx, top}, w * 0.13, Colour{150, 226, 236, 1}, kWater));
  for (int i = 0; i < 4; ++i) {
    const double y = top - h * (0.12 + 0.16 * i);
    const double x = cx + (Random(seed, i, 5) - 0.5) * w * 0.12;
    c.Soft(Circle(x, y, w * (0.07 + 0.03 * i)), w * 0.05, WithAlpha(kWhite, 0.5 - 0.1 * i));
  }
  return true;
}

// ---- The wreck

// part=boat|barrel|crate|sack|oar, seed: a rowing boat lying on its side in the water, its mast
// broken, or one piece of its cargo afloat; the water line across the lower part.
bool PaintWreck(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"boat", "barrel", "crate", "sack", "oar"});
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h;
  const double waterLine = h * 0.72;
  const auto sink = [&](const Shape& piece) {
    // The water over what lies below its line, and the ripples along it.
    c.Fill(Intersect(Rect({0, waterLine, w, h - waterLine}), Grow(piece, 1.5)), WithAlpha(kWaterDeep, 0.55));
    const Box b = piece.bounds;
    c.Fill(Path({{b.x - 2, waterLine}, {b.x + b.w + 2, waterLine}}, 0.8), WithAlpha(kWhite, 0.6));
  };
  if (part == "boat") {
    const Shape hull = Polygon({{w * 0.04, h * 0.38}, {w * 0.96, h * 0.3}, {w * 0.86, h * 0.86}, {w * 0.18, h * 0.9}});
    c.Fill(Grow(hull, 1.5), kInk);
    c.Fill(hull, Vertical(h * 0.3, h * 0.9, Shade(kWood, 1.15), kWoodDark));
    for (int i = 1; i < 4; ++i) {
      const double t = i / 4.0;
      c.Fill(Path({{w * (0.04 + 0.12 * t), h * (0.38 + 0.52 * t)}, {w * (0.96 - 0.1 * t), h * (0.3 + 0.56 * t)}}, 0.7),
             WithAlpha(kInk, 0.6));
    }
    // The hole in its side, and the broken mast leaning out.
    c.Fill(Ellipse(w * (0.55 + 0.1 * Random(seed, 1, 1)), h * 0.58, w * 0.09, h * 0.1), kInk);
    const Point foot{w * 0.5, h * 0.34}, top{w * 0.78, h * 0.04};
    c.Fill(Capsule(foot, top, w * 0.025 + 1), kInk);
    c.Fill(Capsule(foot, top, w * 0.025), kWoodLight);
    sink(hull);
    return true;
  }
  Shape piece = Rect({0, 0, 0, 0});
  if (part == "barrel") {
    const Shape barrel = Rect({w * 0.15, h * 0.2, w * 0.7, h * 0.65}, w * 0.25);
    c.Fill(Grow(barrel, 1.2), kInk);
    c.Fill(barrel, Linear({w * 0.15, 0}, {w * 0.85, 0}, kWoodDark, kWoodLight));
    for (const double y : {0.35, 0.7}) c.Fill(Path({{w * 0.16, h * y}, {w * 0.84, h * y}}, 1.2), kSteel);
    piece = barrel;
  } else if (part == "crate") {
    const Shape crate = Rect({w * 0.12, h * 0.18, w * 0.76, h * 0.66}, 2);
    c.Fill(Grow(crate, 1.2), kInk);
    c.Fill(crate, Vertical(h * 0.18, h * 0.84, kWoodLight, kWood));
    c.Fill(Path({{w * 0.14, h * 0.2}, {w * 0.86, h * 0.82}}, 1.4), kWoodDark);
    c.Fill(Path({{w * 0.86, h * 0.2}, {w * 0.14, h * 0.82}}, 1.4), kWoodDark);
    piece = crate;
  } else if (part == "sack") {
    const Shape sack = Union(Ellipse(w * 0.5, h * 0.58, w * 0.38, h * 0.3), Ellipse(w * 0.5, h * 0.3, w * 0.14, h * 0.14));
    c.Fill(Grow(sack, 1.2), kInk);
    c.Fill(sack, [=](double x, double y) { return Mix(kSand, Shade(kSand, 0.7), 0.5 * Fbm(x / 3, y / 3, seed, 2)); });
    c.Fill(Path({{w * 0.4, h * 0.36}, {w * 0.6, h * 0.36}}, 1.2), kBark);
    piece = sack;
  } else {
    const Point a{w * 0.06, h * 0.62}, b{w * 0.7, h * 0.42};
    c.Fill(Capsule(a, b, h * 0.06 + 1), kInk);
    c.Fill(Capsule(a, b, h * 0.06), kWoodLight);
    const Shape blade = Polygon({{w * 0.66, h * 0.4}, {w * 0.96, h * 0.28}, {w * 0.98, h * 0.42}, {w * 0.7, h * 0.5}});
    c.Fill(Grow(blade, 1.2), kInk);
    c.Fill(blade, kWood);
    piece = Union(Capsule(a, b, h * 0.06), blade);
  }
  sink(piece);
  return true;
}

}  // namespace

const std::vector<Painter>& SceneryPainters() {
  static const std::vector<Painter> painters = {
      {"bird", PaintBird},
      {"wavelet", PaintWavelet},
      {"geyser", PaintGeyser},
      {"wreck", PaintWreck},
  };
  return painters;
}

}  // namespace paint
