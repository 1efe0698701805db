// The worker: one small figure in a blue tunic, drawn facing eight ways (the game draws five and
// mirrors three) in each of its poses, the frames of a pose making one loop over the phase. The
// game's sounds and footprints fall on fixed frames of a twelve-frame loop, and the poses keep time
// with them: the feet come down on frames 1 and 7 of a walk, the hammer lands on frame 4, the axe
// on frame 5, the pick on frame 6, the hands reach into a bush on frames 4 and 9.
//
// Beside the figure, its footprints on snow: one sole of either foot, in each drawn direction.
//
// The figure is built from a pose: how far the legs swing, how the body bobs, leans and jumps,
// the angle of each arm (0 hanging down, pi/2 reaching forward, pi straight up) and how far it
// spreads sideways, and what the hands hold. Forward is the facing seen on the screen: to the side
// for east, a little down for south (towards the viewer), a little up for north.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr Colour kTrousers{92, 72, 52, 1};
constexpr Colour kOutline{45, 32, 26, 1};
constexpr Colour kFigureShadow{0, 0, 0, 0.35};
constexpr Colour kHandle{196, 140, 80, 1};
constexpr Colour kSack{206, 170, 108, 1};

enum class Tool { kNone, kAxe, kPick, kHammer, kSword, kSack, kPole };

struct Pose {
  double swing = 0;                // the legs' swing, radians
  double bob = 0, jump = 0;        // the body raised by these (canvas units at scale 1)
  double lean = 0;                 // the body bent forward, radians
  double near = 0, far = 0;        // the arms' angles
  double nearOut = 0, farOut = 0;  // the hands moved out sideways, arm lengths
  double stance = 0;               // the feet apart, sideways (standing poses)
  double nod = 0;                  // the head moved forward
  Tool tool = Tool::kNone;
  bool bothHands = false;  // the tool held in both hands (axe, pick)
};

// The frame of a twelve-frame loop as a fraction of the loop.
constexpr double Frame(double f) { return f / 12.0; }

Pose PoseOf(const std::string& name, double phase) {
  Pose p;
  const double s = std::sin(phase);
  if (name == "run" || name == "carry") {
    // The legs at their widest, a foot coming down, on frames 1 and 7.
    const double stride = std::sin(phase + kPi / 3);
    p.swing = stride * 0.7;
    p.bob = std::fabs(stride) * 2.0;
    p.near = -p.swing * 0.9;
    p.far = p.swing * 0.9;
    if (name == "carry") {
      p.tool = Tool::kSack;
      p.near = p.far = 2.3;
      p.swing *= 0.8;
      p.bob *= 0.7;
      p.lean = 0.12;
    }
  } else if (name == "axe" || name == "pick") {
    // The axe lands on frame 5, when the game shakes the tree; the pick on frame 6.
    const double raised = Stroke(phase, Frame(name == "axe" ? 5 : 6));
    p.near = p.far = 1.05 + raised * 2.35;
    p.bothHands = true;
    p.lean = 0.18 * (1 - raised);
    p.stance = 0.25;
    p.tool = name == "axe" ? Tool::kAxe : Tool::kPick;
  } else if (name == "build") {
    const double raised = Stroke(phase, Frame(4));
    p.near = 1.2 + raised * 1.2;
    p.far = 1.15;
    p.lean = 0.25;
    p.stance = 0.3;
    p.tool = Tool::kHammer;
  } else if (name == "action") {
    // Each hand in turn reaches down into the bush, the near one on frame 4, the far one on 9.
    p.lean = 0.35;
    p.near = 0.5 + 1.0 * Stroke(phase, Frame(4));
    p.far = 0.5 + 1.0 * Stroke(phase, Frame(9));
    p.stance = 0.3;
    p.bob = -1.0 + 0.5 * std::fabs(s);
  } else if (name == "talk") {
    p.near = 1.2 + 0.45 * s;
    p.nearOut = 0.25 + 0.15 * std::sin(phase * 2);
    p.far = 0.15;
    p.nod = 0.8 * std::sin(phase * 2);
    p.bob = 0.5 * (1 + std::sin(phase * 2));
  } else if (name == "wait") {
    // Hands behind the back, the weight shifting from foot to foot.
    p.near = p.far = -0.25;
    p.nearOut = p.farOut = -0.1;
    p.stance = 0.15 + 0.05 * s;
    p.bob = 0.5 * (1 + s);
  } else if (name == "sword") {
    p.near = 2.3 + 0.6 * s;
    p.nearOut = 0.2;
    p.far = 0.3;
    p.stance = 0.3;
    p.tool = Tool::kSword;
  } else if (name == "ferry") {
    // Aboard, pushing the ferry along with a pole.
    p.near = 1.35 + 0.35 * s;
    p.far = 1.0 + 0.35 * s;
    p.lean = 0.15 + 0.1 * s;
    p.stance = 0.3;
    p.bothHands = true;
    p.tool = Tool::kPole;
  } else if (name == "happy1") {
    p.jump = 6.0 * std::max(0.0, s);
    p.near = p.far = 2.75;
    p.nearOut = p.farOut = 0.35;
    p.swing = 0.15 * s;
  } else if (name == "happy2") {
    p.near = p.far = 2.5;
    p.nearOut = 0.35 + 0.3 * s;
    p.farOut = 0.35 - 0.3 * s;
    p.bob = std::fabs(std::sin(phase * 2)) * 1.5;
  } else {  // idle: breathing
    p.bob = (s + 1.0) * 0.5;
    p.near = p.far = 0.1;
  }
  return p;
}

