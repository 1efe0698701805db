// Crossings: the bridges, decks, stairs, fences, the landing stage, the pontoon's cells and the
// rope bridge's stages that workers repair, each in warm wood or grey stone with an ink outline.
// A crossing runs along its rectangle's width (turn=90: down its height), its rails or posts on
// both sides; its broken state has gaps, tilted planks and fallen rails, and its snow cover is a
// layer of its own over the whole crossing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kSnow{248, 251, 255, 1};
constexpr Colour kRope{206, 176, 118, 1};

// Span coordinates: u along the crossing, v across it; turned by 90 degrees u runs down.
struct Span {
  double length, breadth;
  bool down;
  Point At(double u, double v) const { return down ? Point{v, u} : Point{u, v}; }
  Box BoxAt(double u, double v, double du, double dv) const { return down ? Box{v, u, dv, du} : Box{u, v, du, dv}; }
};

Span SpanOf(Size size, bool down) { return down ? Span{size.h, size.w, true} : Span{size.w, size.h, false}; }

// A plank or block from (u, v), du long and dv across, tilted by `tilt` (a share of dv) at its far
// end: an outlined quad.
void Plank(Canvas& c, const Span& s, double u, double v, double du, double dv, double tilt, Colour face, double line) {
  const Shape quad =
      Polygon({s.At(u, v), s.At(u + du, v + dv * tilt), s.At(u + du, v + dv + dv * tilt), s.At(u, v + dv)});
  c.Fill(Grow(quad, line), kInk);
  c.Fill(quad, Vertical(s.At(u, v).y, s.At(u, v + dv).y + 0.01, Shade(face, 1.08), Shade(face, 0.86)));
}

// A rail (a rounded beam) from u0 to u1 at v.
void Rail(Canvas& c, const Span& s, double u0, double u1, double v, double v1, double r, Colour face, double line) {
  const Shape beam = Capsule(s.At(u0, v), s.At(u1, v1), r);
  c.Fill(Grow(beam, line), kInk);
  c.Fill(beam, face);
}

// A post's top seen from above: a disc with its ink ring.
void Post(Canvas& c, Point p, double r, Colour face, double line) {
  c.Fill(Circle(p.x, p.y, r + line), kInk);
  c.Fill(Circle(p.x, p.y, r), Radial({p.x - r * 0.3, p.y - r * 0.3}, r * 1.4, Shade(face, 1.2), Shade(face, 0.8)));
}

// Snow lying along a rail and in patches on the planks.
void SnowCover(Canvas& c, const Span& s, uint32_t seed, double rails, double r) {
  for (const double v : {rails, s.breadth - rails}) {
    c.Fill(Capsule(s.At(r, v - r * 0.3), s.At(s.length - r, v - r * 0.3), r * 0.75), kSnow);
  }
  for (int i = 0; i < 7; ++i) {
    const double u = s.length * (0.1 + 0.8 * Random(seed, 60, i)), v = s.breadth * (0.35 + 0.3 * Random(seed, 61, i));
    const double ru = s.length * (0.04 + 0.04 * Random(seed, 62, i));
    const Point p = s.At(u, v);
    const double rx = s.down ? ru * 0.5 : ru, ry = s.down ? ru : ru * 0.5;
    c.Fill(Ellipse(p.x, p.y, rx, ry), WithAlpha(kSnow, 0.92));
  }
}

