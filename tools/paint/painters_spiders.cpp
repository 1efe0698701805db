// The spiders of the forest roads: a giant spider with a round body and eight legs, idling or
// rearing up on its hind legs, seen from the front (facing sw) or from behind (ne); the super
// spider is the same beast, bigger, darker and with a red mark on its back. And their nest: a heap
// of twigs wrapped in web, with egg sacs in it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSpiderBody{70, 56, 48, 1};
constexpr Colour kSuperBody{58, 30, 58, 1};
constexpr Colour kMark{214, 48, 40, 1};
constexpr Colour kWeb{236, 236, 240, 0.85};

bool PaintSpider(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const bool front = keys.Choice("facing", {"sw", "ne"}) == "sw";
  const bool rear = keys.Choice("pose", {"idle", "rear"}) == "rear";
  const bool super = keys.Choice("kind", {"spider", "super"}) == "super";
  const Pen pen{c};
  const Colour body = super ? kSuperBody : kSpiderBody;
  const double u = size.w / 100.0;  // the figure's unit
  // Rearing: up over the animation (played back and forth), the front of the body lifted.
  const double lift = rear ? 0.5 - 0.5 * std::cos(phase / 2.0) : 0.0;
  const double breathe = rear ? 0.0 : 0.03 * std::sin(phase);
  const double cx = size.w * 0.5, groundY = size.h * 0.88;
  const double abdomenR = 22 * u * (1.0 + breathe), headR = 13 * u;
  const double ay = groundY - 30 * u, hy = groundY - 24 * u - 26 * u * lift;
  const double side = front ? 1.0 : -1.0;  // which way the head lies on the screen (down-left, or up-right)
  const double ax = cx + 10 * u * side, hx = cx - 18 * u * side;

  c.Fill(Ellipse(cx, groundY, 40 * u, 7 * u), kShadow);
  // Eight legs, four a side, each a knee up and a foot out; the front pair lifts when it rears.
  for (int s = -1; s <= 1; s += 2) {
    for (int k = 0; k < 4; ++k) {
      const double sway = 3 * u * std::sin(phase + k * 1.3 + (s > 0 ? 0.0 : 2.0));
      const double baseX = cx + s * (4 + 2 * k) * u, baseY = groundY - 28 * u;
      const double reach = (16 + 5 * k) * u;
      const bool frontPair = k == 0;
      const double raise = frontPair ? lift : 0.0;
      const double kneeX = baseX + s * reach * 0.6, kneeY = baseY - 20 * u - 20 * u * raise;
      const double footX = baseX + s * reach + sway, footY = groundY - (k % 2) * 4 * u - 40 * u * raise;
      pen.Solid(Path({{baseX, baseY}, {kneeX, kneeY}, {footX, footY}}, 2.4 * u), Shade(body, 0.9));
    }
  }
  // The abdomen behind, the head and its eyes in front (from behind only the abdomen's back).
  const Shape abdomen = Ellipse(ax, ay, abdomenR * 1.1, abdomenR);
  const Shape head = Circle(hx, hy, headR);
  if (front) {
    pen.Solid(abdomen, body);
    pen.Solid(head, Shade(body, 1.1));
    for (int e = 0; e < 4; ++e) {
      const double ex = hx - 7 * u + e * 4.6 * u, ey = hy - 2 * u + (e % 3 == 0 ? 2 * u : 0);
      c.Fill(Circle(ex, ey, 1.8 * u), super ? kMark : kWhite);
      c.Fill(Circle(ex, ey, 0.8 * u), kInk);
    }
    pen.Solid(Path({{hx - 3 * u, hy + headR - 2 * u}, {hx - 4 * u, hy + headR + 4 * u}}, 1.4 * u), kInk);
    pen.Solid(Path({{hx + 3 * u, hy + headR - 2 * u}, {hx + 4 * u, hy + headR + 4 * u}}, 1.4 * u), kInk);
  } else {
    pen.Solid(head, Shade(body, 1.1));
    pen.Solid(abdomen, body);
  }
  pen.Shine(abdomen, 0.25);
  if (super) {
    const Shape hourglass = Polygon({{ax - 6 * u, ay - 9 * u}, {ax + 6 * u, ay - 9 * u}, {ax, ay}, {ax + 6 * u, ay + 9 * u},
                                     {ax - 6 * u, ay + 9 * u}, {ax, ay}});
    c.Fill(hourglass, kMark);
  } else {
    for (int b = -1; b <= 1; ++b) c.Fill(Ellipse(ax, ay + b * 8 * u, 12 * u, 2 * u), Shade(body, 1.35));
  }
  return true;
}

bool PaintSpiderNest(Canvas& c, Size size, Keys& keys, double /*phase*/, std::string*) {
  const uint32_t seed = Seed(keys);
  const Pen pen{c};
  const double cx = size.w * 0.5, base = size.h * 0.92;
  c.Fill(Ellipse(cx, base, size.w * 0.46, size.h * 0.07), kShadow);
  const Shape mound = Ellipse(cx, base - size.h * 0.3, size.w * 0.44, size.h * 0.32);
  pen.Solid(mound, kBark);
  // Twigs sticking out of the heap.
  for (int i = 0; i < 14; ++i) {
    const double a = std::numbers::pi * (1.05 + 0.9 * Random(seed, i, 1));
    const double r = size.w * (0.25 + 0.2 * Random(seed, i, 2));
    const double x0 = cx + std::cos(a) * r * 0.4, y0 = base - size.h * 0.3 + std::sin(a) * r * 0.3;
    c.Fill(Path({{x0, y0}, {cx + std::cos(a) * r, base - size.h * 0.3 + std::sin(a) * r * 0.7}}, 1.6), kWoodDark);
  }
  // Egg sacs, then the web wrapped round it all.
  for (int i = 0; i < 5; ++i) {
    const double x = cx + size.w * (Random(seed, i, 3) - 0.5) * 0.5, y = base - size.h * (0.15 + 0.3 * Random(seed, i, 4));
    pen.Solid(Ellipse(x, y, size.w * 0.07, size.h * 0.06), kParchment);
  }
  for (int i = 0; i < 9; ++i) {
    const double t = (i + 0.5) / 9.0;
    c.Fill(Path({{cx - size.w * 0.44, base - size.h * (0.05 + 0.55 * t)},
                   {cx, base - size.h * (0.35 + 0.3 * t)},
                   {cx + size.w * 0.44, base - size.h * (0.6 - 0.55 * t)}}, 0.5), kWeb);
  }
  for (int i = 0; i < 7; ++i) {
    const double a = std::numbers::pi * (1.0 + i / 6.0);
    c.Fill(Path({{cx, base - size.h * 0.32}, {cx + std::cos(a) * size.w * 0.46, base - size.h * 0.3 + std::sin(a) * size.h * 0.34}}, 0.4), kWeb);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& SpiderPainters() {
  static const std::vector<Painter> painters = {
      {"spider", PaintSpider},
      {"spider_nest", PaintSpiderNest},
  };
  return painters;
}

}  // namespace paint