void Ball(Canvas& c, double cx, double cy, double rx, double ry, Colour colour) {
  c.Fill(Ellipse(cx, cy, rx, ry), Rounded(colour, cx, cy, rx, ry));
}

// A limb with its outline.
void Limb(Canvas& c, Point a, Point b, double r, Colour colour) {
  c.Fill(Capsule(a, b, r + 1.0), kOutline);
  c.Fill(Capsule(a, b, r), colour);
}

Point Unit(Point v) {
  const double len = std::hypot(v.x, v.y);
  return len > 1e-9 ? Point{v.x / len, v.y / len} : Point{1, 0};
}

// A tool in the hand at `hand`, its handle along `along` (a unit vector), its head's edge facing
// `edge`.
void DrawTool(Canvas& c, Tool tool, Point hand, Point along, Point edge, double k) {
  const auto at = [&](double u, double v) {
    return Point{hand.x + along.x * u + edge.x * v, hand.y + along.y * u + edge.y * v};
  };
  const auto solid = [&](const Shape& s, Colour col) {
    c.Fill(Grow(s, 1.0), kOutline);
    c.Fill(s, col);
  };
  if (tool == Tool::kSword) {
    solid(Polygon({at(2 * k, -1.3 * k), at(18 * k, -0.4 * k), at(20 * k, 0), at(18 * k, 0.4 * k), at(2 * k, 1.3 * k)}),
          kSteel);
    solid(Capsule(at(2 * k, -3 * k), at(2 * k, 3 * k), 0.9 * k), {212, 170, 60, 1});
    return;
  }
  if (tool == Tool::kPole) {
    solid(Capsule(at(-26 * k, 0), at(14 * k, 0), 0.9 * k), Shade(kHandle, 0.8));
    return;
  }
  const double len = tool == Tool::kHammer ? 10 * k : 14 * k;
  solid(Capsule(at(-2.5 * k, 0), at(len, 0), 1.0 * k), kHandle);
  if (tool == Tool::kAxe) {
    solid(Polygon({at(len - 3.5 * k, 0), at(len - 4.5 * k, 4.5 * k), at(len + 1.5 * k, 6 * k), at(len + 1 * k, 0)}),
          kSteel);
  } else if (tool == Tool::kPick) {
    const Shape head = Path(
        {at(len - 2.5 * k, -6 * k), at(len, -2 * k), at(len + 0.5 * k, 0), at(len, 2 * k), at(len - 2.5 * k, 6 * k)},
        1.1 * k);
    solid(head, kSteel);
  } else if (tool == Tool::kHammer) {
    const Shape head = Polygon(
        {at(len - 2 * k, -3.5 * k), at(len + 2 * k, -3.5 * k), at(len + 2 * k, 3.5 * k), at(len - 2 * k, 3.5 * k)});
    solid(head, Shade(kSteel, 0.85));
  }
}

