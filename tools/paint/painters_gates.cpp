// The tutorial's end and the ruins of the quest levels. The frozen key: a golden key in a block
// of ice, chopped smaller stage by stage. The end gate: two stone pillars with fire bowls and the
// two wooden wings between them, swinging open over the frames, and the shadow at their foot. The
// broken tower: a round stone watchtower, whole or fallen to its lower courses, and the snow on it.
// The statue: a stone figure on a plinth, more of it standing at each stage.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kIce{186, 226, 250, 0.85};
constexpr Colour kIceDeep{120, 184, 230, 0.9};
constexpr Colour kSnowWhite{250, 252, 255, 1};
constexpr Colour kGateStone{146, 140, 132, 1};
constexpr Colour kStatueStone{176, 172, 160, 1};

void GoldenKey(Canvas& c, double cx, double cy, double s) {
  c.Fill(Grow(Circle(cx - 6 * s, cy, 5 * s), 1.2), kInk);
  c.Fill(Grow(Capsule({cx - 2 * s, cy}, {cx + 9 * s, cy}, 1.6 * s), 1.2), kInk);
  c.Fill(Circle(cx - 6 * s, cy, 5 * s), kGold);
  c.Fill(Circle(cx - 6 * s, cy, 2.2 * s), kInk);
  c.Fill(Capsule({cx - 2 * s, cy}, {cx + 9 * s, cy}, 1.6 * s), kGold);
  c.Fill(Rect({cx + 5 * s, cy, 2 * s, 4 * s}), kGold);
  c.Fill(Rect({cx + 8 * s, cy, 2 * s, 3 * s}), kGold);
}

// The frozen key: stage=0|1|2 (the whole block, chopped, the last shards round the key), seed.
bool PaintFrozenKey(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int stage = keys.Integer("stage", 0, 0, 2);
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, foot = size.h * 0.94, s = size.w / 40.0;
  c.Fill(Ellipse(cx, foot, size.w * 0.4, size.h * 0.06), kShadow);
  const double share = 1.0 - 0.3 * stage;  // of the block left
  std::vector<Point> block;
  const int corners = 7;
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * kPi * i / corners - kPi / 2;
    const double r = share * (0.8 + 0.2 * Random(seed, static_cast<uint32_t>(stage), static_cast<uint32_t>(i)));
    block.push_back({cx + std::cos(a) * size.w * 0.44 * r, foot - size.h * 0.42 + std::sin(a) * size.h * 0.4 * r});
  }
  const Shape ice = Polygon(block);
  c.Fill(Grow(ice, 1.2), WithAlpha(kIceDeep, 0.9));
  c.Fill(ice, Linear({0, 0}, {size.w, size.h}, kIce, kIceDeep));
  GoldenKey(c, cx, foot - size.h * 0.42, s);
  // Cracks and a shine over the key.
  for (int i = 0; i < stage + 1; ++i) {
    const double x = cx + (Random(seed, 9, static_cast<uint32_t>(i)) - 0.5) * size.w * 0.5 * share;
    c.Fill(Path({{x, foot - size.h * 0.7 * share}, {x + 3 * s, foot - size.h * 0.5}, {x - 2 * s, foot - size.h * 0.3}}, 0.5),
           WithAlpha(kWhite, 0.8));
  }
  c.Fill(Capsule({cx - size.w * 0.22 * share, foot - size.h * 0.62 * share}, {cx - size.w * 0.08, foot - size.h * 0.74 * share}, 1.5 * s),
         WithAlpha(kWhite, 0.6));
  return true;
}

// The end gate in its scene (its foot along the bottom): part=animation|left|right|shadow, steps
// (the frames of the opening, default 6: frame i shows the wings i / (steps - 1) open).
bool PaintEndGate(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string part = keys.Choice("part", {"animation", "left", "right", "shadow"});
  const int steps = keys.Integer("steps", 6, 1, 64);
  const double w = size.w, h = size.h, pillar = w * 0.18, foot = h - 4;
  if (part == "shadow") {
    c.Fill(Ellipse(w / 2, foot, w * 0.48, h * 0.06), kShadow);
    return true;
  }
  if (part == "left" || part == "right") {
    const double x = part == "left" ? 0.0 : w - pillar;
    const Shape column = Rect({x + 2, h * 0.18, pillar - 4, foot - h * 0.18}, 3);
    c.Fill(Grow(column, 1.5), kInk);
    c.Fill(column, [=](double px, double py) {
      const double joint = std::fabs(std::sin(py / 9.0 * kPi)) < 0.12 ? 0.72 : 1.0;
      return Shade(kGateStone, (0.8 + 0.3 * Noise(px / 6, py / 5, 40)) * joint);
    });
    const Shape bowl = Ellipse(x + pillar / 2, h * 0.17, pillar * 0.6, h * 0.05);
    c.Fill(Grow(bowl, 1.5), kInk);
    c.Fill(bowl, Shade(kGateStone, 0.7));
    return true;
  }
  const double frame = std::round(phase / (2 * kPi) * steps);
  const double open = steps > 1 ? std::clamp(frame / (steps - 1), 0.0, 1.0) : 0.0;
  const double inner = w - 2 * pillar, half = inner / 2, top = h * 0.26;
  // The arch over the wings.
  c.Fill(Grow(Rect({pillar - 2, top - h * 0.1, inner + 4, h * 0.1}, 2), 1.5), kInk);
  c.Fill(Rect({pillar - 2, top - h * 0.1, inner + 4, h * 0.1}, 2), Shade(kGateStone, 0.9));
  // Each wing turns on its hinge: seen edge-on as it opens, it narrows towards its pillar.
  for (int side = 0; side < 2; ++side) {
    const double wide = std::max(half * std::cos(open * kPi / 2), 3.0);
    const double x = side == 0 ? pillar : w - pillar - wide;
    const Shape wing = Rect({x, top, wide, foot - top}, 1);
    c.Fill(Grow(wing, 1.2), kInk);
    c.Fill(wing, Vertical(top, foot, Shade(kWood, 1.1), Shade(kWoodDark, 0.9)));
    for (int band = 0; band < 2; ++band) {
      c.Fill(Rect({x, top + (foot - top) * (0.25 + 0.45 * band), wide, 4}), kSteel);
    }
  }
  return true;
}

