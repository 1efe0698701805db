// The placeholder painters of the animation writer: flat shapes with soft edges, a dark outline
// and a little shading, so that a figure reads at a glance.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "tools/animwriter/animwriter_paint.h"

namespace animwriter {

using imagegen::Picture;

namespace {

struct Rgba {
  double r = 0, g = 0, b = 0, a = 1;
};

// Factors above 1 brighten, so channels are capped at 255 to fit the byte Blend stores: red 238 at
// 1.15 would be 273.7. Alpha is left alone.
Rgba Shade(Rgba c, double f) { return {std::min(c.r * f, 255.0), std::min(c.g * f, 255.0), std::min(c.b * f, 255.0), c.a}; }

bool ParseColour(const std::string& hex, Rgba* out) {
  // The digit check comes first because std::stoul throws on text without digits and would accept
  // a sign or a "0x" prefix. "3c78c8" gives 60, 120, 200.
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  const unsigned long v = std::stoul(hex, nullptr, 16);
  *out = {static_cast<double>(v >> 16 & 255), static_cast<double>(v >> 8 & 255), static_cast<double>(v & 255), 1};
  return true;
}

// Source-over of straight-alpha colours, `coverage` of the pixel covered.
void Blend(Picture& p, int x, int y, Rgba c, double coverage) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height || coverage <= 0.0) return;
  uint8_t* d = p.At(x, y);
  const double sa = std::clamp(c.a * coverage, 0.0, 1.0);
  const double da = d[3] / 255.0;
  // Colours are not premultiplied, so each side is weighted by its alpha and the sum divided by
  // this result alpha: a shadow of 0.35 on an empty pixel stays pure black and stores alpha 89.
  const double oa = sa + da * (1.0 - sa);
  if (oa <= 0.0) return;
  const double src[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(std::lround((src[i] * sa + d[i] * da * (1.0 - sa)) / oa));
  d[3] = static_cast<uint8_t>(std::lround(oa * 255.0));
}

// Fills every pixel whose centre lies within a signed distance of 0.5 of a shape, edges smoothed;
// `distance` gives the signed distance (negative inside) and the shading factor at a point.
template <class Distance>
void Fill(Picture& p, double x0, double y0, double x1, double y1, Rgba c, Distance distance) {
  // The extra pixel on each side leaves room for the soft edge and for the cast's rounding towards
  // zero.
  for (int y = std::max(0, static_cast<int>(y0) - 1); y <= std::min(p.height - 1, static_cast<int>(y1) + 1); ++y) {
    for (int x = std::max(0, static_cast<int>(x0) - 1); x <= std::min(p.width - 1, static_cast<int>(x1) + 1); ++x) {
      double shade = 1.0;
      const double d = distance(x + 0.5, y + 0.5, &shade);
      // Distance becomes coverage across one pixel: -0.5 is full, 0 is half, 0.5 is none.
      Blend(p, x, y, Shade(c, shade), std::clamp(0.5 - d, 0.0, 1.0));
    }
  }
}

// The distance is exact for a circle and approximate for a stretched ellipse. Both radii must be
// above zero, as they divide. Shading falls from 1.15 at the top to 0.85 at the bottom, and the
// left side is lighter than the right.
void Ellipse(Picture& p, double cx, double cy, double rx, double ry, Rgba c, bool shaded = true) {
  Fill(p, cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double x, double y, double* shade) {
    const double nx = (x - cx) / rx;
    const double ny = (y - cy) / ry;
    if (shaded) *shade = 1.15 - 0.3 * (ny + 1.0) / 2.0 - 0.1 * nx;
    return (std::sqrt(nx * nx + ny * ny) - 1.0) * std::min(rx, ry);
  });
}

void Capsule(Picture& p, double ax, double ay, double bx, double by, double r, Rgba c) {
  Fill(p, std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, c,
       [&](double x, double y, double*) {
         const double vx = bx - ax, vy = by - ay;
         const double len2 = vx * vx + vy * vy;
         // The nearest point along the segment, held to its ends so that they come out round; a
         // segment of no length becomes a disc.
         const double t = len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
         return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) - r;
       });
}

const Rgba kOutline{45, 32, 26, 1};
const Rgba kSkin{238, 196, 156, 1};
const Rgba kHair{112, 70, 34, 1};
const Rgba kTrousers{92, 72, 52, 1};
const Rgba kShadow{0, 0, 0, 0.35};

