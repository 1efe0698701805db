// The druid: a bearded figure in a long brown hooded robe with a staff, drawn facing eight ways (the game
// draws five, n, nw, e, sw and s, and mirrors three) in each of its poses, the frames of a pose
// making one loop over the phase. The game's sounds and footprints fall on fixed frames of a
// twelve-frame loop and the poses keep time with them: the feet come down on frames 2, 5, 8 and 11
// of a run, the staff thrusts up with the spell on frame 1 of a cast, the hands reach into the
// earth on frames 1 and 5 of a dig. Beside the figure, the spell's glow about the staff's head
// ("magic"), drawn over the cast pose in the same frame.
//
// The druid is painted into a rectangle 56 units wide (the figure's scale follows its width),
// standing on a line 4 units above the bottom in the middle, like the worker.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kBeard{236, 232, 222, 1};
constexpr Colour kOutline{40, 34, 24, 1};
constexpr Colour kFigureShadow{0, 0, 0, 0.35};
constexpr Colour kStaff{128, 86, 48, 1};
constexpr Colour kGem{120, 240, 120, 1};
constexpr Colour kBoots{70, 52, 36, 1};
constexpr Colour kEarth{120, 88, 56, 1};

struct Pose {
  double stride = 0;  // the feet apart along the way, -1 .. 1
  double bob = 0;     // the body raised (units)
  double lean = 0;    // bent forward, radians
  double staff = 0;   // the staff hand's angle: 0 hanging down, pi/2 forward, pi up
  double free = 0;    // the other hand's angle
  double freeOut = 0;  // the other hand moved out sideways, arm lengths
  double glow = 0;    // the staff's gem alight, 0 .. 1
  bool mound = false;  // a heap of earth before the feet
};

constexpr double Frame(double f) { return f / 12.0; }

Pose PoseOf(const std::string& name, double phase) {
  Pose p;
  const double s = std::sin(phase);
  if (name == "run") {
    // Two strides a loop: a foot down at its widest on frames 2 and 8, the other on 5 and 11.
    p.stride = std::cos(2 * phase - 2 * kPi / 3);
    p.bob = std::fabs(std::sin(2 * phase - 2 * kPi / 3)) * 1.5;
    p.lean = 0.12;
    p.staff = 1.0 + 0.25 * p.stride;
    p.free = 0.3 - 0.35 * p.stride;
  } else if (name == "cast") {
    // The staff thrust up with the spell on frame 1, the free hand spread towards the target.
    const double raised = 1.0 - Stroke(phase, Frame(1));
    p.staff = 1.6 + raised * 1.2;
    p.free = 1.4 + raised * 0.4;
    p.freeOut = 0.3;
    p.glow = 0.35 + 0.65 * raised;
    p.bob = raised * 1.5;
  } else if (name == "dig") {
    // Stooped over a mound, the staff laid aside in the near hand; the free hand reaches into the
    // earth on frame 1 and again on frame 5.
    const double reach = 1.0 - std::min(Stroke(phase, Frame(1)), Stroke(phase, Frame(5)));
    p.lean = 0.55;
    p.staff = 0.4;
    p.free = 0.15 + 0.5 * reach;
    p.freeOut = 0.25;
    p.bob = -2.0 - 2.0 * reach;
    p.mound = true;
  } else {  // stand: breathing, the staff upright beside it
    p.bob = (s + 1.0) * 0.5;
    p.staff = 0.35;
    p.free = 0.1;
    p.glow = 0.2 + 0.1 * s;
  }
  return p;
}

void Outlined(Canvas& c, const Shape& s, const Paint& paint) {
  c.Fill(Grow(s, 1.0), kOutline);
  c.Fill(s, paint);
}

// Where the figure's parts stand in one pose and facing.
struct Figure {
  double k = 1;
  double ground = 0, cx = 0;
  Point forward;
  Point hips, shoulders, head;
  Point staffHand, freeHand, freeShoulder, staffShoulder;
  Point staffTop, staffFoot;
};

