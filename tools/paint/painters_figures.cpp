// The figures: the worker in its walking directions and poses, and the small effects (a pulsing
// glow, a turning star).
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSkin{238, 196, 156, 1};
constexpr Colour kHair{112, 70, 34, 1};
constexpr Colour kTrousers{92, 72, 52, 1};
constexpr Colour kOutline{45, 32, 26, 1};
constexpr Colour kFigureShadow{0, 0, 0, 0.35};

// Lit from the upper left: lighter at the top of a round part, darker at its bottom.
Paint Rounded(Colour c, double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return Shade(c, 1.15 - 0.3 * (ny + 1.0) / 2.0 - 0.1 * nx);
  };
}

void Ball(Canvas& c, double cx, double cy, double rx, double ry, Colour colour) {
  c.Fill(Ellipse(cx, cy, rx, ry), Rounded(colour, cx, cy, rx, ry));
}

// A limb with its outline.
void Limb(Canvas& c, Point a, Point b, double r, Colour colour) {
  c.Fill(Capsule(a, b, r + 1.0), kOutline);
  c.Fill(Capsule(a, b, r), colour);
}

struct Facing {
  double x, y;  // x: to the right; y: towards the viewer
};

void Worker(Canvas& c, Size size, Facing facing, const std::string& pose, Colour tunic, double phase, bool shadow) {
  const double cx = size.w / 2.0;
  const double ground = size.h - 4.0;
  const double scale = size.h / 56.0;
  if (shadow) c.Fill(Ellipse(cx, ground, 11 * scale, 4 * scale), kFigureShadow);
  double swing = 0.0, bob = 0.0, arm = 0.0;
  if (pose == "run") {
    swing = std::sin(phase) * 0.7;
    bob = std::fabs(std::sin(phase)) * 2.0 * scale;
    arm = -swing;
  } else if (pose == "work") {
    arm = -1.6 + std::sin(phase) * 1.0;
  } else {
    bob = (std::sin(phase) + 1.0) * 0.5 * scale;  // breathing
  }
  const double side = std::fabs(facing.x);
  const double hipY = ground - 15 * scale - bob;
  const double legLength = 14 * scale;
  // Far limbs first, then the body, then the near limbs.
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = -1; s <= 1; s += 2) {
      const bool far = side > 0.3 ? (s < 0) : false;
      if ((pass == 0) != far && side > 0.3) continue;
      if (pass == 1 && side <= 0.3) continue;
      const double hipX = cx + s * 3.5 * scale * (1.0 - side);
      const double a = s * swing;
      const double footX = hipX + std::sin(a) * legLength * facing.x;
      const double footY = hipY + std::cos(a) * legLength - (1.0 - side) * std::max(0.0, std::sin(a)) * 3 * scale;
      Limb(c, {hipX, hipY}, {footX, footY}, 2.4 * scale, kTrousers);
    }
  }
  const double bodyY = hipY - 8 * scale;
  auto arms = [&](bool farSide) {
    for (int s = -1; s <= 1; s += 2) {
      if (side > 0.3 && (s < 0) != farSide) continue;
      if (side <= 0.3 && farSide) continue;
      const double shoulderX = cx + s * 7 * scale * (1.0 - side * 0.8);
      const double shoulderY = bodyY - 5 * scale;
      const double a = pose == "work" ? arm : s * arm;
      const double dir = side > 0.3 ? facing.x : s * 0.3;
      const double handX = shoulderX + std::sin(a) * 11 * scale * (side > 0.3 ? dir : 1.0) + (side > 0.3 ? 0 : s * 1.5);
      const double handY = shoulderY + std::cos(a) * 11 * scale;
      Limb(c, {shoulderX, shoulderY}, {handX, handY}, 2.0 * scale, Shade(tunic, 0.85));
      Ball(c, handX, handY, 2.2 * scale, 2.2 * scale, kSkin);
    }
  };
  arms(true);
  c.Fill(Ellipse(cx, bodyY, 9 * scale, 11 * scale), kOutline);
  Ball(c, cx, bodyY, 8 * scale, 10 * scale, tunic);
  c.Fill(Capsule({cx - 7 * scale, bodyY + 4 * scale}, {cx + 7 * scale, bodyY + 4 * scale}, 1.2 * scale), kTrousers);
  arms(false);
  const double headY = bodyY - 15 * scale;
  c.Fill(Ellipse(cx, headY, 7.5 * scale, 7.5 * scale), kOutline);
  Ball(c, cx, headY, 6.5 * scale, 6.5 * scale, facing.y < -0.5 ? kHair : kSkin);
  if (facing.y >= -0.5) {
    // Hair on top, the face turned by the facing.
    Ball(c, cx - facing.x * 1.5 * scale, headY - 4 * scale, 6 * scale, 3 * scale, kHair);
    const double eyeX = cx + facing.x * 3.5 * scale;
    if (side > 0.8) {
      c.Fill(Ellipse(eyeX, headY, 1.0 * scale, 1.2 * scale), kOutline);
    } else {
      c.Fill(Ellipse(eyeX - 2.2 * scale, headY, 0.9 * scale, 1.1 * scale), kOutline);
      c.Fill(Ellipse(eyeX + 2.2 * scale, headY, 0.9 * scale, 1.1 * scale), kOutline);
    }
  }
}