// A limb with its outline.
void Limb(Picture& p, double ax, double ay, double bx, double by, double r, Rgba c) {
  Capsule(p, ax, ay, bx, by, r + 1.0, kOutline);
  Capsule(p, ax, ay, bx, by, r, c);
}

struct Facing {
  double x, y;  // x: to the right; y: towards the viewer
};

bool FacingOf(const std::string& name, Facing* out) {
  static const std::map<std::string, Facing> facings = {
      {"n", {0, -1}}, {"ne", {0.7, -0.7}}, {"e", {1, 0}}, {"se", {0.7, 0.7}}, {"s", {0, 1}},
      {"sw", {-0.7, 0.7}}, {"w", {-1, 0}}, {"nw", {-0.7, -0.7}}};
  const auto it = facings.find(name);
  if (it == facings.end()) return false;
  *out = it->second;
  return true;
}

// Paints back to front. Feet, body and head are all placed from hipY, so bob lifts the whole
// figure while the shadow stays on the ground.
void PaintWorker(Picture& p, Facing facing, const std::string& pose, Rgba tunic, double phase, bool shadow) {
  const double cx = p.width / 2.0;
  const double ground = p.height - 4.0;
  // A frame 56 pixels high gives scale 1; the width only centres the figure and does not shrink
  // it.
  const double scale = p.height / 56.0;
  if (shadow) Ellipse(p, cx, ground, 11 * scale, 4 * scale, kShadow, false);
  double swing = 0.0, bob = 0.0, arm = 0.0;
  if (pose == "run") {
    // Legs swing up to 0.7 radians either way and the arms oppose them; fabs makes the body rise
    // twice a cycle.
    swing = std::sin(phase) * 0.7;
    bob = std::fabs(std::sin(phase)) * 2.0 * scale;
    arm = -swing;
  } else if (pose == "work") {
    // An angle of 0 hangs straight down; both arms sweep together between -2.6 and -0.6 radians.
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
      // In a side view pass 1 draws the near leg over the far one; from the front or back, pass 0
      // draws both.
      if ((pass == 0) != far && side > 0.3) continue;
      if (pass == 1 && side <= 0.3) continue;
      const double hipX = cx + s * 3.5 * scale * (1.0 - side);
      const double a = s * swing;
      const double footX = hipX + std::sin(a) * legLength * facing.x;
      // From the front facing.x is 0 and a swing cannot show sideways, so the leg with the
      // positive angle is drawn shorter, by up to about 1.9 pixels more at scale 1.
      const double footY = hipY + std::cos(a) * legLength - (1.0 - side) * std::max(0.0, std::sin(a)) * 3 * scale;
      Limb(p, hipX, hipY, footX, footY, 2.4 * scale, kTrousers);
    }
  }
  const double bodyY = hipY - 8 * scale;
  // In a side view each call paints one arm, so the body lies between them; from the front or back
  // the first call paints nothing and the second both.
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
      Limb(p, shoulderX, shoulderY, handX, handY, 2.0 * scale, Shade(tunic, 0.85));
      Ellipse(p, handX, handY, 2.2 * scale, 2.2 * scale, kSkin);
    }
  };
  arms(true);
  Ellipse(p, cx, bodyY, 9 * scale, 11 * scale, kOutline, false);
  Ellipse(p, cx, bodyY, 8 * scale, 10 * scale, tunic);
  Capsule(p, cx - 7 * scale, bodyY + 4 * scale, cx + 7 * scale, bodyY + 4 * scale, 1.2 * scale, kTrousers);  // belt
  arms(false);
  const double headY = bodyY - 15 * scale;
  Ellipse(p, cx, headY, 7.5 * scale, 7.5 * scale, kOutline, false);
  // For n, ne and nw the back of the head shows: hair colour and no face.
  Ellipse(p, cx, headY, 6.5 * scale, 6.5 * scale, facing.y < -0.5 ? kHair : kSkin);
  if (facing.y >= -0.5) {
    // Hair on top, the face turned by the facing.
    Ellipse(p, cx - facing.x * 1.5 * scale, headY - 4 * scale, 6 * scale, 3 * scale, kHair);
    const double eyeX = cx + facing.x * 3.5 * scale;
    if (side > 0.8) {
      Ellipse(p, eyeX, headY, 1.0 * scale, 1.2 * scale, kOutline, false);
    } else {
      Ellipse(p, eyeX - 2.2 * scale, headY, 0.9 * scale, 1.1 * scale, kOutline, false);
      Ellipse(p, eyeX + 2.2 * scale, headY, 0.9 * scale, 1.1 * scale, kOutline, false);
    }
  }
}