Figure Lay(Size size, Facing facing, const Pose& pose) {
  Figure f;
  f.k = size.w / 56.0;
  const double k = f.k;
  f.ground = size.h - 4.0;
  f.cx = size.w / 2.0;
  f.forward = {facing.x, facing.y * 0.35};
  const double side = std::fabs(facing.x);
  const double lift = pose.bob * k;
  f.hips = {f.cx, f.ground - 16 * k - lift};
  const Point lean{std::sin(pose.lean) * f.forward.x, std::sin(pose.lean) * f.forward.y};
  const double up = std::cos(pose.lean);
  f.shoulders = {f.hips.x + lean.x * 14 * k, f.hips.y - 14 * k * up + lean.y * 14 * k};
  f.head = {f.hips.x + lean.x * 24 * k, f.hips.y - 24 * k * up + lean.y * 24 * k};
  // The staff in the right hand as seen: the near side in a side view, the viewer's right from
  // the front, its left from behind.
  const double staffSide = side > 0.3 ? 0.0 : (facing.y >= 0 ? 1.0 : -1.0);
  const double armLength = 11 * k;
  f.staffShoulder = {f.shoulders.x + staffSide * 7 * k + facing.x * 2 * k, f.shoulders.y};
  f.freeShoulder = {f.shoulders.x - staffSide * 7 * k - facing.x * 2 * k, f.shoulders.y};
  const auto hand = [&](Point shoulder, double theta, double out, double lateral) {
    return Point{shoulder.x + armLength * (std::sin(theta) * f.forward.x + out * lateral + lateral * 0.12),
                 shoulder.y + armLength * (std::cos(theta) + std::sin(theta) * f.forward.y)};
  };
  f.staffHand = hand(f.staffShoulder, pose.staff, 0.15, side > 0.3 ? 0.0 : staffSide);
  f.freeHand = hand(f.freeShoulder, pose.free, pose.freeOut, side > 0.3 ? 0.0 : -staffSide);
  // The staff stands nearly upright through the hand, leaning the way the arm reaches.
  const double tilt = std::clamp(std::sin(pose.staff) * 0.35 * (side > 0.3 ? 1.0 : 0.3), -0.5, 0.5);
  const Point along{std::sin(tilt) * (facing.x >= 0 ? 1.0 : -1.0), -std::cos(tilt)};
  f.staffTop = {f.staffHand.x + along.x * 22 * k, f.staffHand.y + along.y * 22 * k};
  f.staffFoot = {f.staffHand.x - along.x * 24 * k, std::min(f.ground, f.staffHand.y - along.y * 24 * k)};
  return f;
}

void DrawStaff(Canvas& c, const Figure& f, const Pose& pose) {
  const double k = f.k;
  Outlined(c, Capsule(f.staffFoot, f.staffTop, 1.1 * k), Solid(kStaff));
  // A knot of wood about the gem.
  Outlined(c, Circle(f.staffTop.x, f.staffTop.y, 2.6 * k), Solid(Shade(kStaff, 0.85)));
  c.Fill(Circle(f.staffTop.x, f.staffTop.y - 0.5 * k, 1.7 * k), Solid(Mix(Shade(kGem, 0.6), kGem, pose.glow)));
}

void DrawArm(Canvas& c, const Figure& f, Point shoulder, Point hand, Colour robe) {
  const double k = f.k;
  c.Fill(Capsule(shoulder, hand, 3.2 * k), kOutline);
  c.Fill(Capsule(shoulder, hand, 2.3 * k), Shade(robe, 0.85));
  c.Fill(Circle(hand.x, hand.y, 2.1 * k), Rounded(kSkin, hand.x, hand.y, 2.1 * k, 2.1 * k));
}

