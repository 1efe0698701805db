// The small animals of the levels' scenery and the still pieces they live among. Each animal is a
// body, a head and legs (the butterfly two wings), drawn facing a way, each pose a loop over the
// phase: standing and breathing ("idle"), walking or hopping ("walk"), eating with the head down
// ("eat"), looking about ("look"), a short burst ("action": the elk shakes its head, the goose
// flaps, the stoat jumps up). The eagle's nest is a heap of sticks with the bird sitting in it
// ("nest" alone, "snow" lying on it, or the bird in a pose). The stones and grass tufts stand on
// the rectangle's bottom middle, with the shadow they cast as a part of its own.
//
// The figure's scale follows the rectangle's width; an animal stands on a line 3 units above the
// bottom in the middle.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// Turns a painter's name and a set of keys into a drawing for one moment of a loop. The table at
// the end maps each name to a function that reads its keys and fills shapes on the canvas. For an
// animal, the kind picks a row of proportions and colours, the pose name and phase become a few
// offsets, and one routine combines both with the facing. The nest, stone and grass skip those
// steps and scatter their parts from a seed. Depth comes purely from the order of the fills, so
// moving a fill changes what covers what.
constexpr Colour kLine{52, 40, 32, 1};
constexpr Colour kGround{0, 0, 0, 0.28};

// Sizes are multiplied by width / 40 when drawn, so a length of 11 on a canvas 80 wide gives a
// half-length of 22.
struct Kind {
  Colour body, belly;
  double length, tall, legs;  // body half-length, body half-height, leg length (units of 40)
  int legCount;               // 4, 2 or 0
  bool ears, antlers, wings, tail;
};

// Built on the first call and shared afterwards. The rows fill Kind by position, so a new field in
// the middle of the struct shifts the values after it. The names must match the choices listed in
// PaintCritter.
const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> kinds = {
      {"elk", {{120, 82, 50, 1}, {170, 130, 90, 1}, 11, 6, 10, 4, false, true, false, false}},
      {"goose", {{236, 236, 228, 1}, {200, 200, 196, 1}, 8, 6, 5, 2, false, false, true, false}},
      {"hedgehog", {{96, 74, 56, 1}, {190, 160, 120, 1}, 9, 6, 2, 4, false, false, false, false}},
      {"stoat", {{170, 110, 60, 1}, {244, 232, 210, 1}, 11, 3.5, 3, 4, false, false, false, true}},
      {"rabbit", {{150, 130, 110, 1}, {230, 220, 206, 1}, 8, 6, 3, 4, true, false, false, true}},
      {"frog", {{84, 160, 70, 1}, {200, 220, 120, 1}, 7, 4.5, 3, 4, false, false, false, false}},
      {"lizard", {{110, 150, 60, 1}, {200, 190, 110, 1}, 10, 2.5, 2, 4, false, false, false, true}},
      {"eagle", {{96, 70, 44, 1}, {240, 236, 224, 1}, 8, 7, 3, 2, false, false, true, false}},
      {"butterfly", {{240, 170, 40, 1}, {60, 40, 30, 1}, 3, 1.5, 0, 0, false, false, true, false}},
  };
  return kinds;
}

struct Pose {
  double bob = 0, stride = 0, headDown = 0, headTurn = 0, flap = 0, jump = 0;
};

// Fields a pose does not set stay at 0, and a name matching no branch gets the breathing motion.
Pose PoseOf(const std::string& name, double phase) {
  Pose p;
  if (name == "walk") {
    p.stride = std::sin(phase);
    p.bob = std::fabs(std::cos(phase)) * 1.5;
  } else if (name == "eat") {
    // Swings between 0.2 and 1.0 twice while phase goes through 2 pi, so the head dips but never
    // comes fully up.
    p.headDown = 0.6 + 0.4 * std::sin(phase * 2);
  } else if (name == "look") {
    p.headTurn = std::sin(phase);
  } else if (name == "action") {
    p.flap = std::fabs(std::sin(phase * 2));
    p.headTurn = std::sin(phase * 3) * 0.5;
  } else if (name == "jump") {
    // Half the phase gives one arc: 0 at phase 0, 8 units up at pi, and back to 0 at 2 pi.
    p.jump = std::sin(phase / 2) * 8;
    p.stride = std::sin(phase);
  } else {
    p.bob = (std::sin(phase) + 1.0) * 0.4;
    p.flap = 0.2 + 0.2 * std::sin(phase);
  }
  return p;
}