void Worker(Canvas& c, Size size, Facing facing, const Pose& pose, Colour tunic, bool shadow) {
  const double cx = size.w / 2.0;
  const double ground = size.h - 4.0;
  const double k = size.h / 56.0;
  if (shadow) c.Fill(Ellipse(cx, ground, 11 * k, 4 * k), kFigureShadow);
  const double side = std::fabs(facing.x);
  const bool away = facing.y < -0.5;
  // Forward on the screen, and the direction of the figure's own right hand side.
  const Point forward{facing.x, facing.y * 0.35};
  const double lift = (pose.bob + pose.jump) * k;
  const double hipY = ground - 15 * k - lift;
  const double hipX = cx;
  const double legLength = 14 * k;
  // The legs, far ones first.
  for (int pass = 0; pass < 2; ++pass) {
    for (int s = -1; s <= 1; s += 2) {
      const bool far = side > 0.3 && s < 0;
      if ((pass == 0) != far && side > 0.3) continue;
      if (pass == 1 && side <= 0.3) continue;
      const double x0 = hipX + s * 3.5 * k * (1.0 - side);
      const double a = s * pose.swing;
      const double spread = s * pose.stance * legLength * (1.0 - side * 0.6);
      const double footX =
          x0 + std::sin(a) * legLength * facing.x + spread + (side > 0.3 ? s * pose.stance * 4 * k * facing.x : 0);
      const double footY = std::min(ground - 1.5 * k,
                                    hipY + std::cos(a) * legLength - (1.0 - side) * std::max(0.0, std::sin(a)) * 3 * k);
      Limb(c, {x0, hipY}, {footX, footY}, 2.4 * k, kTrousers);
    }
  }
  // The body leans forward about the hips.
  const Point lean{std::sin(pose.lean) * forward.x, std::sin(pose.lean) * forward.y};
  const double bodyLen = 8 * k;
  const Point body{hipX + lean.x * bodyLen, hipY - bodyLen * std::cos(pose.lean) + lean.y * bodyLen};
  const Point shoulders{hipX + lean.x * 13 * k, hipY - 13 * k * std::cos(pose.lean) + lean.y * 13 * k};
  const Point head{hipX + lean.x * 23 * k + pose.nod * k * forward.x,
                   hipY - 23 * k * std::cos(pose.lean) + lean.y * 23 * k};
  const double armLength = 11 * k;
  // The arms: s = -1 is the far (or left) one, s = 1 the near (or right) one.
  struct Arm {
    Point shoulder, hand;
  };
  Arm arms[2];
  for (int i = 0; i < 2; ++i) {
    const int s = i == 0 ? -1 : 1;
    const double theta = s > 0 ? pose.near : pose.far;
    const double out = s > 0 ? pose.nearOut : pose.farOut;
    const double lateral = side > 0.3 ? 0.0 : s;
    const Point shoulder{shoulders.x + s * 7 * k * (1.0 - side * 0.8), shoulders.y};
    Point hand{shoulder.x + armLength * (std::sin(theta) * forward.x + out * lateral + (side > 0.3 ? 0 : s * 0.12)),
               shoulder.y + armLength * (std::cos(theta) + std::sin(theta) * forward.y)};
    if (side > 0.3) hand.x += armLength * out * 0.3 * s;
    arms[i] = {shoulder, hand};
  }
  if (pose.bothHands) {
    // Both hands on one handle, the near one above the far one.
    const Point shared{(arms[0].hand.x + arms[1].hand.x) / 2, (arms[0].hand.y + arms[1].hand.y) / 2};
    arms[0].hand = shared;
    arms[1].hand = shared;
  }
  const Arm& toolArm = arms[1];
  // Seen from the front or the back, a tool held in both hands stands upright in them.
  const Point along = pose.bothHands && side <= 0.3
                          ? Unit({0.15, toolArm.hand.y - shoulders.y})
                          : Unit({toolArm.hand.x - toolArm.shoulder.x, toolArm.hand.y - toolArm.shoulder.y});
  // The tool's edge faces the way it swings (down and forward): across the handle.
  Point edge = Unit({along.y * (facing.x >= 0 ? -1 : 1), -along.x * (facing.x >= 0 ? -1 : 1)});
  if (side <= 0.3) edge = {1, 0};
  if (pose.tool == Tool::kSword) edge = {-along.y, along.x};
  const auto drawArm = [&](const Arm& a) {
    Limb(c, a.shoulder, a.hand, 2.0 * k, Shade(tunic, 0.85));
    Ball(c, a.hand.x, a.hand.y, 2.2 * k, 2.2 * k, kSkin);
  };
  const bool holding = pose.tool != Tool::kNone && pose.tool != Tool::kSack;
  // Where the arms and the tool go among body and head: a tool raised high in a side view, and
  // everything seen from behind, goes behind the figure; an arm raised past the head in a side
  // view passes behind the head; seen from the front, hands raised together on a tool hold it up
  // behind the head.
  const bool raisedTogether = pose.bothHands && side <= 0.3 && !away && pose.near > 2.2;
  const bool toolBehind = holding && (away || (side > 0.3 && pose.near > 2.5));
  const bool toolUnderHead = holding && raisedTogether;
  const bool nearUnderHead = (side > 0.3 && pose.near > 2.5) || raisedTogether;
  // The sack rides on the back: behind the body unless the figure turns its back.
  const Point sack{body.x - forward.x * 7 * k + (side <= 0.3 ? 5 * k : 0),
                   body.y - 6 * k - (side <= 0.3 && !away ? 7 * k : 0) - forward.y * 6 * k};
  const auto drawSack = [&]() {
    c.Fill(Ellipse(sack.x, sack.y, 7.5 * k, 8 * k), kOutline);
    Ball(c, sack.x, sack.y, 6.5 * k, 7 * k, kSack);
    c.Fill(Capsule({sack.x - 2 * k, sack.y - 6 * k}, {sack.x + 2 * k, sack.y - 6.5 * k}, 1.0 * k), Shade(kSack, 0.6));
  };
  if (toolBehind) DrawTool(c, pose.tool, toolArm.hand, along, edge, k);
  if (pose.tool == Tool::kSack && !away) drawSack();
  if (side > 0.3 || away) drawArm(arms[0]);
  c.Fill(Ellipse(body.x, body.y, 9 * k, 11 * k), kOutline);
  Ball(c, body.x, body.y, 8 * k, 10 * k, tunic);
  c.Fill(Capsule({body.x - 7 * k, body.y + 4 * k}, {body.x + 7 * k, body.y + 4 * k}, 1.2 * k), kTrousers);
  if (pose.tool == Tool::kSack && away) drawSack();
  if (toolUnderHead) DrawTool(c, pose.tool, toolArm.hand, along, edge, k);
  if (side <= 0.3 && !away) drawArm(arms[0]);
  if (nearUnderHead) drawArm(arms[1]);
  c.Fill(Ellipse(head.x, head.y, 7.5 * k, 7.5 * k), kOutline);
  Ball(c, head.x, head.y, 6.5 * k, 6.5 * k, away ? kHair : kSkin);
  if (!away) {
    // Hair on top, the face turned by the facing.
    Ball(c, head.x - facing.x * 1.5 * k, head.y - 4 * k, 6 * k, 3 * k, kHair);
    const double eyeX = head.x + facing.x * 3.5 * k;
    if (side > 0.8) {
      c.Fill(Ellipse(eyeX, head.y, 1.0 * k, 1.2 * k), kOutline);
    } else {
      c.Fill(Ellipse(eyeX - 2.2 * k, head.y, 0.9 * k, 1.1 * k), kOutline);
      c.Fill(Ellipse(eyeX + 2.2 * k, head.y, 0.9 * k, 1.1 * k), kOutline);
    }
  }
  if (!nearUnderHead) drawArm(arms[1]);
  if (holding && !toolBehind && !toolUnderHead) DrawTool(c, pose.tool, toolArm.hand, along, edge, k);
}

