// Loki's scenes and the speaking hermit: Loki as a halfling in a brown cloak and as himself, tall in
// a green cloak under a horned gold helmet (idle, laughing, teleporting in a green swirl, holding
// the stolen staff), the broken chest the stone leaves, the staff lying on the ground, and Mad, a
// wild-haired hermit leaning on his stick. Each figure stands on the bottom middle of its
// rectangle; facing=nw shows its back, sw its face.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kCloakBrown{120, 84, 48, 1};
constexpr Colour kCloakGreen{46, 128, 70, 1};
constexpr Colour kMagic{110, 240, 130, 1};
constexpr Colour kHermitRobe{128, 112, 150, 1};
constexpr Colour kGem{120, 200, 255, 1};

double LineOf(Size size) { return std::max(1.0, std::min(size.w, size.h) * 0.035); }

// The staff, from its foot to its head (a blue gem in a fork).
void Staff(Canvas& c, Point foot, Point head, double line) {
  c.Fill(Path({foot, head}, line * 1.6), kInk);
  c.Fill(Path({foot, head}, line * 0.9), kBark);
  const double r = line * 2.6;
  c.Soft(Circle(head.x, head.y, r * 2.2), r, WithAlpha(kGem, 0.45));
  c.Fill(Circle(head.x, head.y, r + line * 0.6), kInk);
  c.Fill(Circle(head.x, head.y, r), Radial({head.x - r * 0.3, head.y - r * 0.3}, r * 1.3, kWhite, kGem));
}

// A cloaked figure `tall` of the rectangle's height (its bob in pixels), its cloak colour, facing
// its back or front; a helmet with horns for Loki himself, a hood of hair for the halfling.
void Figure(Canvas& c, Size s, double tall, double bob, Colour cloak, bool back, bool helmet, bool laughing, double line) {
  const double cx = s.w / 2, foot = s.h * 0.96, top = foot - s.h * tall + bob;
  const double headR = s.h * tall * 0.13, headY = top + headR;
  c.Fill(Ellipse(cx, foot, s.w * 0.3, s.h * 0.035), kShadow);
  const Shape body = Polygon({{cx - headR * 0.7, headY + headR * 0.8}, {cx + headR * 0.7, headY + headR * 0.8},
                              {cx + s.w * 0.26, foot - line}, {cx - s.w * 0.26, foot - line}});
  c.Fill(Grow(body, line), kInk);
  c.Fill(body, Vertical(headY, foot, Shade(cloak, 1.25), Shade(cloak, 0.7)));
  for (const double side : {-1.0, 1.0}) {  // the arms
    const Point shoulder{cx + side * headR * 0.8, headY + headR * 1.3};
    const Point hand{cx + side * s.w * 0.2, headY + headR * (laughing ? 0.9 : 2.6)};
    c.Fill(Capsule(shoulder, hand, line * 1.9), kInk);
    c.Fill(Capsule(shoulder, hand, line * 1.1), Shade(cloak, 0.9));
    c.Fill(Circle(hand.x, hand.y, line * 1.3), kSkin);
  }
  c.Fill(Circle(cx, headY, headR + line), kInk);
  c.Fill(Circle(cx, headY, headR), back ? kHair : kSkin);
  if (!back) {
    for (const double side : {-1.0, 1.0}) c.Fill(Circle(cx + side * headR * 0.38, headY - headR * 0.1, line * 0.7), kInk);
    if (laughing) {
      c.Fill(Ellipse(cx, headY + headR * 0.45, headR * 0.35, headR * 0.25), kInk);
    } else {
      c.Fill(Path({{cx - headR * 0.3, headY + headR * 0.42}, {cx, headY + headR * 0.5}, {cx + headR * 0.3, headY + headR * 0.35}},
                  line * 0.4),
             kInk);
    }
  }
  if (helmet) {
    const Shape cap = Intersect(Circle(cx, headY, headR * 1.08), Rect({cx - headR * 1.2, headY - headR * 1.2, headR * 2.4, headR * 1.0}));
    c.Fill(Grow(cap, line * 0.6), kInk);
    c.Fill(cap, kGold);
    for (const double side : {-1.0, 1.0}) {
      const Shape horn = Band({{cx + side * headR * 0.7, headY - headR * 0.5}, {cx + side * headR * 1.5, headY - headR * 1.3},
                               {cx + side * headR * 1.2, headY - headR * 2.3}},
                              line * 2.2, line * 0.3);
      c.Fill(Grow(horn, line * 0.5), kInk);
      c.Fill(horn, kGold);
    }
  } else {
    for (int i = 0; i < 5; ++i) {  // the halfling's curls
      const double a = kPi * (1.1 + 0.2 * i);
      c.Fill(Circle(cx + std::cos(a) * headR * 0.9, headY + std::sin(a) * headR * 0.9, headR * 0.32), kHair);
    }
  }
}