// A wooden bridge or deck: planks across, with rails and posts on both sides unless `deck`. Broken:
// the middle planks gone or tilted, each rail snapped.
void WoodenCrossing(Canvas& c, const Span& s, bool broken, bool deck, bool pilings, uint32_t seed, double line) {
  const double L = s.length, W = s.breadth, rails = deck ? W * 0.08 : W * 0.18;
  const double plank = std::max(5.0, W * 0.13), r = std::max(1.6, W * 0.05);
  const Box shadow = s.BoxAt(2, rails + W * 0.08, L - 4, W - 2 * rails);
  c.Soft(Rect(shadow, 3), 4, WithAlpha(kShadow, 0.5));
  if (pilings) {
    for (double u = L * 0.25; u < L * 0.8; u += L * 0.25) {
      for (const double v : {rails, W - rails}) Post(c, s.At(u, v + W * 0.06), r * 1.4, kBark, line);
    }
  }
  const int count = static_cast<int>((L - 8) / (plank + 1));
  for (int i = 0; i < count; ++i) {
    const double u = 4 + i * (plank + 1), t = (i + 0.5) / count;
    const bool gap = broken && t > 0.3 && t < 0.72 && Random(seed, 70, i) < 0.7;
    if (gap) continue;
    const double tilt = broken && t > 0.22 && t < 0.8 ? (Random(seed, 71, i) - 0.5) * 0.5 : 0.0;
    const double tone = 0.88 + 0.2 * Random(seed, 72, i);
    Plank(c, s, u, rails - r * 0.2, plank, W - 2 * rails + r * 0.4, tilt, Shade(kWood, tone), line * 0.6);
  }
  if (deck) return;
  for (const double v : {rails, W - rails}) {
    const bool top = v == rails;
    if (broken) {
      const double end = L * (top ? 0.42 : 0.3), start = L * (top ? 0.7 : 0.58);
      Rail(c, s, r, end, v, v + (top ? W * 0.1 : -W * 0.06), r, kWoodDark, line * 0.7);
      Rail(c, s, start, L - r, v + (top ? W * 0.05 : 0.0), v, r, kWoodDark, line * 0.7);
    } else {
      Rail(c, s, r, L - r, v, v, r, kWoodDark, line * 0.7);
    }
    for (double u = r * 1.5; u < L; u += std::max(18.0, L / 6)) Post(c, s.At(u, v), r * 1.25, kBark, line * 0.7);
    Post(c, s.At(L - r * 1.5, v), r * 1.25, kBark, line * 0.7);
  }
}

// A stone bridge: squared blocks under two low parapets; broken, its middle fallen into rubble.
void StoneCrossing(Canvas& c, const Span& s, bool broken, uint32_t seed, double line) {
  const double L = s.length, W = s.breadth, parapet = W * 0.16, block = std::max(8.0, W * 0.22);
  c.Soft(Rect(s.BoxAt(2, parapet + W * 0.1, L - 4, W - 2 * parapet), 3), 5, WithAlpha(kShadow, 0.55));
  const int columns = static_cast<int>(L / block);
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i <= columns; ++i) {
      const double u = i * block - (row % 2) * block * 0.5, t = (u + block * 0.5) / L;
      if (broken && t > 0.36 && t < 0.64 && Random(seed, 80, i * 3 + row) < 0.85) continue;
      const double du = std::min(block - 1, L - u - 1), u0 = std::max(u, 1.0);
      if (du <= 2 || u0 >= L - 2) continue;
      const double v = parapet + row * (W - 2 * parapet) / 3;
      const double tone = 0.85 + 0.25 * Random(seed, 81, i * 3 + row);
      Plank(c, s, u0, v, du - (u0 - u), (W - 2 * parapet) / 3 - 1, 0, Shade(kStone, tone), line * 0.5);
    }
  }
  if (broken) {
    for (int i = 0; i < 5; ++i) {
      const Point p = s.At(L * (0.4 + 0.2 * Random(seed, 82, i)), W * (0.3 + 0.4 * Random(seed, 83, i)));
      c.Fill(Circle(p.x, p.y, block * 0.22 + line), kInk);
      c.Fill(Circle(p.x, p.y, block * 0.22), Shade(kStone, 0.8));
    }
  }
  for (const double v : {0.0, W - parapet}) {
    for (int i = 0; i <= columns; ++i) {
      const double u = i * block + (v > 0 ? block * 0.3 : 0), t = (u + block * 0.5) / L;
      if (broken && t > 0.34 && t < 0.66) continue;
      const double du = std::min(block - 1.5, L - u - 1);
      if (du <= 2) continue;
      Plank(c, s, u, v, du, parapet, 0, Shade(kStone, 0.95 + 0.15 * Random(seed, 84, i)), line * 0.6);
    }
  }
}

// A stair rising along the span: steps brighter as they climb, stone cheeks on both sides; broken,
// some steps gone and the rest askew.
void StairCrossing(Canvas& c, const Span& s, bool broken, uint32_t seed, double line) {
  const double L = s.length, W = s.breadth, cheek = W * 0.14;
  const int steps = std::max(3, static_cast<int>(L / 9));
  const double step = L / steps;
  for (int i = 0; i < steps; ++i) {
    if (broken && i > 0 && i < steps - 1 && Random(seed, 90, i) < 0.45) continue;
    const double tilt = broken ? (Random(seed, 91, i) - 0.5) * 0.3 : 0.0;
    Plank(c, s, i * step + 0.5, cheek, step - 1, W - 2 * cheek, tilt, Shade(kWood, 0.75 + 0.45 * i / steps),
          line * 0.6);
  }
  for (const double v : {0.0, W - cheek}) {
    Plank(c, s, 0.5, v, L - 1, cheek, 0, Shade(kStone, v > 0 ? 0.85 : 1.0), line * 0.7);
  }
}

