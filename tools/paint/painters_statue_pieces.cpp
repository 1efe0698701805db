// The pieces of the quest levels' broken statue and the broken stone pillars. "fragment" paints
// one stone piece lying on the grass (head, chest, an arm, a leg, a palm, the belt, the sword);
// "stonepillar" one of a pair of pillars, whole or broken off at one of three heights over its
// rubble.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kPieceStone{176, 172, 160, 1};
constexpr Colour kPillarStone{184, 176, 158, 1};
constexpr Colour kMossGreen{104, 146, 72, 1};

// part=head|chest|larm|rarm|lleg|rleg|lpalm|rpalm|belt|sword: the piece lying on its shadow, its
// foot along the bottom of the box.
bool PaintFragment(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part =
      keys.Choice("part", {"head", "chest", "larm", "rarm", "lleg", "rleg", "lpalm", "rpalm", "belt", "sword"});
  const double w = size.w, h = size.h, cx = w / 2, foot = h - 3;
  const Pen pen{c};
  c.Fill(Ellipse(cx, foot, w * 0.44, h * 0.12), kShadow);
  const bool left = part[0] == 'l';
  const double side = left ? -1.0 : 1.0;
  if (part == "head") {
    pen.Solid(Circle(cx, foot - h * 0.42, h * 0.36), kPieceStone);
    c.Fill(Circle(cx - w * 0.1, foot - h * 0.48, 2), kInk);
    c.Fill(Circle(cx + w * 0.1, foot - h * 0.48, 2), kInk);
    c.Fill(Rect({cx - w * 0.08, foot - h * 0.28, w * 0.16, 2}), kInk);
  } else if (part == "chest") {
    pen.Solid(Rect({w * 0.12, foot - h * 0.7, w * 0.76, h * 0.66}, 6), kPieceStone);
    c.Fill(Rect({cx - 1, foot - h * 0.62, 2, h * 0.4}), WithAlpha(kInk, 0.5));
  } else if (part == "larm" || part == "rarm") {
    pen.Solid(Capsule({cx - side * w * 0.34, foot - h * 0.5}, {cx + side * w * 0.3, foot - h * 0.3}, h * 0.2), kPieceStone);
  } else if (part == "lleg" || part == "rleg") {
    pen.Solid(Capsule({cx - side * w * 0.32, foot - h * 0.55}, {cx + side * w * 0.2, foot - h * 0.3}, h * 0.22), kPieceStone);
    pen.Solid(Rect({cx + side * w * 0.2 - w * 0.14, foot - h * 0.42, w * 0.28, h * 0.3}, 3), kPieceStone);
  } else if (part == "lpalm" || part == "rpalm") {
    pen.Solid(Ellipse(cx, foot - h * 0.36, w * 0.3, h * 0.28), kPieceStone);
    for (int i = 0; i < 4; ++i) {
      const double fx = cx - w * 0.2 + i * w * 0.13;
      pen.Solid(Capsule({fx, foot - h * 0.5}, {fx + side * w * 0.04, foot - h * 0.78}, w * 0.05), kPieceStone);
    }
    pen.Solid(Capsule({cx - side * w * 0.26, foot - h * 0.34}, {cx - side * w * 0.4, foot - h * 0.58}, w * 0.06), kPieceStone);
  } else if (part == "belt") {
    pen.Solid(Rect({w * 0.06, foot - h * 0.5, w * 0.88, h * 0.32}, 4), kPieceStone);
    pen.Solid(Rect({cx - w * 0.12, foot - h * 0.56, w * 0.24, h * 0.44}, 2), Shade(kGold, 0.8));
  } else {
    pen.Solid(Rect({w * 0.14, foot - h * 0.42, w * 0.56, h * 0.14}, 2), kPieceStone);
    pen.Solid(Rect({w * 0.68, foot - h * 0.58, w * 0.06, h * 0.46}, 1), kPieceStone);
    pen.Solid(Rect({w * 0.74, foot - h * 0.4, w * 0.16, h * 0.1}, 2), kPieceStone);
  }
  // Moss in a crack: an old piece.
  c.Fill(Ellipse(cx + w * 0.12, foot - h * 0.16, w * 0.08, h * 0.05), WithAlpha(kMossGreen, 0.8));
  return true;
}

// broken=none|0|1|2, seed: a round pillar on its square base, whole with its capital or broken
// off at one of three heights, its top jagged and its rubble at its foot.
bool PaintStonePillar(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string broken = keys.Choice("broken", {"none", "0", "1", "2"});
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, cx = w / 2, foot = h - 3;
  const Pen pen{c};
  c.Fill(Ellipse(cx, foot, w * 0.46, 5), kShadow);
  pen.Solid(Rect({w * 0.1, foot - 12, w * 0.8, 12}, 2), kPillarStone);
  const double shaft = w * 0.26;
  const double full = foot - 12 - h * 0.82;
  const double heights[] = {0.55, 0.35, 0.18};
  const bool whole = broken == "none";
  const double top = whole ? full : foot - 12 - h * 0.82 * heights[broken[0] - '0'];
  const auto stone = [=](double px, double py) {
    const double round = 0.8 + 0.3 * std::cos((px - cx) / shaft * 1.4);
    return Shade(kPillarStone, round * (0.9 + 0.15 * Noise(px / 3, py / 9, seed)));
  };
  if (whole) {
    c.Fill(Grow(Rect({cx - shaft, top, shaft * 2, foot - 12 - top}), 1.5), kInk);
    c.Fill(Rect({cx - shaft, top, shaft * 2, foot - 12 - top}), stone);
    pen.Solid(Rect({w * 0.14, top - 10, w * 0.72, 10}, 2), kPillarStone);
  } else {
    std::vector<Point> outline{{cx - shaft, foot - 12}, {cx - shaft, top + 4}};
    for (int i = 1; i < 6; ++i) outline.push_back({cx - shaft + i * shaft / 3, top + 8 * Random(seed, static_cast<uint32_t>(i), 7)});
    outline.push_back({cx + shaft, top + 6});
    outline.push_back({cx + shaft, foot - 12});
    const Shape stump = Polygon(outline);
    c.Fill(Grow(stump, 1.5), kInk);
    c.Fill(stump, stone);
    for (int i = 0; i < 3; ++i) {
      const double rx = cx + (i - 1) * w * 0.3, ry = foot - 4 - 2 * (i % 2);
      pen.Solid(Rect({rx - 5, ry - 6, 10, 7}, 2), Shade(kPillarStone, 0.9));
    }
  }
  // The fluting.
  for (int i = -1; i <= 1; ++i) {
    c.Fill(Rect({cx + i * shaft * 0.55 - 0.6, top + 12, 1.2, std::max(0.0, foot - 26 - top)}), WithAlpha(kInk, 0.25));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& StatuePiecePainters() {
  static const std::vector<Painter> painters = {
      {"fragment", PaintFragment},
      {"stonepillar", PaintStonePillar},
  };
  return painters;
}

}  // namespace paint
