// The druid's bear: a round brown bear on four legs, drawn facing eight ways (the game draws n, nw,
// w, sw and s, and mirrors the rest) in each of its poses, the frames of a pose making one loop
// over the phase: standing and breathing, running (a gallop, the paws in pairs), digging (head
// down, the fore paws scraping in turn at a heap of earth before it) and playing (sitting up,
// pawing at the air). Beside the figure, the butterfly it plays with ("butterfly"): a small bright
// butterfly fluttering in a ring above the bear's head, drawn over the play pose in the same frame.
//
// The same painter draws the bears of the bear levels: the brown bear of a cave and the white
// (polar) bear ("fur=white"), sitting and breathing ("seat"), eating with its head down in a
// trough ("eat") and sitting up with its head raised and its mouth open ("growl", the roar at the
// middle of the loop). Beside it, the feeding trough ("trough"): a wooden trough ("part=trough"),
// and the food heaped in it ("part=food"), drawn over the trough when it is full. For the ground of
// those levels: a bear's cave ("cave"), a rocky hill with a dark mouth, and a band of boulders
// ("rocks", "count" of them) that closes a pass; both with snow on top ("snow=1").
//
// The bear is painted into a rectangle 80 units wide (the figure's scale follows its width),
// standing on a line 4 units above the bottom in the middle.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kFur{122, 78, 44, 1};
constexpr Colour kMuzzle{196, 158, 112, 1};
constexpr Colour kOutline{44, 28, 16, 1};
constexpr Colour kNose{30, 20, 14, 1};
constexpr Colour kEarth{120, 88, 56, 1};
constexpr Colour kWing{250, 196, 64, 1};
constexpr Colour kWingEdge{200, 90, 40, 1};
constexpr Colour kWhiteFur{236, 240, 246, 1};
constexpr Colour kWhiteMuzzle{208, 214, 224, 1};
constexpr Colour kMouth{96, 24, 28, 1};
constexpr Colour kWood{150, 100, 56, 1};
constexpr Colour kWoodDark{96, 60, 32, 1};

struct Pose {
  double bob = 0;      // the body raised (units)
  double stretch = 0;  // the paws apart along the way, -1 .. 1 (the gallop)
  double headDown = 0;  // the head lowered (units)
  double sit = 0;      // 0 on four legs .. 1 sitting up
  double paw = 0;      // the fore paws raised, -1 .. 1 (left against right)
  bool mound = false;  // a heap of earth before it
  double mouth = 0;    // the mouth open, 0 .. 1
  double headUp = 0;   // the head raised (units)
  bool rest = false;   // sitting with the fore paws down before it
};

Pose PoseOf(const std::string& name, double phase) {
  Pose p;
  const double s = std::sin(phase);
  if (name == "run") {
    p.stretch = std::cos(phase);
    p.bob = std::fabs(std::sin(phase)) * 3.0;
  } else if (name == "dig") {
    p.headDown = 5.0;
    p.paw = std::sin(2 * phase);
    p.bob = -1.0 - std::fabs(p.paw);
    p.mound = true;
  } else if (name == "fun") {
    p.sit = 1.0;
    p.paw = s;
    p.bob = 1.0 + std::fabs(std::sin(2 * phase));
  } else if (name == "seat") {
    p.sit = 1.0;
    p.rest = true;
    p.bob = (s + 1.0) * 0.5;
  } else if (name == "eat") {
    p.headDown = 7.0 + 2.0 * std::fabs(s);
    p.bob = -1.0;
  } else if (name == "growl") {
    // Up from the seat to the roar at the middle of the loop, and back.
    const double roar = std::sin(phase / 2.0);
    p.sit = 1.0;
    p.rest = true;
    p.mouth = roar * roar;
    p.headUp = 5.0 * roar * roar;
    p.bob = 1.0 + roar;
  } else {  // idle: breathing
    p.bob = (s + 1.0) * 0.6;
  }
  return p;
}

void Outlined(Canvas& c, const Shape& s, const Paint& paint) { paint::Outlined(c, s, paint, kOutline); }

// Where the bear's head stands in one pose and facing.
struct Body {
  Colour fur = kFur, muzzle = kMuzzle;
  double mouth = 0;
  double k = 1, ground = 0, cx = 0;
  Point centre, head;
  double rx = 0, ry = 0;
};