// A fence: posts along the span with two rails; broken, the posts lean and the rails lie fallen
// across the way.
void FenceCrossing(Canvas& c, const Span& s, bool broken, bool big, uint32_t seed, double line) {
  const double L = s.length, W = s.breadth, v = W * 0.5, r = std::max(1.8, W * (big ? 0.12 : 0.09));
  const double spacing = big ? std::max(6.0, r * 2.6) : std::max(12.0, L / 5);
  if (broken) {
    for (int i = 0; i < 3; ++i) {
      const double u0 = L * (0.05 + 0.3 * i), u1 = u0 + L * 0.3;
      Rail(c, s, u0, u1, v + (i % 2 ? -1 : 1) * W * 0.3, v - (i % 2 ? -1 : 1) * W * 0.25, r * 0.7, kWood, line * 0.6);
    }
    for (double u = r * 1.2; u < L; u += spacing * 1.6) {
      const double lean = (Random(seed, 95, static_cast<uint32_t>(u)) - 0.5) * W * 0.5;
      Rail(c, s, u, u + r * 1.5, v + lean, v + lean * 1.4, r * 0.9, kBark, line * 0.6);
    }
    return;
  }
  c.Soft(Capsule(s.At(0, v + W * 0.18), s.At(L, v + W * 0.18), r), 3, WithAlpha(kShadow, 0.4));
  for (const double off : {-r * 1.1, r * 1.1}) Rail(c, s, r, L - r, v + off, v + off, r * 0.55, kWood, line * 0.6);
  for (double u = r * 1.2; u <= L - r * 1.1; u += spacing) Post(c, s.At(u, v), r, big ? kWoodDark : kBark, line * 0.7);
  Post(c, s.At(L - r * 1.2, v), r, big ? kWoodDark : kBark, line * 0.7);
}

// The landing stage of a ship: a jetty of planks on posts with a coiled rope.
void LandingStage(Canvas& c, const Span& s, uint32_t seed, double line) {
  WoodenCrossing(c, s, false, true, false, seed, line);
  const double W = s.breadth, L = s.length;
  for (const double u : {L * 0.1, L * 0.9}) {
    for (const double v : {W * 0.1, W * 0.9}) Post(c, s.At(u, v), std::max(2.0, W * 0.07), kBark, line);
  }
  const Point coil = s.At(L * 0.75, W * 0.5);
  for (int i = 0; i < 3; ++i) c.Stroke(Circle(coil.x, coil.y, W * (0.06 + 0.04 * i)), 1.4, kRope);
}

// crossing: kind=bridge|port|deck|stair|fence|fence2|stonebridge|shipplace, part=intact|broken|snow,
// turn=0|90, seed.
bool PaintCrossing(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind =
      keys.Choice("kind", {"bridge", "port", "deck", "stair", "fence", "fence2", "stonebridge", "shipplace"});
  const std::string part = keys.Choice("part", {"intact", "broken", "snow"});
  const bool down = keys.Integer("turn", 0, 0, 90) == 90;
  const uint32_t seed = Seed(keys);
  const Span s = SpanOf(size, down);
  const double line = std::max(1.0, s.breadth * 0.025);
  const bool broken = part == "broken";
  if (part == "snow") {
    SnowCover(c, s, seed, kind == "stonebridge" ? s.breadth * 0.08 : s.breadth * 0.18, std::max(1.6, s.breadth * 0.05));
  } else if (kind == "bridge" || kind == "port" || kind == "deck") {
    WoodenCrossing(c, s, broken, kind == "deck", kind == "port", seed, line);
  } else if (kind == "stonebridge") {
    StoneCrossing(c, s, broken, seed, line);
  } else if (kind == "stair") {
    StairCrossing(c, s, broken, seed, line);
  } else if (kind == "fence" || kind == "fence2") {
    FenceCrossing(c, s, broken, kind == "fence2", seed, line);
  } else {
    LandingStage(c, s, seed, line);
  }
  return true;
}

// A raft of three logs bound with rope, lying across the rectangle.
void Raft(Canvas& c, Size size, double line) {
  const double w = size.w, h = size.h, r = h * 0.15;
  c.Soft(Rect({2, h * 0.2, w - 4, h * 0.72}, r), 3, WithAlpha(kShadow, 0.45));
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.26 + 0.24 * i);
    const Shape log = Capsule({r, y}, {w - r, y}, r);
    c.Fill(Grow(log, line), kInk);
    c.Fill(log, Vertical(y - r, y + r, Shade(kWoodLight, 1.02), kWood));
    c.Fill(Circle(w - r, y, r * 0.55), Shade(kWoodLight, 1.1));
  }
  for (const double x : {w * 0.28, w * 0.72}) c.Fill(Rect({x - 1.2, h * 0.1, 2.4, h * 0.8}, 1), kRope);
}

