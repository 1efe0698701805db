// The sheep of the herding levels: a round white woolly sheep on four thin dark legs, drawn facing
// eight ways (the game draws n, nw, w, sw and s and mirrors the rest), each pose a loop over the
// phase: standing and breathing ("idle", an ear flick at the middle of the loop), grazing with its
// head down at the grass ("eat", the jaw working) and trotting ("run", the legs in pairs). Beside
// it, the sheep food ("sheep_food"): hay and turnips heaped in the bear levels' feeding trough,
// drawn over the trough frame for frame.
//
// The sheep is painted into a rectangle 80 units wide (the figure's scale follows its width),
// standing on a line 4 units above the bottom in the middle.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kWool{242, 238, 226, 1};
constexpr Colour kWoolShade{206, 198, 184, 1};
constexpr Colour kFace{58, 48, 44, 1};
constexpr Colour kLegs{46, 38, 34, 1};
constexpr Colour kOutline{96, 84, 74, 1};
constexpr Colour kEye{250, 246, 236, 1};
constexpr Colour kGrass{96, 160, 58, 1};
constexpr Colour kHay{226, 190, 92, 1};
constexpr Colour kHayDark{176, 136, 56, 1};
constexpr Colour kTurnip{196, 96, 150, 1};
constexpr Colour kTurnipTop{112, 168, 64, 1};

struct Pose {
  double bob = 0;       // the body raised (units)
  double stride = 0;    // the legs apart along the way, -1 .. 1
  double headDown = 0;  // 0 head up .. 1 at the grass
  double chew = 0;      // 0 .. 1, the jaw
  double ear = 0;       // 0 .. 1, an ear flicked up
};

Pose PoseOf(const std::string& name, double phase) {
  Pose p;
  if (name == "run") {
    p.stride = std::sin(phase);
    p.bob = std::fabs(std::cos(phase)) * 2.5;
  } else if (name == "eat") {
    p.headDown = 1.0;
    p.chew = 0.5 + 0.5 * std::sin(phase * 3);
  } else {
    p.bob = (std::sin(phase) + 1.0) * 0.5;
    p.ear = std::max(0.0, std::sin(phase * 2 - 1.2)) * (phase > 2.5 && phase < 4.0 ? 1.0 : 0.0);
  }
  return p;
}

void Part(Canvas& c, const Shape& s, const Paint& paint) { paint::Outlined(c, s, paint, kOutline); }

// The fleece: a cloud of overlapping puffs about the body's ellipse.
Shape Fleece(Point centre, double rx, double ry) {
  Shape wool = Ellipse(centre.x, centre.y, rx, ry);
  for (int i = 0; i < 10; ++i) {
    const double a = i * 2 * M_PI / 10;
    wool = Union(wool, Circle(centre.x + std::cos(a) * rx * 0.85, centre.y + std::sin(a) * ry * 0.8, ry * 0.42));
  }
  return wool;
}

