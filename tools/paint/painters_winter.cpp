// The winter quests: the yeti, a big white figure on two legs drawn facing eight ways (the game
// draws n, ne, se, s and w and mirrors the rest) in its poses, the frames of a pose making one loop
// over the phase: standing and breathing, its special idle (a yawn, the arms stretched up), its
// power idle (drumming its chest) and walking (a heavy sway, the arms swinging against the legs);
// the snowman in its stages, from a heap of snow to the finished figure in three looks; the pile
// of snowy stones before a cave; a field of snow, the winter level's ground.
//
// The yeti is painted into a rectangle 100 units wide (the figure's scale follows its width),
// standing on a line 4 units above the bottom in the middle. The snowman and the stones stand on
// the rectangle's bottom middle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kFur{244, 248, 252, 1};
constexpr Colour kFurShade{176, 196, 222, 1};
constexpr Colour kYetiOutline{58, 74, 104, 1};
constexpr Colour kYetiFace{112, 136, 176, 1};
constexpr Colour kYetiDark{36, 44, 66, 1};
constexpr Colour kSnow{246, 250, 255, 1};
constexpr Colour kSnowShade{190, 208, 232, 1};
constexpr Colour kCoal{40, 40, 48, 1};
constexpr Colour kCarrot{240, 132, 40, 1};

Paint Furry(double cx, double cy, double rx, double ry) {
  const Paint lit = Rounded(kFur, cx, cy, rx, ry);
  return [lit, cy, ry](double x, double y) {
    const double t = std::clamp((y - cy) / (ry * 1.6) + 0.35, 0.0, 1.0);
    return Mix(lit(x, y), kFurShade, t * 0.55);
  };
}

void Part(Canvas& c, const Shape& s, const Box& b) {
  Outlined(c, s, Furry(b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2), kYetiOutline);
}

struct YetiPose {
  double bob = 0;     // the body raised (units)
  double stride = 0;  // the legs apart along the way, -1 .. 1
  double armUp = 0;   // the arms raised, 0 down .. 1 straight up
  double drum = 0;    // the fists on the chest in turn, -1 .. 1 (0: not drumming)
  double mouth = 0;   // the mouth open, 0 .. 1
};

YetiPose YetiPoseOf(const std::string& name, double phase) {
  YetiPose p;
  const double s = std::sin(phase);
  if (name == "walk") {
    p.stride = std::sin(phase);
    p.bob = std::fabs(std::cos(phase)) * 3.0;
  } else if (name == "special") {
    const double yawn = 0.5 - 0.5 * std::cos(phase);
    p.armUp = yawn;
    p.mouth = yawn;
    p.bob = yawn * 2.0;
  } else if (name == "power") {
    p.drum = std::sin(4 * phase) >= 0 ? 1 : -1;
    p.mouth = 0.6 + 0.4 * std::fabs(std::sin(2 * phase));
    p.bob = std::fabs(std::sin(4 * phase)) * 1.5;
  } else {  // idle: breathing
    p.bob = (s + 1.0) * 0.8;
  }
  return p;
}