void Druid(Canvas& c, Size size, Facing facing, const Pose& pose, Colour robe, bool shadow) {
  const Figure f = Lay(size, facing, pose);
  const double k = f.k;
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  if (shadow) c.Fill(Ellipse(f.cx, f.ground, 12 * k, 4 * k), kFigureShadow);
  // The earth dug up, before the feet: in front of the figure unless it faces away.
  const Point mound{f.cx + f.forward.x * 12 * k + (side > 0.3 ? 0.0 : 7 * k), f.ground - 1.0 * k + f.forward.y * 8 * k};
  const auto drawMound = [&] {
    Outlined(c, Ellipse(mound.x, mound.y, 6 * k, 3 * k), Rounded(kEarth, mound.x, mound.y, 6 * k, 3 * k));
  };
  if (pose.mound && facing.y <= 0.5) drawMound();
  // The boots under the hem, one ahead of the other by the stride.
  for (int s = -1; s <= 1; s += 2) {
    const double ahead = s * pose.stride * 5 * k;
    const double x = f.cx + s * 3 * k * (1.0 - side) + ahead * facing.x;
    const double y = f.ground - 1.5 * k + ahead * facing.y * 0.3 - std::max(0.0, s * pose.stride) * 1.5 * k;
    Outlined(c, Ellipse(x + facing.x * 1.5 * k, y, 3.2 * k, 1.8 * k), Solid(kBoots));
  }
  const bool staffBehind = away;
  const bool freeBehind = side > 0.3 || away;
  if (staffBehind) DrawStaff(c, f, pose);
  if (staffBehind) DrawArm(c, f, f.staffShoulder, f.staffHand, robe);
  if (freeBehind) DrawArm(c, f, f.freeShoulder, f.freeHand, robe);
  // The robe: from the shoulders down to the hem, flaring, its hem swinging with the stride.
  const double hemY = f.ground - 2.5 * k;
  const double sway = pose.stride * 2 * k * facing.x;
  const Shape robeShape = Polygon({{f.shoulders.x - 7 * k, f.shoulders.y - 1 * k},
                                   {f.shoulders.x + 7 * k, f.shoulders.y - 1 * k},
                                   {f.cx + 11 * k + sway, hemY},
                                   {f.cx - 11 * k + sway, hemY}});
  const double midY = (f.shoulders.y + hemY) / 2;
  Outlined(c, Union(robeShape, Circle(f.shoulders.x, f.shoulders.y, 7 * k)),
           Rounded(robe, f.cx, midY, 12 * k, (hemY - f.shoulders.y) / 2));
  // A rope belt and the robe's fold down the middle.
  const double beltY = f.hips.y - 2 * k;
  c.Fill(Capsule({f.cx - 8 * k, beltY}, {f.cx + 8 * k, beltY}, 0.9 * k), kSand);
  if (!away) c.Fill(Capsule({f.cx + facing.x * 3 * k, beltY + 3 * k}, {f.cx + facing.x * 4 * k + sway, hemY - 2 * k}, 0.5 * k), Shade(robe, 0.7));
  // The head in its hood; from the front and the side a face with a long white beard.
  Outlined(c, Circle(f.head.x, f.head.y, 7.5 * k), Rounded(robe, f.head.x, f.head.y, 7.5 * k, 7.5 * k));
  if (!away) {
    const Point face{f.head.x + facing.x * 2.5 * k, f.head.y + 1 * k};
    c.Fill(Ellipse(face.x, face.y, 4.5 * k * (1.0 - side * 0.25), 4.5 * k), Rounded(kSkin, face.x, face.y, 4.5 * k, 4.5 * k));
    c.Fill(Polygon({{face.x - 4 * k, face.y + 1 * k}, {face.x + 4 * k, face.y + 1 * k},
                    {face.x + facing.x * 2 * k, face.y + 11 * k}}),
           kBeard);
    const double eyeX = face.x + facing.x * 1.5 * k;
    if (side > 0.8) {
      c.Fill(Ellipse(eyeX, face.y - 1 * k, 0.8 * k, 1.0 * k), kOutline);
    } else {
      c.Fill(Ellipse(eyeX - 1.8 * k, face.y - 1 * k, 0.8 * k, 1.0 * k), kOutline);
      c.Fill(Ellipse(eyeX + 1.8 * k, face.y - 1 * k, 0.8 * k, 1.0 * k), kOutline);
    }
  }
  if (pose.mound && facing.y > 0.5) drawMound();
  if (!freeBehind) DrawArm(c, f, f.freeShoulder, f.freeHand, robe);
  if (!staffBehind) DrawStaff(c, f, pose);
  if (!staffBehind) DrawArm(c, f, f.staffShoulder, f.staffHand, robe);
}

// The spell about the staff's head in the cast pose of that frame: a green glow growing with the
// thrust, and a few sparks turning about it.
void Magic(Canvas& c, Size size, Facing facing, const Pose& pose, Colour colour, double phase) {
  const Figure f = Lay(size, facing, pose);
  const double k = f.k;
  const double r = (5 + 7 * pose.glow) * k;
  c.Fill(Circle(f.staffTop.x, f.staffTop.y, r), [=](double x, double y) {
    const double d = std::min(1.0, std::hypot(x - f.staffTop.x, y - f.staffTop.y) / r);
    return WithAlpha(Shade(colour, 1.25 - 0.35 * d), (1.0 - d) * (0.45 + 0.5 * pose.glow));
  });
  for (int i = 0; i < 4; ++i) {
    const double a = phase + i * kPi / 2;
    const double d = r * (0.8 + 0.2 * std::sin(phase * 2 + i));
    c.Fill(Circle(f.staffTop.x + std::cos(a) * d, f.staffTop.y + std::sin(a) * d * 0.7, 1.0 * k),
           WithAlpha(Shade(colour, 1.4), 0.9));
  }
}

bool PaintDruid(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Facing facing = FacingOf(keys);
  const std::string pose = keys.Choice("pose", {"stand", "run", "cast", "dig"});
  const std::string part = keys.Choice("part", {"figure", "magic"});
  if (part == "magic") {
    Magic(c, size, facing, PoseOf(pose, phase), keys.ColourOf("colour", "60ff70"), phase);
  } else {
    Druid(c, size, facing, PoseOf(pose, phase), keys.ColourOf("colour", "76603e"), keys.Flag("ground_shadow", true));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& DruidPainters() {
  static const std::vector<Painter> painters = {
      {"druid", PaintDruid},
  };
  return painters;
}

}  // namespace paint