void Sheep(Canvas& c, Size size, Facing facing, const Pose& pose) {
  const double k = size.w / 80.0;
  const double ground = size.h - 4.0;
  const double cx = size.w / 2.0;
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  const double rx = (11 + 7 * side) * k, ry = 10 * k;
  const Point centre{cx - facing.x * 2 * k, ground - 17 * k - pose.bob * k};
  const double ahead = (15 * side + 3) * k;
  const Point head{centre.x + facing.x * ahead,
                   centre.y - (5 - 11 * pose.headDown) * k + facing.y * 5 * k};
  c.Fill(Ellipse(cx, ground, 17 * k, 4.5 * k), Colour{0, 0, 0, 0.3});
  if (pose.headDown > 0.5 && !away) {
    for (int blade = -2; blade <= 2; ++blade) {
      const double bx = head.x + blade * 2.2 * k;
      c.Fill(Capsule({bx, ground - 1 * k}, {bx + blade * 0.6 * k, ground - 5 * k}, 0.7 * k), kGrass);
    }
  }
  const auto drawHead = [&] {
    const Shape face = Ellipse(head.x, head.y, (5 - 1.2 * side) * k, 6 * k);
    for (int e = -1; e <= 1; e += 2) {
      const double lift = e < 0 ? pose.ear * 3 * k : 0.0;
      const Point ear{head.x + e * (6 - 3 * side) * k - facing.x * 2 * k, head.y - 3 * k - lift};
      Part(c, Ellipse(ear.x, ear.y, 3.2 * k, 1.6 * k), Solid(kFace));
    }
    Part(c, face, Rounded(kFace, head.x, head.y, 5 * k, 6 * k));
    // The woolly cap over its brow.
    c.Fill(Ellipse(head.x - facing.x * 1 * k, head.y - 5 * k, 4.5 * k, 2.6 * k), kWool);
    if (away) return;
    const double eyeX = head.x + facing.x * 1.5 * k;
    if (side > 0.8) {
      c.Fill(Circle(eyeX, head.y - 1 * k, 1.1 * k), kEye);
    } else {
      c.Fill(Circle(eyeX - 2.2 * k, head.y - 1 * k, 1.0 * k), kEye);
      c.Fill(Circle(eyeX + 2.2 * k, head.y - 1 * k, 1.0 * k), kEye);
    }
    const double jaw = pose.chew * 1.2 * k;
    c.Fill(Ellipse(head.x + facing.x * 2 * k, head.y + 4 * k + jaw * 0.5, 2.2 * k, 1.0 * k + jaw * 0.4),
           Shade(kFace, 0.6));
  };
  if (away) drawHead();
  const double along = rx - 4 * k;
  const auto legAt = [&](double front, double lateral, double swing) {
    const Point top{centre.x + facing.x * along * front + lateral * (1.0 - side) * 6 * k,
                    centre.y + 5 * k + facing.y * front * 2 * k};
    const Point foot{top.x + facing.x * swing * 4 * k, ground - 1 * k - std::max(0.0, swing) * 1.5 * k};
    c.Fill(Capsule(top, foot, 1.6 * k), kLegs);
  };
  for (int l = -1; l <= 1; l += 2) legAt(-1, l * 0.7, l * pose.stride);
  const Shape wool = Fleece(centre, rx, ry);
  c.Fill(Grow(wool, 1.0), kOutline);
  c.Fill(wool, Rounded(kWool, centre.x, centre.y, rx * 1.1, ry * 1.1));
  c.Fill(Intersect(wool, Ellipse(centre.x, centre.y + ry * 0.8, rx * 1.1, ry * 0.5)), WithAlpha(kWoolShade, 0.6));
  for (int l = -1; l <= 1; l += 2) legAt(1, l * 0.7, -l * pose.stride);
  if (!away) drawHead();
}

bool PaintSheep(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Facing facing = FacingOf(keys);
  const std::string pose = keys.Choice("pose", {"idle", "eat", "run"});
  Sheep(c, size, facing, PoseOf(pose, phase));
  return true;
}

// The food for the trough of the bear painters ("trough", 80 units wide): hay heaped over its rim
// with a few turnips in it.
bool PaintSheepFood(Canvas& c, Size size, Keys& keys, double /*phase*/, std::string*) {
  const uint32_t seed = Seed(keys);
  const double k = size.w / 80.0;
  const double top = size.h * 0.45;
  const Shape heap = Union(Ellipse(size.w / 2, top + 2 * k, 32 * k, 7 * k), Ellipse(size.w / 2, top - 1 * k, 24 * k, 7 * k));
  c.Fill(Grow(heap, 1.0), kHayDark);
  c.Fill(heap, Vertical(top - 8 * k, top + 9 * k, Shade(kHay, 1.1), Shade(kHay, 0.85)));
  for (int i = 0; i < 26; ++i) {
    const double x = (12 + 56 * Random(seed, i, 1)) * k;
    const double y = top + (4 - 9 * Random(seed, i, 2)) * k;
    const double tilt = (Random(seed, i, 3) - 0.5) * 8 * k;
    c.Fill(Capsule({x - tilt, y + 2 * k}, {x + tilt, y - 2 * k}, 0.5 * k), kHayDark);
  }
  for (int i = 0; i < 3; ++i) {
    const double x = (22 + 18 * i + 4 * Random(seed, i, 4)) * k;
    const double y = top - (1 + 2 * Random(seed, i, 5)) * k;
    c.Fill(Capsule({x, y - 3 * k}, {x - 2 * k, y - 7 * k}, 0.8 * k), kTurnipTop);
    c.Fill(Capsule({x, y - 3 * k}, {x + 2 * k, y - 7 * k}, 0.8 * k), kTurnipTop);
    Part(c, Circle(x, y, 3.5 * k), Rounded(kTurnip, x, y, 3.5 * k, 3.5 * k));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& SheepPainters() {
  static const std::vector<Painter> painters = {
      {"sheep", PaintSheep},
      {"sheep_food", PaintSheepFood},
  };
  return painters;
}

}  // namespace paint