Body Lay(Size size, Facing facing, const Pose& pose) {
  Body b;
  b.k = size.w / 80.0;
  const double k = b.k;
  b.ground = size.h - 4.0;
  b.cx = size.w / 2.0;
  const double side = std::fabs(facing.x);
  // On four legs a long body seen from the side, a round one from the front; sitting, upright.
  b.rx = (11 + 9 * side) * k * (1.0 - 0.35 * pose.sit);
  b.ry = (10 + 7 * pose.sit) * k;
  b.centre = {b.cx - facing.x * 3 * k * (1.0 - pose.sit), b.ground - (15 + 8 * pose.sit) * k - pose.bob * k};
  const double ahead = (16 * side + 4) * k * (1.0 - pose.sit);
  b.head = {b.centre.x + facing.x * ahead,
            b.centre.y - (4 + 12 * pose.sit) * k + (pose.headDown - pose.headUp) * k + facing.y * 5 * k};
  b.mouth = pose.mouth;
  return b;
}

void Leg(Canvas& c, const Body& b, Point top, Point foot) {
  const double k = b.k;
  Outlined(c, Capsule(top, foot, 3.6 * k), Solid(Shade(b.fur, 0.85)));
  c.Fill(Ellipse(foot.x, foot.y, 3.4 * k, 1.6 * k), Shade(b.fur, 0.6));
}

void Head(Canvas& c, const Body& b, Facing facing) {
  const double k = b.k;
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  const Point h = b.head;
  for (int e = -1; e <= 1; e += 2) {
    const Point ear{h.x + e * 6 * k * (1.0 - 0.5 * side) - facing.x * 2 * k, h.y - 7 * k};
    Outlined(c, Circle(ear.x, ear.y, 3 * k), Solid(b.fur));
    if (!away) c.Fill(Circle(ear.x, ear.y, 1.6 * k), b.muzzle);
  }
  Outlined(c, Circle(h.x, h.y, 9 * k), Rounded(b.fur, h.x, h.y, 9 * k, 9 * k));
  if (away) return;
  const Point muzzle{h.x + facing.x * 6 * k, h.y + 3 * k};
  c.Fill(Ellipse(muzzle.x, muzzle.y, 4.5 * k * (1.0 - 0.2 * side), 3.5 * k),
         Rounded(b.muzzle, muzzle.x, muzzle.y, 4.5 * k, 3.5 * k));
  if (b.mouth > 0.05) {
    c.Fill(Ellipse(muzzle.x + facing.x * 1.5 * k, muzzle.y + 2.5 * k, 3 * k * (1.0 - 0.3 * side), 3 * k * b.mouth),
           kMouth);
  }
  c.Fill(Ellipse(muzzle.x + facing.x * 2.5 * k, muzzle.y - 1.5 * k, 1.8 * k, 1.3 * k), kNose);
  const double eyeX = h.x + facing.x * 3 * k;
  if (side > 0.8) {
    c.Fill(Circle(eyeX, h.y - 2.5 * k, 1.1 * k), kOutline);
  } else {
    c.Fill(Circle(eyeX - 3 * k, h.y - 2.5 * k, 1.1 * k), kOutline);
    c.Fill(Circle(eyeX + 3 * k, h.y - 2.5 * k, 1.1 * k), kOutline);
  }
}

void Bear(Canvas& c, Size size, Facing facing, const Pose& pose, bool shadow, bool white) {
  Body b = Lay(size, facing, pose);
  if (white) {
    b.fur = kWhiteFur;
    b.muzzle = kWhiteMuzzle;
  }
  const double k = b.k;
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  if (shadow) c.Fill(Ellipse(b.cx, b.ground, 18 * k, 5 * k), Colour{0, 0, 0, 0.35});
  const Point mound{b.head.x + facing.x * 8 * k, b.ground - 1 * k + facing.y * 6 * k};
  const auto drawMound = [&] {
    Outlined(c, Ellipse(mound.x, mound.y, 8 * k, 3.5 * k), Rounded(kEarth, mound.x, mound.y, 8 * k, 3.5 * k));
  };
  if (pose.mound && facing.y <= 0.3) drawMound();
  if (away) Head(c, b, facing);
  // Hind legs, then the body, then the fore legs: from the side the pairs stand apart along the
  // way, from the front side by side.
  const double along = (b.rx - 4 * k);
  const auto legTop = [&](double front, double lateral) {
    return Point{b.centre.x + facing.x * along * front * (1.0 - pose.sit) + lateral * (1.0 - side) * 6 * k,
                 b.centre.y + 4 * k + facing.y * front * 3 * k};
  };
  const auto foot = [&](Point top, double swing) {
    return Point{top.x + facing.x * swing * 5 * k, b.ground - 1 * k - std::max(0.0, swing) * 2 * k};
  };
  for (int l = -1; l <= 1; l += 2) {
    if (pose.rest) {
      // Sitting on its haunches, the hind feet forward.
      const Point haunch{b.centre.x + l * 8 * k, b.ground - 7 * k};
      Outlined(c, Ellipse(haunch.x, haunch.y, 8 * k, 6.5 * k), Rounded(Shade(b.fur, 0.92), haunch.x, haunch.y, 8 * k, 6.5 * k));
      c.Fill(Ellipse(haunch.x + facing.x * 5 * k, b.ground - 1.5 * k, 4 * k, 2 * k), Shade(b.fur, 0.6));
      continue;
    }
    const Point top = legTop(-1, l * 0.8);
    Leg(c, b, top, foot(top, -pose.stretch));
  }
  Outlined(c, Ellipse(b.centre.x, b.centre.y, b.rx, b.ry), Rounded(b.fur, b.centre.x, b.centre.y, b.rx, b.ry));
  if (pose.sit > 0.5 && !away) {
    c.Fill(Ellipse(b.centre.x + facing.x * 3 * k, b.centre.y + 3 * k, b.rx * 0.55, b.ry * 0.6), Shade(b.muzzle, 0.9));
  }
  for (int l = -1; l <= 1; l += 2) {
    if (pose.sit > 0.5) {
      // Sitting: the fore paws up, batting at the air in turn.
      const Point shoulder{b.centre.x + l * 7 * k + facing.x * 3 * k, b.centre.y - 6 * k};
      if (pose.rest) {
        Leg(c, b, shoulder, {shoulder.x + l * 1 * k + facing.x * 4 * k, b.ground - 3 * k});
        continue;
      }
      const double raise = 0.5 + 0.5 * (l * pose.paw);
      Leg(c, b, shoulder, {shoulder.x + l * 4 * k + facing.x * 4 * k, shoulder.y - (4 + 8 * raise) * k});
      continue;
    }
    const Point top = legTop(1, l * 0.8);
    double swing = pose.stretch;
    if (pose.mound) swing = 0.6 + 0.6 * l * pose.paw;  // scraping in turn
    Leg(c, b, top, foot(top, swing));
  }
  if (!away) Head(c, b, facing);
  if (pose.mound && facing.y > 0.3) drawMound();
}