void Yeti(Canvas& c, Size size, Facing facing, const YetiPose& pose, bool shadow) {
  const double k = size.w / 100.0;
  const double ground = size.h - 4.0, cx = size.w / 2.0;
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  if (shadow) c.Fill(Ellipse(cx, ground, 30 * k, 7 * k), Colour{20, 30, 60, 0.3});
  const Point hip{cx, ground - 30 * k - pose.bob * k};
  const Point chest{cx + facing.x * 2 * k, hip.y - 30 * k};
  const Point head{chest.x + facing.x * 6 * k, chest.y - 26 * k + facing.y * 2 * k};

  // The legs: side by side from the front, apart along the way from the side.
  for (int l = -1; l <= 1; l += 2) {
    const double swing = l * pose.stride;
    const Point top{hip.x + l * 9 * k * (1.0 - 0.6 * side), hip.y};
    const Point foot{top.x + facing.x * swing * 12 * k, ground - 4 * k - std::max(0.0, swing) * 3 * k};
    const Shape leg = Capsule(top, foot, 9 * k);
    Part(c, leg, leg.bounds);
    const Shape sole = Ellipse(foot.x + facing.x * 4 * k, foot.y + 2 * k, 10 * k, 4 * k);
    Outlined(c, sole, Solid(kFurShade), kYetiOutline);
  }
  // The arms: behind the body when they hang on the far side.
  const auto arm = [&](int l) {
    const double swing = -l * pose.stride;
    const Point shoulder{chest.x + l * 20 * k * (1.0 - 0.5 * side), chest.y - 4 * k};
    Point hand{shoulder.x + l * 6 * k + facing.x * swing * 14 * k, shoulder.y + 36 * k};
    if (pose.armUp > 0) {
      const Point up{shoulder.x + l * 10 * k, shoulder.y - 34 * k};
      hand = {hand.x + (up.x - hand.x) * pose.armUp, hand.y + (up.y - hand.y) * pose.armUp};
    }
    if (pose.drum != 0) {
      const double raised = (l * pose.drum > 0) ? 1.0 : 0.0;
      hand = {chest.x - l * 6 * k, chest.y + 4 * k - raised * 8 * k};
    }
    const Shape limb = Capsule(shoulder, hand, 8 * k);
    Part(c, limb, limb.bounds);
    Outlined(c, Circle(hand.x, hand.y, 7 * k), Solid(kFurShade), kYetiOutline);
  };
  if (!away && side > 0.5) arm(facing.x > 0 ? -1 : 1);
  // The body, shaggy at its bottom edge.
  const Shape body = Union(Ellipse(chest.x, (chest.y + hip.y) / 2, 26 * k, 32 * k),
                           Polygon({{hip.x - 24 * k, hip.y - 6 * k}, {hip.x - 16 * k, hip.y + 8 * k},
                                    {hip.x - 6 * k, hip.y + 2 * k}, {hip.x + 4 * k, hip.y + 9 * k},
                                    {hip.x + 14 * k, hip.y + 2 * k}, {hip.x + 24 * k, hip.y - 6 * k}}));
  Part(c, body, body.bounds);
  if (!away) {
    const Shape belly = Ellipse(chest.x + facing.x * 8 * k, chest.y + 14 * k, 14 * k * (1.0 - 0.3 * side), 18 * k);
    c.Fill(belly, WithAlpha(kFurShade, 0.45));
  }
  if (away || side <= 0.5) {
    arm(-1);
    arm(1);
  } else {
    arm(facing.x > 0 ? 1 : -1);
  }
  // The head, a tuft on top, the blue face below the brow unless it looks away.
  const Shape skull = Union(Circle(head.x, head.y, 17 * k),
                            Polygon({{head.x - 8 * k, head.y - 14 * k}, {head.x - 2 * k, head.y - 24 * k},
                                     {head.x + 2 * k, head.y - 15 * k}, {head.x + 8 * k, head.y - 21 * k},
                                     {head.x + 9 * k, head.y - 12 * k}}));
  Part(c, skull, skull.bounds);
  if (away) return;
  const Point face{head.x + facing.x * 7 * k, head.y + 3 * k};
  const double fw = 11 * k * (1.0 - 0.35 * side);
  c.Fill(Ellipse(face.x, face.y, fw, 10 * k), Rounded(kYetiFace, face.x, face.y, fw, 10 * k));
  const double eyeY = face.y - 3 * k;
  if (side > 0.8) {
    c.Fill(Circle(face.x + facing.x * 4 * k, eyeY, 1.8 * k), kYetiDark);
  } else {
    c.Fill(Circle(face.x - 4 * k, eyeY, 1.8 * k), kYetiDark);
    c.Fill(Circle(face.x + 4 * k, eyeY, 1.8 * k), kYetiDark);
  }
  c.Fill(Capsule({face.x - 7 * k, eyeY - 4 * k}, {face.x + 7 * k, eyeY - 4 * k}, 1.6 * k), kFur);
  const double mouth = 1.0 + pose.mouth * 4.0;
  c.Fill(Ellipse(face.x + facing.x * 3 * k, face.y + 5 * k, 5 * k * (1.0 - 0.4 * side), mouth * k), kYetiDark);
  if (pose.mouth > 0.3) c.Fill(Rect({face.x - 3 * k, face.y + 5 * k - mouth * k, 6 * k, 1.6 * k}), kWhite);
}