// The tower: part=tower|broken|snow, look=0|1 (a round watchtower or a square keep tower), seed.
bool PaintTower(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"tower", "broken", "snow"});
  const int look = keys.Integer("look", 0, 0, 1);
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, foot = h - 3, wall = w * (look == 0 ? 0.7 : 0.78), left = (w - wall) / 2;
  const double top = h * 0.16;
  if (part == "snow") {
    c.Fill(Rect({left - 3, top - 4, wall + 6, 8}, 4), kSnowWhite);
    for (int i = 0; i < 3; ++i) {
      c.Fill(Ellipse(left + wall * (0.2 + 0.3 * i), top + (h - top) * 0.45 + 6 * i, wall * 0.12, 3), WithAlpha(kSnowWhite, 0.9));
    }
    c.Fill(Ellipse(w / 2, foot - 2, wall * 0.6, 4), WithAlpha(kSnowWhite, 0.9));
    return true;
  }
  const bool broken = part == "broken";
  c.Fill(Ellipse(w / 2, foot, wall * 0.62, 5), kShadow);
  std::vector<Point> outline;
  if (broken) {
    outline.push_back({left, foot});
    const int teeth = 7;
    for (int i = 0; i <= teeth; ++i) {
      const double x = left + wall * i / teeth;
      outline.push_back({x, h * (0.5 + 0.2 * Random(seed, 3, static_cast<uint32_t>(i)))});
    }
    outline.push_back({left + wall, foot});
  } else {
    // Battlements along the top.
    outline.push_back({left, foot});
    outline.push_back({left, top});
    const int merlons = 5;
    for (int i = 0; i < merlons; ++i) {
      const double x0 = left + wall * i / merlons, x1 = left + wall * (i + 0.5) / merlons;
      outline.push_back({x0, top - 8});
      outline.push_back({x1, top - 8});
      outline.push_back({x1, top});
      outline.push_back({left + wall * (i + 1) / merlons, top});
    }
    outline.push_back({left + wall, foot});
  }
  const Shape body = Polygon(outline);
  c.Fill(Grow(body, 1.5), kInk);
  c.Fill(body, [=](double px, double py) {
    const double course = std::fabs(std::sin(py / 8.0 * kPi)) < 0.12 ? 0.7 : 1.0;
    const double round = look == 0 ? 0.75 + 0.35 * std::sin((px - left) / wall * kPi) : 1.0;
    return Shade(kStone, (0.75 + 0.3 * Noise(px / 7, py / 4, seed)) * course * round);
  });
  // The door and a window slit.
  c.Fill(Rect({w / 2 - wall * 0.12, foot - h * 0.18, wall * 0.24, h * 0.18}, wall * 0.12), kInk);
  if (!broken) c.Fill(Rect({w / 2 - 2, h * 0.32, 4, h * 0.1}, 2), kInk);
  return true;
}

// The statue of the quest level: stage=0..3 (the plinth and its feet, to the waist, to the
// shoulders, the whole figure with its sword).
bool PaintStatue(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int stage = keys.Integer("stage", 0, 0, 3);
  const double w = size.w, h = size.h, cx = w / 2, foot = h - 3;
  const Pen pen{c};
  c.Fill(Ellipse(cx, foot, w * 0.42, 5), kShadow);
  pen.Solid(Rect({w * 0.14, foot - h * 0.16, w * 0.72, h * 0.16}, 2), kStatueStone);
  const double base = foot - h * 0.16;
  pen.Solid(Rect({cx - w * 0.16, base - h * 0.16, w * 0.12, h * 0.16}, 2), kStatueStone);
  pen.Solid(Rect({cx + w * 0.04, base - h * 0.16, w * 0.12, h * 0.16}, 2), kStatueStone);
  if (stage >= 1) pen.Solid(Rect({cx - w * 0.2, base - h * 0.36, w * 0.4, h * 0.22}, 4), kStatueStone);
  if (stage >= 2) {
    pen.Solid(Rect({cx - w * 0.24, base - h * 0.54, w * 0.48, h * 0.2}, 6), kStatueStone);
    pen.Solid(Capsule({cx - w * 0.26, base - h * 0.5}, {cx - w * 0.3, base - h * 0.3}, w * 0.06), kStatueStone);
  }
  if (stage >= 3) {
    pen.Solid(Circle(cx, base - h * 0.62, w * 0.11), kStatueStone);
    pen.Solid(Capsule({cx + w * 0.26, base - h * 0.5}, {cx + w * 0.3, base - h * 0.32}, w * 0.06), kStatueStone);
    pen.Solid(Rect({cx + w * 0.28, base - h * 0.8, 4, h * 0.5}, 1), kSteel);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& GatePainters() {
  static const std::vector<Painter> painters = {
      {"frozenkey", PaintFrozenKey},
      {"endgate", PaintEndGate},
      {"tower", PaintTower},
      {"statue", PaintStatue},
  };
  return painters;
}

}  // namespace paint