// The butterfly of the play pose in that frame: a ring above the head, the wings beating fast.
void Butterfly(Canvas& c, Size size, Facing facing, const Pose& pose, double phase) {
  const Body b = Lay(size, facing, pose);
  const double k = b.k;
  const Point at{b.head.x + std::cos(phase) * 12 * k, b.head.y - 16 * k + std::sin(phase) * 5 * k};
  const double beat = 0.35 + 0.65 * std::fabs(std::cos(phase * 4));
  for (int w = -1; w <= 1; w += 2) {
    const double spread = w * 5 * k * beat;
    c.Fill(Grow(Ellipse(at.x + spread * 0.6, at.y - 1.5 * k, std::fabs(spread) * 0.6 + 0.5, 3 * k), 0.8), kWingEdge);
    c.Fill(Ellipse(at.x + spread * 0.6, at.y - 1.5 * k, std::fabs(spread) * 0.6 + 0.5, 3 * k), kWing);
    c.Fill(Ellipse(at.x + spread * 0.45, at.y + 2 * k, std::fabs(spread) * 0.4 + 0.4, 2 * k), Shade(kWing, 0.9));
  }
  c.Fill(Capsule({at.x, at.y - 3 * k}, {at.x, at.y + 3 * k}, 0.7 * k), kOutline);
}

bool PaintBear(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Facing facing = FacingOf(keys);
  const std::string pose = keys.Choice("pose", {"idle", "run", "dig", "fun", "seat", "eat", "growl"});
  const std::string part = keys.Choice("part", {"figure", "butterfly"});
  const bool white = keys.Choice("fur", {"brown", "white"}) == "white";
  if (part == "butterfly") {
    Butterfly(c, size, facing, PoseOf(pose, phase), phase);
  } else {
    Bear(c, size, facing, PoseOf(pose, phase), keys.Flag("ground_shadow", true), white);
  }
  return true;
}