// Paints back to front: shadow, one side's legs, tail, body, wings, the other side's legs, ears or
// antlers, head, face. Y grows downwards, so subtracting raises a part.
void Critter(Canvas& c, Size size, const Kind& kind, Facing facing, const Pose& pose, bool shadow) {
  const double k = size.w / 40.0;
  const double ground = size.h - 3.0;
  const double cx = size.w / 2.0;
  const double side = std::fabs(facing.x);
  const double lift = (pose.bob + pose.jump) * k;
  // Seen from the front or back the body is foreshortened to 55 percent of its length: the elk's
  // 11 units become 6.05.
  const double rx = (kind.length * (0.55 + 0.45 * side)) * k, ry = kind.tall * k;
  const Point centre{cx, ground - (kind.legs + kind.tall) * k - lift};
  // Leaves out the lift, so the shadow stays on the ground while the animal rises.
  if (shadow) c.Fill(Ellipse(cx, ground, rx * 1.1, 2.2 * k), kGround);
  if (kind.legCount == 0) {  // the butterfly: two pairs of wings about a slim body
    // The wings narrow to 0.35 of their span and widen to 1. Breathing takes the angle from 0 to
    // 4.4; poses with neither flap nor bob hold them fully open.
    const double open = 0.35 + 0.65 * std::fabs(std::cos(pose.flap * 3 + pose.bob * 4));
    for (int s = -1; s <= 1; s += 2) {
      const Shape upper = Ellipse(cx + s * 6 * k * open, centre.y - 3 * k, 6 * k * open + 0.5, 5 * k);
      const Shape lower = Ellipse(cx + s * 4.5 * k * open, centre.y + 3.5 * k, 4 * k * open + 0.5, 3.5 * k);
      Outlined(c, Union(upper, lower), Rounded(kind.body, cx, centre.y, 12 * k, 8 * k), kLine);
      c.Fill(Circle(cx + s * 6 * k * open, centre.y - 3 * k, 1.4 * k), Shade(kind.body, 0.55));
    }
    c.Fill(Capsule({cx, centre.y - 5 * k}, {cx, centre.y + 5 * k}, 1.1 * k), kind.belly);
    return;
  }
  // Lowering the head moves it down by up to 6 units. For the elk, 4.8 units above the body's
  // centre becomes 1.2 below it at headDown 1.
  const Point head{centre.x + facing.x * (rx + 1.5 * k) + pose.headTurn * 2 * k,
                   centre.y - (kind.tall * 0.8 - 6 * pose.headDown) * k + facing.y * 2 * k};
  const double headR = (kind.tall * 0.55 + 1.5) * k;
  // front picks the fore (1) or hind (-1) end, and lateral spreads the legs only as the view turns
  // from the side. The foot rises by 0.6 of the lift, so in a jump of 8 units it leaves the ground
  // by 4.8 and the leg stretches.
  const auto leg = [&](double front, double lateral, double swing) {
    const Point top{centre.x + facing.x * (rx - 2 * k) * front + lateral * (1 - side) * 3 * k, centre.y + ry * 0.6};
    const Point foot{top.x + facing.x * swing * 2.5 * k, ground - lift * 0.6};
    c.Fill(Capsule(top, foot, 1.1 * k), Shade(kind.body, 0.6));
  };
  // These legs go under the body, which hides their tops. The other side's follow after it with
  // the swings reversed, so diagonal pairs step together.
  if (kind.legCount == 4) {
    leg(1, 0.6, pose.stride);
    leg(-1, 0.6, -pose.stride);
  } else {
    leg(0, 0.5, pose.stride);
  }
  if (kind.tail) {
    const Point root{centre.x - facing.x * rx, centre.y};
    c.Fill(Capsule(root, {root.x - facing.x * 6 * k, root.y - 2 * k - pose.bob * k}, 1.3 * k), Shade(kind.body, 0.8));
  }
  Outlined(c, Ellipse(centre.x, centre.y, rx, ry), Rounded(kind.body, centre.x, centre.y, rx, ry), kLine);
  c.Fill(Ellipse(centre.x, centre.y + ry * 0.45, rx * 0.75, ry * 0.4), kind.belly);
  if (kind.wings) {
    const double up = pose.flap * 7 * k;
    for (int s = -1; s <= 1; s += 2) {
      // The sideways terms vanish in a side view, where both wings fall on the same place; from
      // the front they spread apart.
      const double wx = centre.x - facing.x * 2 * k + s * (1 - side) * 4 * k;
      Outlined(c, Polygon({{wx, centre.y - 1 * k}, {wx - facing.x * 9 * k + s * (1 - side) * 8 * k, centre.y - up - 2 * k},
                           {wx - facing.x * 7 * k + s * (1 - side) * 5 * k, centre.y + 3 * k}}),
               Solid(Shade(kind.body, 0.85)), kLine);
    }
  }
  if (kind.legCount == 4) {
    leg(1, -0.6, -pose.stride);
    leg(-1, -0.6, pose.stride);
  } else {
    leg(0, -0.5, -pose.stride);
  }
  const bool away = facing.y < -0.5;
  // Ears and antlers come before the head so that its disc covers their roots.
  if (kind.ears) {
    for (int s = -1; s <= 1; s += 2) {
      const Point base{head.x + s * 1.5 * k, head.y - headR * 0.6};
      Outlined(c, Capsule(base, {base.x - facing.x * 2 * k + s * k, base.y - 7 * k}, 1.3 * k), Solid(kind.body), kLine);
    }
  }
  if (kind.antlers) {
    for (int s = -1; s <= 1; s += 2) {
      const Point base{head.x + s * 1.5 * k, head.y - headR * 0.8};
      // The main beam goes 5 units out and 5 up; a second branch leaves its midpoint and ends 3
      // units above the tip.
      const Point tip{base.x + s * 5 * k, base.y - 5 * k};
      c.Fill(Capsule(base, tip, 0.8 * k), Colour{214, 196, 160, 1});
      c.Fill(Capsule({(base.x + tip.x) / 2, (base.y + tip.y) / 2}, {tip.x - s * 1 * k, tip.y - 3 * k}, 0.7 * k),
             Colour{214, 196, 160, 1});
    }
  }
  Outlined(c, Circle(head.x, head.y, headR), Rounded(kind.body, head.x, head.y, headR, headR), kLine);
  // The 0.1 term keeps the triangle from collapsing to a line when facing.x is 0.
  if (kind.wings && kind.legCount == 2) {  // a beak
    c.Fill(Polygon({{head.x + facing.x * headR * 0.7, head.y - 1 * k},
                    {head.x + facing.x * (headR + 3 * k) + (1 - side) * 0.1, head.y + 0.5 * k},
                    {head.x + facing.x * headR * 0.7, head.y + 1.5 * k}}),
           Colour{236, 170, 40, 1});
  }
  if (!away) {
    const double ex = head.x + facing.x * headR * 0.4;
    // A profile shows one eye. A diagonal with facing.x near 0.7 stays under the limit and gets
    // two.
    if (side > 0.8) {
      c.Fill(Circle(ex, head.y - headR * 0.2, 0.9 * k), kLine);
    } else {
      c.Fill(Circle(ex - headR * 0.4, head.y - headR * 0.2, 0.8 * k), kLine);
      c.Fill(Circle(ex + headR * 0.4, head.y - headR * 0.2, 0.8 * k), kLine);
    }
  }
}

