// The food sources on a level, in the pieces the game draws them from. The fishing net: two poles
// in the water off a small wooden platform, the net strung between them. Waiting, it lies in the
// water, its corks bobbing, rings spreading about the poles; a fish jumps in; full, the net hangs
// lifted out of the water, heavy with fish that flap in it, the water splashing round it. The net
// reaches to the upper right ("ne") or the lower right ("se") of the platform; winter fish are pale
// and frosted.
//
// Every piece is painted into the same rectangle, the scene scaled to its size, so that the game
// draws them all at one place.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kRope{214, 196, 150, 1};
constexpr Colour kMesh{92, 74, 50, 1};
constexpr Colour kCork{226, 92, 52, 1};
constexpr Colour kFish{176, 194, 204, 1};
constexpr Colour kFishBack{84, 112, 136, 1};
constexpr Colour kFrostFish{214, 234, 246, 1};
constexpr Colour kFrostBack{138, 170, 198, 1};
constexpr Colour kRing{236, 246, 255, 1};

// Where the scene stands in a w x h rectangle.
struct NetLayout {
  Point baseA, topA;  // the pole by the platform: its foot at the water, its top
  Point baseB, topB;  // the far pole
  double unit;        // the scene's scale: one hundredth of the width
};

NetLayout LayoutOf(Size size, bool northEast) {
  const double w = size.w, h = size.h;
  NetLayout l;
  l.unit = w / 100.0;
  l.baseA = {0.42 * w, 0.72 * h};
  l.baseB = northEast ? Point{0.86 * w, 0.44 * h} : Point{0.86 * w, 0.88 * h};
  const double pole = 0.34 * h;
  l.topA = {l.baseA.x, l.baseA.y - pole};
  l.topB = {l.baseB.x, l.baseB.y - pole};
  return l;
}

Point Lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A line from a to b sagging by `sag` in its middle, `steps` pieces.
std::vector<Point> Sagging(Point a, Point b, double sag, int steps) {
  std::vector<Point> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    Point p = Lerp(a, b, t);
    p.y += sag * 4 * t * (1 - t);
    points.push_back(p);
  }
  return points;
}

// A fish of `length` about `centre`, its head towards `angle` (radians, clockwise on the screen),
// its tail flicked by `flick` (-1 .. 1).
void Fish(Canvas& c, Point centre, double length, double angle, double flick, bool frost) {
  const double ca = std::cos(angle), sa = std::sin(angle);
  const auto at = [&](double along, double across) {
    return Point{centre.x + along * ca - across * sa, centre.y + along * sa + across * ca};
  };
  std::vector<Point> body;
  for (int i = 0; i < 16; ++i) {
    const double a = 2 * kPi * i / 16;
    body.push_back(at(std::cos(a) * length * 0.36, std::sin(a) * length * 0.15));
  }
  const double tailAngle = flick * 0.5;
  const Point root = at(-length * 0.32, 0);
  const auto tailTip = [&](double side) {
    const double along = -length * 0.56, across = side * length * 0.17;
    return at(along * std::cos(tailAngle) - across * std::sin(tailAngle),
              along * std::sin(tailAngle) + across * std::cos(tailAngle));
  };
  const Shape fish = Union(Polygon(body), Polygon({root, tailTip(1), at(-length * 0.48, 0), tailTip(-1)}));
  const Colour belly = frost ? kFrostFish : kFish;
  const Colour back = frost ? kFrostBack : kFishBack;
  c.Fill(fish, Linear(at(0, -length * 0.15), at(0, length * 0.15), back, belly));
  c.Stroke(fish, std::max(0.8, length * 0.05), Shade(back, 0.45));
  c.Fill(Circle(at(length * 0.22, -length * 0.04).x, at(length * 0.22, -length * 0.04).y, length * 0.035),
         Shade(back, 0.25));
  if (frost) c.Soft(Circle(centre.x, centre.y, length * 0.3), length * 0.2, WithAlpha(kWhite, 0.25));
}