// pose=idle|laugh|teleport|staff|staff_teleport, form=halfling|god, facing=nw|sw.
bool PaintLoki(Canvas& c, Size s, Keys& keys, double phase, std::string*) {
  const std::string pose = keys.Choice("pose", {"idle", "laugh", "teleport", "staff", "staff_teleport"});
  const bool god = keys.Choice("form", {"halfling", "god"}) == "god";
  const bool back = keys.Choice("facing", {"sw", "nw"}) == "nw";
  const double line = LineOf(s), tall = god ? 0.9 : 0.6;
  const bool laughing = pose == "laugh";
  const bool staff = pose == "staff" || pose == "staff_teleport";
  const bool teleporting = pose == "teleport" || pose == "staff_teleport";
  const double bob = laughing ? std::fabs(std::sin(phase * 2)) * -s.h * 0.04 : std::sin(phase) * s.h * 0.01;
  // A teleport: the figure whole until a third of the way, then the swirl swallows it.
  const double gone = teleporting ? std::clamp((phase / (2 * kPi) - 0.3) / 0.6, 0.0, 1.0) : 0.0;
  if (teleporting) {
    const double r = s.w * (0.15 + 0.3 * std::min(1.0, phase / kPi)), cy = s.h * (1 - tall / 2);
    c.Soft(Ellipse(s.w / 2, cy, r, r * 1.6), r * 0.4, WithAlpha(kMagic, 0.55 * (1 - gone * 0.6)));
    for (int i = 0; i < 6; ++i) {
      const double a = phase * 3 + i * kPi / 3, d = r * (1 - gone * 0.7);
      c.Fill(Circle(s.w / 2 + std::cos(a) * d, cy + std::sin(a) * d * 1.4, line * 1.4), WithAlpha(kWhite, 0.8));
    }
  }
  if (gone >= 1.0) return true;
  const double shrink = 1 - gone * 0.8;
  Figure(c, s, tall * shrink, bob + s.h * tall * (1 - shrink) * 0.5, god ? kCloakGreen : kCloakBrown, back, god, laughing,
         line);
  if (staff) {
    const double cx = s.w / 2 + s.w * 0.2;
    Staff(c, {cx, s.h * 0.94}, {cx + s.w * 0.04, s.h * (0.96 - tall * shrink * 1.02)}, line);
  }
  return true;
}

// The chest the stone crushed: split planks, the lid torn off beside it, the lock hanging.
bool PaintBrokenChest(Canvas& c, Size s, Keys&, double, std::string*) {
  const double line = LineOf(s);
  c.Fill(Ellipse(s.w / 2, s.h * 0.9, s.w * 0.46, s.h * 0.1), kShadow);
  const Shape box = Polygon({{s.w * 0.1, s.h * 0.45}, {s.w * 0.42, s.h * 0.52}, {s.w * 0.5, s.h * 0.38}, {s.w * 0.6, s.h * 0.55},
                             {s.w * 0.9, s.h * 0.48}, {s.w * 0.88, s.h * 0.88}, {s.w * 0.12, s.h * 0.9}});
  c.Fill(Grow(box, line), kInk);
  c.Fill(box, Vertical(s.h * 0.4, s.h * 0.9, kWood, kWoodDark));
  for (const double f : {0.35, 0.65}) c.Fill(Path({{s.w * f, s.h * 0.55}, {s.w * (f + 0.03), s.h * 0.88}}, line * 0.6), kInk);
  c.Fill(Path({{s.w * 0.12, s.h * 0.7}, {s.w * 0.88, s.h * 0.68}}, line * 0.9), Shade(kStone, 0.6));
  const Shape lid = Rect({s.w * 0.02, s.h * 0.1, s.w * 0.42, s.h * 0.16}, line * 2);
  c.Fill(Grow(lid, line), kInk);
  c.Fill(lid, kWoodLight);
  c.Fill(Rect({s.w * 0.5, s.h * 0.62, s.w * 0.08, s.h * 0.12}, line), kGold);
  return true;
}

// The staff lying aslant on the ground.
bool PaintStaff(Canvas& c, Size s, Keys&, double, std::string*) {
  const double line = LineOf(s);
  c.Fill(Ellipse(s.w / 2, s.h * 0.85, s.w * 0.42, s.h * 0.1), kShadow);
  Staff(c, {s.w * 0.1, s.h * 0.8}, {s.w * 0.86, s.h * 0.45}, line);
  return true;
}

// Mad the hermit: a grey-violet robe, a white mane and beard, leaning on a crooked stick.
bool PaintMad(Canvas& c, Size s, Keys&, double phase, std::string*) {
  const double line = LineOf(s), sway = std::sin(phase) * s.w * 0.02;
  Figure(c, s, 0.82, 0, kHermitRobe, false, false, false, line);
  const double cx = s.w / 2 + sway, headY = s.h * 0.96 - s.h * 0.82 + s.h * 0.82 * 0.13;
  const double headR = s.h * 0.82 * 0.13;
  for (int i = 0; i < 7; ++i) {  // the mane
    const double a = kPi * (1.0 + i / 6.0);
    c.Fill(Circle(cx + std::cos(a) * headR * 1.05, headY + std::sin(a) * headR * 1.05, headR * 0.4), kWhite);
  }
  c.Fill(Polygon({{cx - headR * 0.6, headY + headR * 0.5}, {cx + headR * 0.6, headY + headR * 0.5}, {cx, headY + headR * 2.2}}),
         WithAlpha(kWhite, 0.95));
  c.Fill(Path({{s.w * 0.82, s.h * 0.95}, {s.w * 0.78, s.h * 0.5}, {s.w * 0.84, s.h * 0.3}}, line * 1.2), kBark);
  return true;
}

}  // namespace

const std::vector<Painter>& LokiPainters() {
  static const std::vector<Painter> painters = {
      {"loki", PaintLoki}, {"brokenchest", PaintBrokenChest}, {"staff", PaintStaff}, {"mad", PaintMad}};
  return painters;
}

}  // namespace paint