bool PaintCritter(Canvas& c, Size size, Keys& keys, double phase, std::string* error) {
  const std::string kind = keys.Choice("kind", {"elk", "goose", "hedgehog", "stoat", "rabbit", "frog", "lizard", "eagle",
                                                 "butterfly"});
  const Facing facing = FacingOf(keys);
  const std::string pose = keys.Choice("pose", {"idle", "walk", "eat", "look", "action", "jump"});
  const bool shadow = keys.Flag("ground_shadow", true);
  auto found = Kinds().find(kind);
  // Reached if a kind is offered as a choice but has no row in Kinds().
  if (found == Kinds().end()) {
    *error = "no animal " + kind;
    return false;
  }
  // A copy, because the colour override below must not alter the shared table.
  Kind look = found->second;
  // Without the Has test the default grey would replace every animal's own body colour. The belly
  // keeps its colour either way.
  if (keys.Has("colour")) look.body = keys.ColourOf("colour", "808080");
  Critter(c, size, look, facing, PoseOf(pose, phase), shadow);
  return true;
}

// The eagle's nest: a heap of sticks on the bottom middle, or the snow lying on it.
bool PaintEyrie(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const bool snow = keys.Choice("part", {"nest", "snow"}) == "snow";
  const double k = size.w / 40.0;
  const double cx = size.w / 2.0, top = size.h - 12 * k;
  // The snow uses the same scale and top line as the heap, so the two line up when painted at the
  // same size.
  if (snow) {
    c.Fill(Union(Ellipse(cx, top, 15 * k, 3 * k), Ellipse(cx - 6 * k, top + 1 * k, 6 * k, 2.5 * k)), Colour{246, 250, 255, 1});
    return true;
  }
  c.Fill(Ellipse(cx, size.h - 3 * k, 17 * k, 3 * k), kGround);
  c.Fill(Ellipse(cx, top + 4 * k, 16 * k, 6 * k), Colour{92, 66, 40, 1});
  // The last argument of Random separates the draws for place, tilt and shade, and the same seed
  // repeats the same heap.
  for (int i = 0; i < 24; ++i) {
    const double x = cx + (Random(seed, i, 1) - 0.5) * 30 * k;
    const double y = top + 2 * k + Random(seed, i, 2) * 7 * k;
    const double tilt = (Random(seed, i, 3) - 0.5) * 10 * k;
    c.Fill(Capsule({x - tilt, y - 1 * k}, {x + tilt, y + 1 * k}, 0.7 * k), Shade(Colour{140, 100, 60, 1}, 0.7 + 0.5 * Random(seed, i, 4)));
  }
  return true;
}