// The wooden platform at the near pole, on four posts.
void Platform(Canvas& c, const NetLayout& l) {
  const double u = l.unit;
  const Point a{l.baseA.x - 38 * u, l.baseA.y - 6 * u}, b{l.baseA.x - 12 * u, l.baseA.y - 14 * u};
  const Point d{l.baseA.x - 26 * u, l.baseA.y + 6 * u}, e{l.baseA.x + 2 * u, l.baseA.y - 2 * u};
  for (const Point& post : {a, b, d, e}) {
    c.Fill(Rect({post.x - 1.4 * u, post.y - 1 * u, 2.8 * u, 8 * u}, 0.6 * u), kWoodDark);
    c.Fill(Ellipse(post.x, post.y + 7 * u, 3 * u, 1 * u), WithAlpha(kRing, 0.35));
  }
  const Shape deck = Polygon({a, b, e, d});
  c.Soft(Move(deck, 1.5 * u, 3 * u), 2 * u, kShadow);
  c.Fill(deck, Linear(a, e, kWoodLight, kWood));
  for (int i = 1; i < 5; ++i) {
    const double t = i / 5.0;
    c.Fill(Path({Lerp(a, d, t), Lerp(b, e, t)}, 0.35 * u), Shade(kWoodDark, 0.9));
  }
  c.Stroke(deck, 0.8 * u, kInk);
}

// The poles, the net and, when lifted, its pocket: `lift` 0 lying in the water, 1 hung up full.
void Net(Canvas& c, const NetLayout& l, double lift, double phase) {
  const double u = l.unit;
  for (const auto& [base, top] : {std::pair{l.baseA, l.topA}, std::pair{l.baseB, l.topB}}) {
    c.Fill(Capsule(base, top, 1.6 * u), kBark);
    c.Stroke(Capsule(base, top, 1.6 * u), 0.6 * u, kInk);
  }
  const int steps = 12;
  // The upper rope: along the water waiting, from pole top to pole top lifted.
  const Point ropeA = Lerp(l.baseA, l.topA, 0.15 + 0.75 * lift), ropeB = Lerp(l.baseB, l.topB, 0.15 + 0.75 * lift);
  const std::vector<Point> rope = Sagging(ropeA, ropeB, (3 + 4 * lift) * u, steps);
  // The lower edge: under the water waiting, the bulging pocket lifted.
  const std::vector<Point> bottom = Sagging(Lerp(l.baseA, l.topA, 0.05), Lerp(l.baseB, l.topB, 0.05),
                                            (10 + 14 * lift) * u, steps);
  std::vector<Point> outline = rope;
  outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
  const double meshAlpha = 0.35 + 0.6 * lift;
  c.Fill(Polygon(outline), WithAlpha(Shade(kMesh, 1.3), 0.12 + 0.2 * lift));
  for (int i = 0; i <= steps; i += 2) c.Fill(Path({rope[i], bottom[i]}, 0.3 * u), WithAlpha(kMesh, meshAlpha));
  for (int k = 1; k < 4; ++k) {
    std::vector<Point> strand;
    for (int i = 0; i <= steps; ++i) strand.push_back(Lerp(rope[i], bottom[i], k / 4.0));
    c.Fill(Path(strand, 0.3 * u), WithAlpha(kMesh, meshAlpha));
  }
  c.Fill(Path(bottom, 0.45 * u), WithAlpha(kMesh, meshAlpha));
  c.Fill(Path(rope, 0.7 * u), kRope);
  // The corks on the rope, bobbing while the net lies in the water.
  for (int i = 2; i < steps; i += 3) {
    const double bob = lift > 0 ? 0 : std::sin(phase + i) * 0.8 * u;
    c.Fill(Ellipse(rope[i].x, rope[i].y + bob, 2.2 * u, 1.5 * u), kCork);
    c.Stroke(Ellipse(rope[i].x, rope[i].y + bob, 2.2 * u, 1.5 * u), 0.5 * u, kInk);
  }
}