bool PaintWorker(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  static const std::map<std::string, Facing> facings = {{"n", {0, -1}},     {"ne", {0.7, -0.7}}, {"e", {1, 0}},
                                                        {"se", {0.7, 0.7}}, {"s", {0, 1}},       {"sw", {-0.7, 0.7}},
                                                        {"w", {-1, 0}},     {"nw", {-0.7, -0.7}}};
  const std::string facing = keys.Choice("facing", {"s", "n", "ne", "e", "se", "sw", "w", "nw"});
  const std::string pose = keys.Choice("pose", {"idle", "run", "work"});
  const Colour tunic = keys.ColourOf("colour", "3c78c8");
  const bool shadow = keys.Flag("ground_shadow", true);
  Worker(c, size, facings.at(facing), pose, tunic, phase, shadow);
  return true;
}

bool PaintGlow(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffd040");
  const double cx = size.w / 2.0, cy = size.h / 2.0;
  const double r = (0.65 + 0.3 * std::sin(phase)) * std::min(cx, cy);
  c.Fill(Circle(cx, cy, r), [=](double x, double y) {
    const double d = std::min(1.0, std::hypot(x - cx, y - cy) / r);
    return WithAlpha(Shade(colour, 1.2 - 0.3 * d), std::sqrt(1.0 - d));
  });
  return true;
}

bool PaintStar(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffd040");
  const bool outlined = keys.Has("outline");
  const Colour outline = keys.ColourOf("outline", "000000");
  const double cx = size.w / 2.0, cy = size.h / 2.0;
  const double outer = std::min(cx, cy) - (outlined ? 2.5 : 1.5), inner = outer * 0.45;
  const double turn = phase / 5.0;
  std::vector<Point> points;
  for (int i = 0; i < 10; ++i) {
    const double a = turn - std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double r = i % 2 ? inner : outer;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  const Shape star = Polygon(points);
  if (outlined) c.Fill(Grow(star, 2.0), outline);
  c.Fill(star, [=](double, double y) { return Shade(colour, 1.15 - 0.3 * y / size.h); });
  if (outlined) {
    // A lighter upper half of each point, as if the star were folded along its rays.
    c.Fill(Intersect(star, Rect({0, 0, size.w, cy}, 0)), WithAlpha({255, 255, 255, 1}, 0.18));
  }
  return true;
}

}  // namespace

void PaintWorkerShadow(Canvas& c, double w, double h) {
  c.Fill(Ellipse(w / 2.0, h - 4.0, 11 * h / 56.0, 4 * h / 56.0), kFigureShadow);
}

const std::vector<Painter>& FigurePainters() {
  static const std::vector<Painter> painters = {
      {"worker", PaintWorker},
      {"glow", PaintGlow},
      {"star", PaintStar},
  };
  return painters;
}

}  // namespace paint