void PaintGlow(Picture& p, Rgba c, double phase) {
  const double cx = p.width / 2.0, cy = p.height / 2.0;
  // The radius pulses between 0.35 and 0.95 of half the shorter side, so the glow stays inside the
  // frame and r above zero.
  const double r = (0.65 + 0.3 * std::sin(phase)) * std::min(cx, cy);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / r;
      if (d < 1.0) Blend(p, x, y, Shade(c, 1.2 - 0.3 * d), std::sqrt(1.0 - d));
    }
  }
}

void PaintStar(Picture& p, Rgba c, double phase) {
  const double cx = p.width / 2.0, cy = p.height / 2.0;
  const double outer = std::min(cx, cy) - 1.5, inner = outer * 0.45;
  // A full cycle turns the star by a fifth of a circle, which maps its five points onto each
  // other, so the animation loops without a jump.
  const double turn = phase / 5.0;
  auto inside = [&](double x, double y) {
    // The quarter turn puts a point at the top at phase 0. Adding 20 pi, fifty whole fifths, keeps
    // fmod's argument positive without changing the result.
    double a = std::atan2(y - cy, x - cx) - turn + std::numbers::pi / 2;
    a = std::fmod(a + 20 * std::numbers::pi, 2 * std::numbers::pi / 5) / (2 * std::numbers::pi / 5);
    const double t = std::fabs(a - 0.5) * 2.0;  // 1 at a point, 0 between two
    return std::hypot(x - cx, y - cy) <= inner + (outer - inner) * t;
  };
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
      }
      const double shade = 1.15 - 0.3 * y / p.height;
      Blend(p, x, y, Shade(c, shade), hits / 16.0);
    }
  }
}

std::string Key(const PaintOptions& o, const std::string& key, const std::string& fallback) {
  const auto it = o.keys.find(key);
  return it == o.keys.end() ? fallback : it->second;
}

}  // namespace

bool PaintShadow(const PaintOptions& options, Picture* out) {
  if (options.painter != "worker") return false;
  // Must keep the centre and radii of the shadow in PaintWorker, so that it falls in the same
  // place when painted apart.
  Ellipse(*out, out->width / 2.0, out->height - 4.0, 11 * out->height / 56.0, 4 * out->height / 56.0, kShadow, false);
  return true;
}

bool PaintFrame(const PaintOptions& options, int frame, Picture* out, std::string* error) {
  // Needs at least one frame. The last frame stops a step short of the full circle: of 8 frames,
  // frame 7 stands at 315 degrees and frame 0 follows evenly.
  const double phase = 2.0 * std::numbers::pi * frame / options.frames;
  Rgba colour;
  const std::string hex = Key(options, "colour", options.painter == "worker" ? "3c78c8" : "ffd040");
  if (!ParseColour(hex, &colour)) {
    *error = "colour \"" + hex + "\" is not RRGGBB";
    return false;
  }
  if (options.painter == "worker") {
    Facing facing;
    const std::string name = Key(options, "facing", "s");
    if (!FacingOf(name, &facing)) {
      *error = "facing \"" + name + "\" is none of n ne e se s sw w nw";
      return false;
    }
    const std::string pose = Key(options, "pose", "idle");
    if (pose != "run" && pose != "idle" && pose != "work") {
      *error = "pose \"" + pose + "\" is none of run idle work";
      return false;
    }
    // With shadow=1 the figure is painted without its shadow, which is then a piece of its own
    // from PaintShadow.
    PaintWorker(*out, facing, pose, colour, phase, Key(options, "shadow", "0") != "1");
    return true;
  }
  if (options.painter == "glow") {
    PaintGlow(*out, colour, phase);
    return true;
  }
  if (options.painter == "star") {
    PaintStar(*out, colour, phase);
    return true;
  }
  *error = "unknown painter \"" + options.painter + "\"";
  return false;
}

}  // namespace animwriter