// The trough, 80 units wide, its long side to the viewer: a box of planks on two feet, or the food
// heaped in it (apples, fish and honeycomb).
bool PaintTrough(Canvas& c, Size size, Keys& keys, double /*phase*/, std::string*) {
  const bool food = keys.Choice("part", {"trough", "food"}) == "food";
  const double k = size.w / 80.0;
  const double top = size.h * 0.45, bottom = size.h - 6 * k;
  if (!food) {
    c.Fill(Ellipse(size.w / 2, bottom + 2 * k, 36 * k, 5 * k), Colour{0, 0, 0, 0.3});
    for (const double foot : {14.0, 66.0}) {
      Outlined(c, Rect({foot * k - 4 * k, bottom - 8 * k, 8 * k, 10 * k}, 1.5 * k), Solid(kWoodDark));
    }
    const Box box{4 * k, top, 72 * k, bottom - 6 * k - top};
    Outlined(c, Rect(box, 3 * k), Vertical(box.y, box.y + box.h, kWood, Shade(kWood, 0.7)));
    c.Fill(Rect({box.x + 3 * k, box.y + 2 * k, box.w - 6 * k, 5 * k}, 2 * k), Shade(kWoodDark, 0.6));
    for (int plank = 1; plank < 3; ++plank) {
      const double y = box.y + box.h * plank / 3.0;
      c.Fill(Rect({box.x + 2 * k, y - 0.6 * k, box.w - 4 * k, 1.2 * k}), Shade(kWoodDark, 0.9));
    }
    return true;
  }
  const uint32_t seed = Seed(keys);
  const Colour kinds[] = {{200, 40, 36, 1}, {236, 180, 48, 1}, {120, 150, 170, 1}, {112, 176, 60, 1}};
  for (int i = 0; i < 14; ++i) {
    const double x = (10 + 60 * Random(seed, i, 1)) * k;
    const double y = top + (1 - 4 * Random(seed, i, 2)) * k;
    const Colour colour = kinds[i % 4];
    const double r = (4 + 2 * Random(seed, i, 3)) * k;
    if (i % 4 == 2) {
      Outlined(c, Ellipse(x, y, r * 1.6, r * 0.6), Rounded(colour, x, y, r * 1.6, r * 0.6));
    } else {
      Outlined(c, Circle(x, y, r), Rounded(colour, x, y, r, r));
    }
  }
  return true;
}

constexpr Colour kRock{128, 124, 118, 1};
constexpr Colour kSnowCap{244, 248, 252, 1};

// One boulder of radius r standing on (x, y): shaded from the upper left, snow on its top.
void Boulder(Canvas& c, double x, double y, double rx, double ry, bool snow, double tint) {
  const Colour rock = Shade(kRock, tint);
  c.Fill(Ellipse(x + rx * 0.2, y + ry * 0.15, rx * 1.05, ry * 0.45), Colour{0, 0, 0, 0.25});
  Outlined(c, Ellipse(x, y - ry * 0.5, rx, ry), Rounded(rock, x, y - ry * 0.5, rx, ry));
  if (snow) c.Fill(Intersect(Ellipse(x, y - ry * 0.5, rx, ry), Ellipse(x - rx * 0.15, y - ry * 1.2, rx * 0.9, ry * 0.6)), kSnowCap);
}

// A rocky hill filling the rectangle, its dark mouth low in the middle. A boulder's body reaches
// half its height below its foot and its shadow a little further, so the feet stand high enough
// for the shadows to end inside the bottom and the crown of the middle one to touch the top.
bool PaintCave(Canvas& c, Size size, Keys& keys, double /*phase*/, std::string*) {
  const bool snow = keys.Flag("snow", false);
  const double w = size.w, h = size.h;
  Boulder(c, w * 0.25, h * 0.72, w * 0.25, h * 0.42, snow, 0.9);
  Boulder(c, w * 0.75, h * 0.72, w * 0.25, h * 0.42, snow, 0.85);
  Boulder(c, w * 0.5, h * 0.705, w * 0.38, h * 0.47, snow, 1.0);
  const Shape mouth = Union(Ellipse(w * 0.5, h * 0.64, w * 0.16, h * 0.19), Rect({w * 0.34, h * 0.64, w * 0.32, h * 0.24}));
  c.Fill(Grow(mouth, 1.5), Shade(kRock, 0.5));
  c.Fill(mouth, Vertical(h * 0.5, h * 0.9, Colour{18, 14, 12, 1}, Colour{46, 38, 32, 1}));
  return true;
}

// Boulders in a row across the rectangle, largest in the middle, in two rows where it is tall.
bool PaintRocks(Canvas& c, Size size, Keys& keys, double /*phase*/, std::string*) {
  const bool snow = keys.Flag("snow", false);
  const int count = keys.Integer("count", 5, 1, 40);
  const uint32_t seed = Seed(keys);
  const bool tall = size.h > size.w;
  for (int i = 0; i < count; ++i) {
    const double t = (i + 0.5) / count;
    const double jitter = Random(seed, i, 1) - 0.5;
    const double r = (tall ? size.w : size.h) * (0.3 + 0.15 * Random(seed, i, 2));
    const double x = tall ? size.w * (0.5 + 0.3 * jitter) : size.w * t;
    const double y = tall ? size.h * t + r * 0.5 : size.h * (0.75 + 0.2 * jitter);
    Boulder(c, x, y, r, r * 0.75, snow, 0.85 + 0.2 * Random(seed, i, 3));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& BearPainters() {
  static const std::vector<Painter> painters = {
      {"bear", PaintBear},
      {"trough", PaintTrough},
      {"cave", PaintCave},
      {"rocks", PaintRocks},
  };
  return painters;
}

}  // namespace paint