// A grey boulder, or a tuft of grass, on the bottom middle; part=shadow: what it casts.
bool PaintBoulder(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const bool shadow = keys.Choice("part", {"stone", "shadow"}) == "shadow";
  const double w = size.w, h = size.h;
  if (shadow) {
    c.Fill(Ellipse(w * 0.56, h - 5, w * 0.46, h * 0.16), Colour{0, 0, 0, 0.3});
    return true;
  }
  std::vector<Point> outline;
  // The angles run from pi to 2 pi, tracing an arch from left to right whose ends the polygon
  // joins along the base. At i = 4 with r = 1 the top lies at y = 3, leaving room for the outline.
  // The height must exceed 8 for the arch to rise.
  for (int i = 0; i < 9; ++i) {
    const double a = M_PI + i * M_PI / 8;
    const double r = 0.85 + 0.15 * Random(seed, i, 1);
    outline.push_back({w / 2 + std::cos(a) * w * 0.42 * r, h - 5 + std::sin(a) * (h - 8) * r});
  }
  const Shape rock = Polygon(outline);
  // The grown copy goes first, so a rim of 1.2 remains visible around the rock.
  c.Fill(Grow(rock, 1.2), kLine);
  c.Fill(rock, Vertical(0, h, Colour{178, 176, 170, 1}, Colour{104, 100, 96, 1}));
  // Intersecting with the rock keeps the highlight from spilling past its uneven edge.
  c.Fill(Intersect(rock, Ellipse(w * 0.38, h * 0.35, w * 0.18, h * 0.14)), WithAlpha(Colour{255, 255, 255, 1}, 0.3));
  return true;
}

bool PaintTuft(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const uint32_t seed = Seed(keys);
  const bool shadow = keys.Choice("part", {"tuft", "shadow"}) == "shadow";
  const double w = size.w, h = size.h;
  if (shadow) {
    c.Fill(Ellipse(w * 0.55, h - 3, w * 0.4, h * 0.12), Colour{0, 0, 0, 0.25});
    return true;
  }
  const Colour green = keys.ColourOf("colour", "5c9a36");
  for (int i = 0; i < 14; ++i) {
    const double x = w * (0.2 + 0.6 * Random(seed, i, 1));
    const double tall = h * (0.5 + 0.45 * Random(seed, i, 2));
    // A fixed lean from the seed plus a sway of up to 1.5 either way. Adding i to the phase puts
    // the blades out of step, and the roots stay still because only the tip uses it.
    const double lean = (Random(seed, i, 3) - 0.5) * w * 0.3 + std::sin(phase + i) * 1.5;
    c.Fill(Capsule({x, h - 3}, {x + lean, h - 3 - tall}, 1.3), Shade(green, 0.75 + 0.45 * Random(seed, i, 4)));
  }
  return true;
}

}  // namespace

// The entries share one signature, which is why painters that ignore the phase or the error leave
// those parameters unnamed. The returned reference stays valid because the table is static.
const std::vector<Painter>& CritterPainters() {
  static const std::vector<Painter> painters = {
      {"critter", PaintCritter},
      {"eyrie", PaintEyrie},
      {"boulder", PaintBoulder},
      {"tuft", PaintTuft},
  };
  return painters;
}

}  // namespace paint