// Rings spreading on the water about the points, `count` of them each, `speed` loops per phase turn.
void Rings(Canvas& c, const std::vector<Point>& at, double size, double phase, int count, double strength) {
  for (size_t p = 0; p < at.size(); ++p) {
    for (int i = 0; i < count; ++i) {
      double t = std::fmod(phase / (2 * kPi) + static_cast<double>(i) / count + 0.37 * p, 1.0);
      const double r = size * (0.25 + t);
      const Shape ring = Subtract(Ellipse(at[p].x, at[p].y, r, r * 0.4), Ellipse(at[p].x, at[p].y, r - size * 0.06, r * 0.4 - size * 0.04));
      c.Fill(ring, WithAlpha(kRing, strength * (1 - t)));
    }
  }
}

bool PaintFishingNet(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part =
      keys.Choice("part", {"idle", "platform", "idle_rings", "ready_fish", "full", "full_fish", "full_rings"});
  const bool northEast = keys.Choice("facing", {"ne", "se"}) == "ne";
  const bool frost = keys.Flag("winter", false);
  const NetLayout l = LayoutOf(size, northEast);
  const double u = l.unit;
  const Point middle = Lerp(l.baseA, l.baseB, 0.5);
  if (part == "platform") {
    Platform(c, l);
  } else if (part == "idle") {
    Net(c, l, 0, phase);
  } else if (part == "full") {
    Net(c, l, 1, phase);
  } else if (part == "idle_rings") {
    Rings(c, {l.baseA, l.baseB, {middle.x, middle.y + 6 * u}}, 12 * u, phase, 2, 0.55);
  } else if (part == "full_rings") {
    Rings(c, {{middle.x - 10 * u, middle.y + 8 * u}, {middle.x + 8 * u, middle.y + 10 * u}}, 16 * u, phase * 2, 3, 0.8);
    for (int i = 0; i < 6; ++i) {  // drops thrown up by the fish
      const double t = std::fmod(phase / (2 * kPi) * 2 + i / 6.0, 1.0);
      const double x = middle.x + (i - 2.5) * 5 * u, y = middle.y + 6 * u - std::sin(t * kPi) * 10 * u;
      c.Fill(Circle(x, y, 1.1 * u), WithAlpha(kRing, 0.8 * (1 - t)));
    }
  } else if (part == "full_fish") {
    // Fish in the lifted pocket, flapping.
    for (int i = 0; i < 5; ++i) {
      const double t = 0.2 + 0.15 * i;
      Point at = Lerp(Lerp(l.topA, l.topB, t), Lerp(l.baseA, l.baseB, t), 0.55);
      at.y += (i % 2 ? 6 : 10) * u;
      const double flap = std::sin(phase * 2 + i * 1.7);
      Fish(c, at, 13 * u, (i % 2 ? 0.3 : -0.2) + flap * 0.25 + (i == 2 ? kPi : 0), flap, frost);
    }
  } else {  // ready_fish: a fish leaping in an arc out of the water into the net
    const double t = phase / (2 * kPi);
    const Point from{middle.x - 40 * u, middle.y + 12 * u}, to{middle.x, middle.y + 2 * u};
    Point at = Lerp(from, to, t);
    at.y -= std::sin(t * kPi) * 26 * u;
    const double climb = std::cos(t * kPi);  // rising, then diving
    Fish(c, at, 14 * u, -0.9 * climb, std::sin(phase * 3), frost);
    if (t < 0.3) Rings(c, {from}, 10 * u, t * 2 * kPi * 2, 1, 0.7 * (1 - t / 0.3));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& FoodPainters() {
  static const std::vector<Painter> painters = {
      {"fishingnet", PaintFishingNet},
  };
  return painters;
}

}  // namespace paint