bool PaintWorker(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const std::string pose = keys.Choice(
      "pose", {"idle", "run", "carry", "build", "action", "axe", "pick", "talk", "wait", "sword", "happy1", "happy2",
               "ferry"});
  const Colour tunic = keys.ColourOf("colour", "3c78c8");
  const bool shadow = keys.Flag("ground_shadow", true);
  Worker(c, size, FacingOf(keys), PoseOf(pose, phase), tunic, shadow);
  return true;
}

// The worker's load as it travels on the ferry: a full sack standing on the deck at the worker's
// right foot, in a worker's frame (its ground 4 above the bottom), so that it is drawn at the
// worker's own place.
bool PaintSack(Canvas& c, Size size, Keys&, double, std::string*) {
  const double k = size.h / 56.0;
  const double cx = size.w / 2.0 + 9 * k;
  const double ground = size.h - 4.0;
  const double cy = ground - 8 * k;
  c.Fill(Ellipse(cx, ground - 0.5 * k, 8 * k, 2.5 * k), kFigureShadow);
  c.Fill(Ellipse(cx, cy, 8 * k, 8.5 * k), kOutline);
  Ball(c, cx, cy, 7 * k, 7.5 * k, kSack);
  // The neck tied with a cord.
  c.Fill(Polygon({{cx - 3 * k, cy - 6.5 * k}, {cx + 3 * k, cy - 6.5 * k}, {cx + 4 * k, cy - 11 * k}, {cx - 4 * k, cy - 11 * k}}),
         Shade(kSack, 0.8));
  c.Fill(Capsule({cx - 3.5 * k, cy - 7 * k}, {cx + 3.5 * k, cy - 7 * k}, 1.0 * k), Shade(kSack, 0.5));
  return true;
}