// pontoon: part=cell|broken|reversed. The cell a finished raft; the others the place of one not
// yet laid: ripples over the water, a buoy and two loose logs (reversed: drifting the other way).
bool PaintPontoon(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"cell", "broken", "reversed"});
  const double w = size.w, h = size.h, line = std::max(1.0, h * 0.03);
  if (part == "cell") {
    Raft(c, size, line);
    return true;
  }
  const bool reversed = part == "reversed";
  c.Stroke(Rect({3, h * 0.15, w - 6, h * 0.7}, h * 0.2), 1.2, WithAlpha(kWhite, 0.55));
  const double r = h * 0.1;
  for (int i = 0; i < 2; ++i) {
    const double y = h * (0.38 + 0.26 * i), x0 = w * (reversed ? 0.45 - 0.15 * i : 0.15 + 0.15 * i);
    const Shape log = Capsule({x0, y}, {x0 + w * 0.4, y + (reversed ? -1 : 1) * h * 0.08}, r);
    c.Fill(Grow(log, line), kInk);
    c.Fill(log, Shade(kWood, 0.95));
  }
  const Point buoy{reversed ? w * 0.15 : w * 0.85, h * 0.3};
  c.Fill(Circle(buoy.x, buoy.y, h * 0.09 + line), kInk);
  c.Fill(Circle(buoy.x, buoy.y, h * 0.09), {220, 70, 52, 1});
  return true;
}

// ropebridge: stage=broken|first|second|repaired. A suspension bridge between two pairs of posts:
// its two ropes sag across the rectangle and planks hang between them from its left end, a third
// of the way after the first repair, two thirds after the second, all the way once repaired; broken, one rope hangs
// down into the water and a few planks are left.
bool PaintRopeBridge(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string stage = keys.Choice("stage", {"broken", "first", "second", "repaired"});
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, line = std::max(1.0, h * 0.025);
  const double top = h * 0.22, bottom = h * 0.78, sag = h * 0.08, post = std::max(2.5, h * 0.06);
  const auto rope = [&](double v, double dip) {
    std::vector<Point> points;
    for (int i = 0; i <= 16; ++i) {
      const double t = i / 16.0;
      points.push_back({post + t * (w - 2 * post), v + dip * 4 * t * (1 - t)});
    }
    return points;
  };
  const double share = stage == "broken" ? 0.25 : stage == "first" ? 0.34 : stage == "second" ? 0.67 : 1.0;
  const int planks = static_cast<int>((w - 4 * post) / 7);
  for (int i = 0; i < planks; ++i) {
    const double t = (i + 0.5) / planks;
    const bool laid = stage == "broken" ? Random(seed, 100, i) < share : t <= share;
    if (!laid) continue;
    const double x = 2 * post + i * 7, dip = sag * 4 * t * (1 - t);
    const double tilt = stage == "broken" ? (Random(seed, 101, i) - 0.5) * 6 : 0.0;
    const Shape plank = Polygon({{x, top + dip + 1},
                                 {x + 5.5, top + dip + 1 + tilt},
                                 {x + 5.5, bottom + dip - 1 + tilt},
                                 {x, bottom + dip - 1}});
    c.Fill(Grow(plank, line * 0.6), kInk);
    c.Fill(plank, Vertical(top, bottom, Shade(kWood, 0.9 + 0.2 * Random(seed, 102, i)), kWoodDark));
  }
  c.Fill(Path(Curve(rope(top, sag), 2), 1.6), kRope);
  if (stage == "broken") {
    c.Fill(Path(Curve({{post, bottom}, {w * 0.3, bottom + h * 0.16}, {w * 0.55, h * 0.97}}, 6), 1.6), kRope);
  } else {
    c.Fill(Path(Curve(rope(bottom, sag), 2), 1.6), kRope);
  }
  for (const double x : {post, w - post}) {
    for (const double y : {top, bottom}) Post(c, {x, y}, post, kBark, line);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& CrossingPainters() {
  static const std::vector<Painter> painters = {
      {"crossing", PaintCrossing},
      {"pontoon", PaintPontoon},
      {"ropebridge", PaintRopeBridge},
  };
  return painters;
}

}  // namespace paint