bool PaintYeti(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Facing facing = FacingOf(keys);
  const std::string pose = keys.Choice("pose", {"idle", "special", "power", "walk"});
  Yeti(c, size, facing, YetiPoseOf(pose, phase), keys.Flag("ground_shadow", true));
  return true;
}

// ---- The snowman

// One snowball, lit from the upper left, in its blue-grey outline.
void Ball(Canvas& c, double cx, double cy, double r) {
  c.Fill(Circle(cx, cy, r + 1.2), Shade(kSnowShade, 0.8));
  c.Fill(Circle(cx, cy, r), Rounded(kSnow, cx, cy, r, r));
  c.Fill(Intersect(Circle(cx, cy, r), Circle(cx + r * 0.35, cy + r * 0.35, r * 0.9)), WithAlpha(kSnowShade, 0.35));
}

// A heap of snow across the bottom, lumpier for some looks, with a shovel stuck in it for look 1
// and a few sticks for look 2.
void Heap(Canvas& c, double w, double h, int look) {
  const double cx = w / 2, ground = h - 3;
  c.Fill(Ellipse(cx, ground, w * 0.42, h * 0.06), Colour{40, 60, 100, 0.25});
  const double lump = 0.08 + 0.04 * look;
  const Shape heap = Union(Ellipse(cx, ground - h * 0.12, w * 0.4, h * 0.16),
                           Union(Ellipse(cx - w * 0.15, ground - h * (0.2 + lump), w * 0.2, h * 0.14),
                                 Ellipse(cx + w * 0.12, ground - h * (0.18 + lump / 2), w * 0.22, h * 0.13)));
  const Shape ground_cut = Subtract(heap, Rect({0, ground, w, h}));
  c.Fill(Grow(ground_cut, 1.2), Shade(kSnowShade, 0.8));
  c.Fill(ground_cut, Vertical(ground - h * 0.4, ground, kSnow, kSnowShade));
  if (look == 1) {
    c.Fill(Capsule({cx + w * 0.2, ground - h * 0.55}, {cx + w * 0.1, ground - h * 0.2}, w * 0.02), kBark);
    c.Fill(Polygon({{cx + w * 0.06, ground - h * 0.22}, {cx + w * 0.16, ground - h * 0.18},
                    {cx + w * 0.12, ground - h * 0.06}, {cx + w * 0.02, ground - h * 0.1}}),
           kSteel);
  } else if (look == 2) {
    for (int i = 0; i < 2; ++i) {
      const double x = cx - w * 0.2 + i * w * 0.35;
      c.Fill(Capsule({x, ground - h * 0.2}, {x + w * 0.08 * (i ? 1 : -1), ground - h * 0.42}, w * 0.012), kBark);
    }
  }
}