// A footprint on snow, in a worker's frame: the sole of one foot ("right" or "left") beside the
// worker's foot point, the toes in the direction it faces, the ground seen at a slant.
bool PaintFootprint(Canvas& c, Size size, Keys& keys, double, std::string*) {
  static const std::map<std::string, Facing> facings = {
      {"n", {0, -1}}, {"ne", {0.7, -0.7}}, {"e", {1, 0}}, {"se", {0.7, 0.7}}, {"s", {0, 1}}};
  const Facing facing = facings.at(keys.Choice("facing", {"s", "n", "ne", "e", "se"}));
  const double side = keys.Choice("foot", {"right", "left"}) == "right" ? 1.0 : -1.0;
  const double k = size.h / 56.0;
  const Point along = Unit({facing.x, facing.y * 0.6});
  const Point right{-along.y, along.x};  // the figure's right hand side on the ground
  const Point centre{size.w / 2.0 + right.x * side * 2.6 * k, size.h - 4.0 + right.y * side * 2.6 * k};
  const auto at = [&](double u) { return Point{centre.x + along.x * u, centre.y + along.y * u}; };
  const Colour print{120, 138, 168, 0.75};
  c.Fill(Capsule(at(-2.4 * k), at(0.4 * k), 1.2 * k), print);                 // the heel and the arch
  c.Fill(Ellipse(at(2.0 * k).x, at(2.0 * k).y, 1.7 * k, 1.5 * k), print);  // the ball and the toes
  return true;
}

}  // namespace

double Stroke(double phase, double hit) {
  const double u = std::fmod(phase / (2 * kPi) - hit + 2.0, 1.0);
  if (u < 0.7) return std::sin(u / 0.7 * kPi / 2);
  return std::cos((u - 0.7) / 0.3 * kPi / 2);
}

Paint Rounded(Colour c, double cx, double cy, double rx, double ry) {
  return [=](double x, double y) {
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return Shade(c, 1.15 - 0.3 * (ny + 1.0) / 2.0 - 0.1 * nx);
  };
}

Facing FacingOf(Keys& keys) {
  static const std::map<std::string, Facing> facings = {{"n", {0, -1}},     {"ne", {0.7, -0.7}}, {"e", {1, 0}},
                                                        {"se", {0.7, 0.7}}, {"s", {0, 1}},       {"sw", {-0.7, 0.7}},
                                                        {"w", {-1, 0}},     {"nw", {-0.7, -0.7}}};
  return facings.at(keys.Choice("facing", {"s", "n", "ne", "e", "se", "sw", "w", "nw"}));
}

void PaintWorkerShadow(Canvas& c, double w, double h) {
  c.Fill(Ellipse(w / 2.0, h - 4.0, 11 * h / 56.0, 4 * h / 56.0), kFigureShadow);
}

const std::vector<Painter>& WorkerPainters() {
  static const std::vector<Painter> painters = {
      {"worker", PaintWorker},
      {"sack", PaintSack},
      {"footprint", PaintFootprint},
  };
  return painters;
}

}  // namespace paint
