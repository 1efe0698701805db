// Fires and what burns: a camp fire's ring of stones in its empty, lit-and-burnt and snowed-in
// looks, a lava stone over its glowing pool, and the cave's magic tree with its crown.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kAsh{86, 80, 76, 1};
constexpr Colour kCharcoal{44, 36, 32, 1};
constexpr Colour kEmber{255, 120, 30, 1};
constexpr Colour kSnowWhite{244, 248, 255, 1};
constexpr Colour kLava{255, 96, 16, 1};

// The ring of stones round a fire place, on an ellipse about (cx, cy).
void StoneRing(Canvas& c, double cx, double cy, double rx, double ry, uint32_t seed) {
  constexpr int kStones = 9;
  for (int i = 0; i < kStones; ++i) {
    const double a = 2 * std::numbers::pi * (i + 0.3 * Random(seed, i, 1)) / kStones;
    const double sx = cx + std::cos(a) * rx, sy = cy + std::sin(a) * ry;
    const double r = ry * (0.32 + 0.12 * Random(seed, i, 2));
    c.Fill(Ellipse(sx, sy + r * 0.35, r * 1.25, r * 0.6), kShadow);
    c.Fill(Grow(Ellipse(sx, sy, r * 1.2, r * 0.85), 1.0), kInk);
    c.Fill(Ellipse(sx, sy, r * 1.2, r * 0.85), Vertical(sy - r, sy + r, Shade(kStone, 1.2), Shade(kStone, 0.7)));
  }
}

// Crossed logs in the ring, fresh (brown) or burnt (charcoal with embers).
void Logs(Canvas& c, double cx, double cy, double w, bool burnt) {
  const Colour bark = burnt ? kCharcoal : kBark;
  for (const double side : {-1.0, 1.0}) {
    const Point a{cx - side * w * 0.42, cy + w * 0.1}, b{cx + side * w * 0.38, cy - w * 0.12};
    c.Fill(Capsule(a, b, w * 0.1 + 1), kInk);
    c.Fill(Capsule(a, b, w * 0.1), Vertical(cy - w * 0.2, cy + w * 0.2, Shade(bark, 1.25), Shade(bark, 0.75)));
  }
  if (burnt) {
    c.Soft(Ellipse(cx, cy, w * 0.18, w * 0.08), w * 0.06, WithAlpha(kEmber, 0.8));
  }
}

// part=empty|burnt|snow|snow_place, seed: a fire place filling the frame.
bool PaintCampFire(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"empty", "burnt", "snow", "snow_place"});
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, cy = size.h * 0.62, rx = size.w * 0.36, ry = size.h * 0.24;
  if (part == "snow") {
    // A snow drift over the place, thinning towards its middle where the fire melts it first.
    c.Fill(Ellipse(cx, cy, rx * 1.35, ry * 1.5), [=](double x, double y) {
      const double d = std::hypot((x - cx) / (rx * 1.35), (y - cy) / (ry * 1.5));
      const double grain = 0.85 + 0.15 * Fbm(x / 9, y / 9, seed, 3);
      return WithAlpha(kSnowWhite, std::clamp((1 - d * d) * 2.2, 0.0, 1.0) * grain);
    });
    return true;
  }
  if (part == "snow_place") {
    // The wet, bare ground that the melted snow leaves round the ring.
    c.Soft(Ellipse(cx, cy, rx * 1.3, ry * 1.45), size.h * 0.06, WithAlpha(Shade(kAsh, 0.8), 0.55));
    return true;
  }
  c.Fill(Ellipse(cx, cy, rx * 0.95, ry * 0.9), WithAlpha(part == "burnt" ? kCharcoal : kAsh, 0.75));
  Logs(c, cx, cy - ry * 0.2, rx * 1.3, part == "burnt");
  StoneRing(c, cx, cy, rx, ry, seed);
  return true;
}

