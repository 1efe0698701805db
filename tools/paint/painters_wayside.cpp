// Things beside a dam level's ways: the waymark stones with their carved signs and the wheat
// fields, healthy or blighted.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kWheat{226, 186, 88, 1};
constexpr Colour kStalk{188, 150, 70, 1};
constexpr Colour kEarth{118, 86, 52, 1};
constexpr Colour kBlight{96, 84, 104, 1};
constexpr Colour kRot{70, 92, 58, 1};
constexpr Colour kCarving{238, 226, 190, 1};

// variant=0..2, seed: a grey waymark stone standing on its foot at the bottom middle, carved with
// an arrow (0 to the left, 1 up, 2 to the right) under a ring.
bool PaintWaymark(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int variant = static_cast<int>(keys.Integer("variant", 0, 0, 2));
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, foot = size.h * 0.92, top = size.h * 0.08, half = size.w * 0.32;
  const Shape stone = Polygon(Curve({{cx - half, foot}, {cx - half * 1.05, size.h * 0.35}, {cx - half * 0.6, top},
                                     {cx + half * 0.6, top}, {cx + half * 1.05, size.h * 0.35}, {cx + half, foot},
                                     {cx - half, foot}},
                                    6));
  c.Fill(Ellipse(cx, foot, half * 1.5, size.h * 0.05), kShadow);
  c.Fill(Grow(stone, 1.5), kInk);
  c.Fill(stone, [=](double x, double y) {
    return Mix(Shade(kStone, 1.2), Shade(kStone, 0.75),
               std::clamp(0.5 * (x - cx) / half + 0.3 * Fbm(x / 6, y / 6, seed, 3) + 0.3, 0.0, 1.0));
  });
  const double ring = size.h * 0.3, r = half * 0.35;
  c.Fill(Subtract(Circle(cx, ring, r), Circle(cx, ring, r * 0.6)), WithAlpha(kCarving, 0.9));
  const double ay = size.h * 0.62, reach = half * 0.6;
  const Point tip = variant == 0 ? Point{cx - reach, ay} : variant == 1 ? Point{cx, ay - reach} : Point{cx + reach, ay};
  const Point tail = variant == 0 ? Point{cx + reach, ay} : variant == 1 ? Point{cx, ay + reach} : Point{cx - reach, ay};
  const double dx = (tip.x - tail.x) / (2 * reach), dy = (tip.y - tail.y) / (2 * reach);
  const double barb = reach * 0.5;
  c.Fill(Path({tail, tip}, 1.6), WithAlpha(kCarving, 0.9));
  c.Fill(Path({{tip.x - dx * barb - dy * barb, tip.y - dy * barb + dx * barb}, tip,
               {tip.x - dx * barb + dy * barb, tip.y - dy * barb - dx * barb}},
              1.6),
         WithAlpha(kCarving, 0.9));
  return true;
}

// part=field|corrupted|ploughed, seed: a wheat field in rows filling an oval patch of earth, ripe
// and golden, or blighted, its stalks bent, grey-violet and rotting; or the patch ploughed and
// bare, its furrows dark, as a field lies that nobody can work.
bool PaintWheatField(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"field", "corrupted", "ploughed"});
  const bool healthy = part == "field";
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, cy = size.h * 0.55, rx = size.w * 0.47, ry = size.h * 0.4;
  const Shape patch = Ellipse(cx, cy, rx, ry);
  c.Fill(Grow(patch, 1.5), kInk);
  c.Fill(patch, [=](double x, double y) { return Mix(Shade(kEarth, 1.1), Shade(kEarth, 0.7), Fbm(x / 6, y / 4, seed, 3)); });
  const int rows = 7;
  // Row `row`'s line across the patch, and its half length at `reach` of the oval's edge.
  const auto rowY = [=](int row) { return cy - ry * 0.75 + ry * 1.5 * row / (rows - 1); };
  const auto halfSpan = [=](double y, double reach) {
    return rx * std::sqrt(std::max(0.0, 1.0 - std::pow((y - cy) / ry, 2))) * reach;
  };
  if (part == "ploughed") {
    for (int row = 0; row < rows; ++row) {
      const double y = rowY(row), span = halfSpan(y, 0.92);
      c.Fill(Path({{cx - span, y}, {cx + span, y}}, size.h * 0.035), Shade(kEarth, 0.55));
      c.Fill(Path({{cx - span, y - size.h * 0.04}, {cx + span, y - size.h * 0.04}}, size.h * 0.015), Shade(kEarth, 1.2));
    }
    return true;
  }
  const Colour ear = healthy ? kWheat : kBlight, stalk = healthy ? kStalk : kRot;
  for (int row = 0; row < rows; ++row) {
    const double y = rowY(row), span = halfSpan(y, 0.9);
    for (double x = cx - span; x <= cx + span; x += size.w * 0.045) {
      const double jitter = Random(seed, static_cast<uint32_t>(x * 10), static_cast<uint32_t>(row)) - 0.5;
      const double lean = healthy ? jitter * 2 : 4 + jitter * 6;
      const double height = size.h * (healthy ? 0.16 : 0.1);
      const Point headAt{x + lean, y - height};
      c.Fill(Path({{x, y}, headAt}, 0.7), stalk);
      c.Fill(Ellipse(headAt.x, headAt.y, size.w * 0.012, size.h * 0.035), Shade(ear, 1.0 + jitter * 0.4));
    }
  }
  return true;
}

}  // namespace

const std::vector<Painter>& WaysidePainters() {
  static const std::vector<Painter> painters = {
      {"waymark", PaintWaymark},
      {"wheatfield", PaintWheatField},
  };
  return painters;
}

}  // namespace paint