bool PaintSnowman(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int stage = keys.Integer("stage", 0, 0, 3);
  const int look = keys.Integer("look", 0, 0, 2);
  const double w = size.w, h = size.h, cx = w / 2, ground = h - 3;
  if (stage == 0) {
    Heap(c, w, h, look);
    return true;
  }
  c.Fill(Ellipse(cx, ground, w * 0.36, h * 0.05), Colour{40, 60, 100, 0.25});
  const double r1 = w * 0.3, r2 = w * 0.22, r3 = w * 0.16;
  const double y1 = ground - r1, y2 = y1 - r1 - r2 * 0.7, y3 = y2 - r2 - r3 * 0.7;
  Ball(c, cx, y1, r1);
  if (stage >= 2) Ball(c, cx, y2, r2);
  if (stage < 3) {
    // Snow still lying about the growing figure.
    c.Fill(Ellipse(cx - w * 0.3, ground - 3, w * 0.14, h * 0.04), kSnow);
    return true;
  }
  Ball(c, cx, y3, r3);
  // Coal buttons and eyes, a carrot nose, stick arms; a scarf, a bucket or a top hat by look.
  for (int i = 0; i < 3; ++i) c.Fill(Circle(cx, y2 - r2 * 0.5 + i * r2 * 0.5, w * 0.025), kCoal);
  c.Fill(Circle(cx - r3 * 0.35, y3 - r3 * 0.2, w * 0.025), kCoal);
  c.Fill(Circle(cx + r3 * 0.35, y3 - r3 * 0.2, w * 0.025), kCoal);
  c.Fill(Polygon({{cx - 2, y3}, {cx + 2, y3 + 3}, {cx + r3 * 1.1, y3 + 4}}), kCarrot);
  for (int l = -1; l <= 1; l += 2) {
    const Point from{cx + l * r2 * 0.9, y2};
    const Point to{cx + l * r2 * 2.0, y2 - r2 * (0.6 + 0.2 * look)};
    c.Fill(Capsule(from, to, w * 0.015), kBark);
    c.Fill(Capsule(to, {to.x + l * w * 0.04, to.y - w * 0.05}, w * 0.01), kBark);
  }
  if (look == 0) {
    c.Fill(Rect({cx - r3 * 1.05, y3 + r3 * 0.6, r3 * 2.1, w * 0.06}, 3), Colour{210, 50, 50, 1});
    c.Fill(Rect({cx + r3 * 0.4, y3 + r3 * 0.7, w * 0.06, r3 * 1.1}, 3), Colour{180, 40, 40, 1});
  } else if (look == 1) {
    const double top = y3 - r3 * 1.6;
    c.Fill(Polygon({{cx - r3 * 0.9, y3 - r3 * 0.6}, {cx + r3 * 0.9, y3 - r3 * 0.6}, {cx + r3 * 0.7, top},
                    {cx - r3 * 0.7, top}}),
           Vertical(top, y3, Colour{150, 160, 170, 1}, Colour{100, 110, 120, 1}));
  } else {
    c.Fill(Rect({cx - r3 * 1.1, y3 - r3 * 0.75, r3 * 2.2, w * 0.03}), Colour{30, 30, 36, 1});
    c.Fill(Rect({cx - r3 * 0.65, y3 - r3 * 1.9, r3 * 1.3, r3 * 1.2}), Colour{30, 30, 36, 1});
    c.Fill(Rect({cx - r3 * 0.65, y3 - r3 * 0.95, r3 * 1.3, w * 0.02}), kGold);
  }
  return true;
}

// ---- The stones before the cave

bool PaintCaveStones(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, ground = h - 3;
  c.Fill(Ellipse(w / 2, ground, w * 0.46, h * 0.08), kShadow);
  // Boulders from the back row to the front, each a lumpy disc capped with snow.
  constexpr int kStones = 9;
  for (int i = 0; i < kStones; ++i) {
    const bool back = i < 4;
    const double t = back ? (i + 0.5) / 4.0 : (i - 4 + 0.5) / 5.0;
    const double r = w * (back ? 0.12 : 0.1) * (0.85 + 0.3 * Random(seed, i, 1));
    const double x = w * (0.12 + 0.76 * t) + (Random(seed, i, 2) - 0.5) * w * 0.05;
    const double y = ground - r * (back ? 1.9 : 0.9);
    const Shape stone = Ellipse(x, y, r * 1.15, r * 0.9);
    c.Fill(Grow(stone, 1.2), Shade(kStone, 0.45));
    c.Fill(stone, Rounded(Shade(kStone, back ? 0.9 : 1.0), x, y, r * 1.15, r * 0.9));
    c.Fill(Intersect(stone, Ellipse(x - r * 0.1, y - r * 0.75, r * 0.95, r * 0.45)), kSnow);
  }
  return true;
}

// ---- The ground

// Snow lying over the whole plane: white with soft blue-grey drifts and a fine glitter.
bool PaintSnowfield(Canvas& c, Size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour colour = keys.ColourOf("colour", "f2f6fb");
  c.Fill(Everywhere(), [=](double x, double y) {
    const double drifts = Fbm(x / 220, y / 160, seed, 3);
    const double mid = Fbm(x / 40, y / 40, seed + 1, 3);
    const double fine = Noise(x / 2.5, y / 2.5, seed + 2);
    const Colour g = Mix(colour, kSnowShade, 0.55 * SmoothStep(0.35, 0.75, drifts));
    return Shade(g, 0.97 + 0.04 * mid + (fine > 0.93 ? 0.05 : 0.0));
  });
  return true;
}

}  // namespace

const std::vector<Painter>& WinterPainters() {
  static const std::vector<Painter> painters = {
      {"yeti", PaintYeti},
      {"snowman", PaintSnowman},
      {"cavestones", PaintCaveStones},
      {"snowfield", PaintSnowfield},
  };
  return painters;
}

}  // namespace paint