// part=stone|lava, seed: a lava stone filling the frame, or the glowing pool under it.
bool PaintLavaStone(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"stone", "lava"});
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, cy = size.h * 0.58;
  if (part == "lava") {
    c.Soft(Ellipse(cx, cy + size.h * 0.08, size.w * 0.46, size.h * 0.3), size.h * 0.08,
           Radial({cx, cy}, size.w * 0.5, WithAlpha(Shade(kLava, 1.2), 0.95), WithAlpha(kLava, 0.2)));
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * std::numbers::pi * (i + Random(seed, i, 1) * 0.5) / 5;
      const Point from{cx, cy}, to{cx + std::cos(a) * size.w * 0.4, cy + std::sin(a) * size.h * 0.26};
      c.Fill(Path({from, to}, 1.2), WithAlpha(kGold, 0.9));
    }
    return true;
  }
  std::vector<Point> outline;
  constexpr int kCorners = 9;
  for (int i = 0; i < kCorners; ++i) {
    const double a = 2 * std::numbers::pi * i / kCorners;
    const double r = 0.78 + 0.22 * Random(seed, i, 2);
    outline.push_back({cx + std::cos(a) * size.w * 0.36 * r, cy + std::sin(a) * size.h * 0.3 * r});
  }
  const Shape rock = Polygon(outline);
  c.Fill(Move(Ellipse(cx, cy, size.w * 0.36, size.h * 0.14), 0, size.h * 0.24), kShadow);
  c.Fill(Grow(rock, 1.5), kInk);
  c.Fill(rock, [=](double x, double y) {
    const Colour base = Mix(Shade(kCharcoal, 1.6), kCharcoal, std::clamp((y - cy) / (size.h * 0.3) * 0.5 + 0.5, 0.0, 1.0));
    return Mix(base, Shade(kAsh, 1.1), 0.3 * Fbm(x / 6, y / 6, seed, 3));
  });
  return true;
}

// part=tree|crown, seed: the cave's magic tree standing on the frame's bottom middle: its bare
// twisted trunk and boughs, or the glowing green crown that grows back on them.
bool PaintMagicTree(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"tree", "crown"});
  const uint32_t seed = Seed(keys);
  const double cx = size.w / 2, foot = size.h * 0.96;
  if (part == "crown") {
    for (int i = 0; i < 7; ++i) {
      const double a = std::numbers::pi * (1.05 + 0.9 * i / 6.0);
      const double r = size.w * (0.16 + 0.06 * Random(seed, i, 1));
      const double x = cx + std::cos(a) * size.w * 0.26, y = size.h * 0.36 + std::sin(a) * size.h * 0.18;
      c.Fill(Grow(Circle(x, y, r), 1.5), kLeafDark);
      c.Fill(Circle(x, y, r), Radial({x - r * 0.3, y - r * 0.3}, r * 1.3, kLeafLight, kLeaf));
    }
    c.Soft(Ellipse(cx, size.h * 0.3, size.w * 0.4, size.h * 0.2), size.w * 0.08, WithAlpha(kLeafLight, 0.25));
    return true;
  }
  c.Fill(Ellipse(cx, foot, size.w * 0.3, size.h * 0.04), kShadow);
  const Colour wood = Shade(kBark, 0.8);
  const Shape trunk = Band({{cx, foot}, {cx - size.w * 0.04, size.h * 0.6}, {cx + size.w * 0.02, size.h * 0.38}},
                           size.w * 0.16, size.w * 0.07);
  c.Fill(Grow(trunk, 1.5), kInk);
  c.Fill(trunk, Vertical(size.h * 0.3, foot, Shade(wood, 1.2), Shade(wood, 0.7)));
  for (int i = 0; i < 5; ++i) {
    const double side = i % 2 == 0 ? -1.0 : 1.0;
    const double y0 = size.h * (0.5 - 0.04 * i);
    const Point a{cx, y0}, b{cx + side * size.w * (0.2 + 0.1 * Random(seed, i, 3)), y0 - size.h * (0.12 + 0.05 * i)};
    c.Fill(Capsule(a, b, size.w * 0.025 + 1.2), kInk);
    c.Fill(Capsule(a, b, size.w * 0.025), wood);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& FirePainters() {
  static const std::vector<Painter> painters = {
      {"campfire", PaintCampFire},
      {"lavastone", PaintLavaStone},
      {"magictree", PaintMagicTree},
  };
  return painters;
}

}  // namespace paint
