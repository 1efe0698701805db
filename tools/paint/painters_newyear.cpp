// The new-year level's things: the Christmas tree in the pieces the game sways and fades in, the
// box of decorations, the garland light, Santa's deer, Santa's house and his snow deck, Santa and
// his elf. Everything that stands on the ground stands on a line 4 units above the rectangle's
// bottom, in its middle.
//
//   xmastree   part=trunk|crown_down|crown_up|decoration_down|decoration_up|star|shadow
//   decorbox   an open crate of baubles and tinsel
//   garland    a string of three small bulbs twinkling over the frames: colour
//   santadeer  facing=nw|s|sw, pose=idle|eat (a loop over the frames: breathing and an ear flick,
//              or the head down at the snow chewing)
//   santahouse part=building|broken: a log house under a snowy roof, a red door, a wreath
//   snowdeck   part=deck|broken|presents: a wooden platform in the snow, the presents heaped on it
//   yulefolk   kind=santa|elf: standing, breathing over the frames

#include <cmath>
#include <string>
#include <vector>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// The colours are shared between pieces: kRed paints the house door, the deer's nose and Santa's
// coat, and kPine also the wreath and the elf's coat, so a change to one shows in several
// pictures.
constexpr Colour kPine{40, 120, 70, 1};
constexpr Colour kPineDark{24, 82, 50, 1};
constexpr Colour kRed{206, 38, 44, 1};
constexpr Colour kSnowWhite{246, 250, 255, 1};
constexpr Colour kSnowBlue{196, 214, 236, 1};
constexpr Colour kDeer{150, 96, 56, 1};
constexpr Colour kAntler{224, 200, 160, 1};
constexpr Colour kLog{140, 88, 48, 1};
// Indexed with a literal `% 4` by the tree's baubles, the decorations box and the presents; a
// shorter list would be read past its end unless those are changed with it.
constexpr Colour kBaubles[] = {{206, 38, 44, 1}, {244, 196, 72, 1}, {60, 120, 220, 1}, {200, 200, 214, 1}};

// The outline width grows with the shorter side, one unit in 48, but is never below 1: a 96 x 120
// picture gets 2, a 30 x 40 one gets 1.
double LineOf(Size s) { return std::max(1.0, std::min(s.w, s.h) / 48.0); }

// ---- The tree

// The tiers of the tree: the lower crown two wide tiers, the upper one narrower tier and the tip.
Shape Tier(double cx, double top, double bottom, double half) {
  // The hem is scalloped: with top 0, bottom 100 and half 50 the corners lie at (±50, 100), the
  // notches at (±27.5, 92) and the middle at 102. The middle's dip is a fixed 2 units and doesn't
  // scale.
  return Polygon({{cx, top}, {cx + half, bottom}, {cx + half * 0.55, bottom - (bottom - top) * 0.08},
                  {cx, bottom + 2}, {cx - half * 0.55, bottom - (bottom - top) * 0.08}, {cx - half, bottom}});
}

// Spreads the baubles evenly from left to right and scatters them in height. `bottom` must differ
// from `top`, as the reach is divided by their distance.
void Baubles(Canvas& c, double cx, double top, double bottom, double half, int count, uint32_t seed, double line) {
  for (int i = 0; i < count; ++i) {
    const double t = (i + 0.5) / count;
    const double y = top + (bottom - top) * (0.35 + 0.6 * Random(seed, i, 1));
    // The crown is taken as a triangle, and only 80% of its half width at this height is used, so
    // that baubles stay off the edge. The first of 4 has t = 0.125; at 0.65 of the height the
    // reach is 0.52 half, which puts it 0.39 half left of the middle.
    const double reach = half * (y - top) / (bottom - top) * 0.8;
    const double x = cx + (2.0 * t - 1.0) * reach;
    const Colour colour = kBaubles[i % 4];
    c.Fill(Circle(x, y, line * 3.4), kInk);
    c.Fill(Circle(x, y, line * 2.8), Rounded(colour, x, y, line * 2.8, line * 2.8));
  }
}

// One strand from the left at y0 to the right at y1, its middle point 4 units below the straight
// line so that it sags. The callers pass a larger half1 because the tree is wider at the lower
// end.
void Tinsel(Canvas& c, double cx, double y0, double y1, double half0, double half1, double line) {
  c.Fill(Band(Curve({{cx - half0, y0}, {cx, (y0 + y1) / 2 + 4}, {cx + half1, y1}}, 10), line * 1.4, line * 1.4),
         kGold);
}

bool PaintXmasTree(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part =
      keys.Choice("part", {"trunk", "crown_down", "crown_up", "decoration_down", "decoration_up", "star", "shadow"});
  const double w = s.w, h = s.h, cx = w / 2, ground = h - 4, line = LineOf(s);
  // All parts share these measures, so pieces painted separately fit when laid over each other.
  // For h = 200 the lower crown runs from 68 to 176 and the upper from 20 to 92; the overlap of 24
  // keeps a gap from opening between them.
  const double lowTop = h * 0.34, lowBottom = ground - h * 0.1, upTop = h * 0.1, upBottom = h * 0.46;
  if (part == "shadow") {
    c.Soft(Ellipse(cx + w * 0.08, ground, w * 0.42, h * 0.05), h * 0.02, kShadow);
  } else if (part == "trunk") {
    // The trunk begins 6 units above the lower crown's hem, so its top end is hidden once the
    // crown lies over it.
    const Shape trunk = Rect({cx - w * 0.06, lowBottom - 6, w * 0.12, ground - lowBottom + 6}, 2);
    c.Fill(Grow(trunk, line), kInk);
    c.Fill(trunk, Vertical(lowBottom, ground, Shade(kBark, 1.1), Shade(kBark, 0.8)));
  } else if (part == "crown_down") {
    for (int tier = 0; tier < 2; ++tier) {
      // Tier 0 is the upper, narrower one, tier 1 lies 0.12 h lower and is wider, and is painted
      // over it. For h = 200 they span 68 to 152 and 92 to 176.
      const double top = lowTop + tier * h * 0.12, bottom = lowBottom - (1 - tier) * h * 0.12;
      const Shape t = Tier(cx, top, bottom, w * (0.3 + 0.14 * tier));
      c.Fill(Grow(t, line), kPineDark);
      c.Fill(t, Vertical(top, bottom, Shade(kPine, 1.15), Shade(kPine, 0.75)));
      // Snow along the hem, clipped to the tier so that it follows the slanted sides; the strip
      // ends at `bottom`, which leaves the dip in the middle green.
      c.Fill(Intersect(t, Rect({0, bottom - h * 0.05, w, h * 0.05})), WithAlpha(kSnowWhite, 0.85));
    }
  } else if (part == "crown_up") {
    const Shape t = Tier(cx, upTop, upBottom, w * 0.24);
    c.Fill(Grow(t, line), kPineDark);
    c.Fill(t, Vertical(upTop, upBottom, Shade(kPine, 1.2), Shade(kPine, 0.8)));
    c.Fill(Intersect(t, Rect({0, upBottom - h * 0.04, w, h * 0.04})), WithAlpha(kSnowWhite, 0.85));
  } else if (part == "decoration_down") {
    Tinsel(c, cx, lowTop + h * 0.14, lowTop + h * 0.22, w * 0.2, w * 0.26, line);
    Tinsel(c, cx, lowTop + h * 0.3, lowTop + h * 0.38, w * 0.3, w * 0.36, line);
    // The seeds 11 and 12 are fixed here and not read from the keys, so a request can't vary how
    // the baubles are scattered.
    Baubles(c, cx, lowTop, lowBottom, w * 0.44, 7, 11, line);
  } else if (part == "decoration_up") {
    Tinsel(c, cx, upTop + h * 0.16, upTop + h * 0.24, w * 0.12, w * 0.17, line);
    Baubles(c, cx, upTop + h * 0.06, upBottom, w * 0.24, 4, 12, line);
  } else {
    // Centred just under the tip of the upper crown, which starts at upTop, so the star covers the
    // point.
    const std::vector<Point> points = StarPoints({cx, upTop + 1}, w * 0.1, w * 0.045);
    c.Fill(Grow(Polygon(points), line), kInk);
    c.Fill(Polygon(points), Radial({cx, upTop}, w * 0.1, kWhite, kGold));
  }
  return true;
}

// ---- The box, the garland light

bool PaintDecorBox(Canvas& c, Size s, Keys&, double, std::string*) {
  const double w = s.w, h = s.h, line = LineOf(s), ground = h - 4;
  // The rim is at 0.42 h and the crate reaches down to the ground line; the baubles and tinsel
  // below are placed from this rim.
  const Box box{w * 0.1, h * 0.42, w * 0.8, ground - h * 0.42};
  c.Soft(Ellipse(w / 2, ground, w * 0.46, h * 0.07), h * 0.03, kShadow);
  // Baubles and tinsel heaped over the rim.
  for (int i = 0; i < 5; ++i) {
    // Every second bauble sits 0.08 h higher, which makes the row look heaped. They are painted
    // before the crate, so its front hides whatever hangs below the rim.
    const double x = box.x + box.w * (0.14 + 0.18 * i), y = box.y - h * (0.04 + 0.08 * (i % 2));
    c.Fill(Circle(x, y, w * 0.09), kInk);
    c.Fill(Circle(x, y, w * 0.08), Rounded(kBaubles[i % 4], x, y, w * 0.08, w * 0.08));
  }
  c.Fill(Band(Curve({{box.x, box.y - 2}, {w * 0.5, box.y - h * 0.2}, {box.x + box.w, box.y - 4}}, 10), line * 1.6,
              line * 1.6),
         kGold);
  c.Fill(Grow(Rect(box, 2), line), kInk);
  c.Fill(Rect(box, 2), Vertical(box.y, box.y + box.h, Shade(kWoodLight, 1.05), kWood));
  for (int i = 1; i < 3; ++i) {
    c.Fill(Rect({box.x, box.y + box.h * i / 3.0, box.w, line}), kWoodDark);
  }
  // The ribbon comes after the board lines so that it crosses them unbroken, and the snow under
  // the rim comes after the ribbon.
  c.Fill(Rect({box.x + box.w * 0.44, box.y, box.w * 0.12, box.h}), kRed);
  c.Fill(Rect({box.x, box.y + box.h * 0.05, box.w, box.h * 0.08}), WithAlpha(kSnowWhite, 0.9));
  return true;
}

bool PaintGarland(Canvas& c, Size s, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffd860");
  const double w = s.w, h = s.h;
  for (int i = 0; i < 3; ++i) {
    const double x = w * (0.2 + 0.3 * i), y = h * (0.45 + 0.1 * (i % 2));
    // The glow swings between 0.2 and 1. The step of 2.1 radians is about a third of a turn, so
    // the bulbs brighten one after another: at phase 0 they stand near 0.6, 0.95 and 0.25.
    const double glow = 0.6 + 0.4 * std::sin(phase + i * 2.1);
    // The halo fades to the same colour at zero alpha, so it has no visible rim; the core painted
    // over it ignores the glow and stays lit at the dimmest frame.
    c.Fill(Circle(x, y, w * 0.15), Radial({x, y}, w * 0.15, WithAlpha(colour, 0.8 * glow), WithAlpha(colour, 0)));
    c.Fill(Circle(x, y, w * 0.045), Mix(colour, kWhite, 0.6));
  }
  return true;
}

// ---- The deer

bool PaintSantaDeer(Canvas& c, Size s, Keys& keys, double phase, std::string*) {
  const std::string facing = keys.Choice("facing", {"s", "nw", "sw"});
  const bool eat = keys.Choice("pose", {"idle", "eat"}) == "eat";
  const double w = s.w, h = s.h, line = LineOf(s), ground = h - 4, cx = w / 2;
  // Looking left (sw, nw) or at the viewer (s); nw shows the back.
  const double dir = facing == "s" ? 0.0 : -1.0;
  // `dir` multiplies the sideways offsets of neck, head and harness: -1 moves them to the left, 0
  // folds them onto the middle for the front view.
  const bool back = facing == "nw";
  const double breathe = std::sin(phase) * h * 0.008;
  c.Soft(Ellipse(cx, ground, w * 0.36, h * 0.05), h * 0.02, kShadow);
  // Seen from the front the body is foreshortened to 0.16 w. Breathing changes only its vertical
  // radius, and the parts placed by bodyRy, such as the leg tops and harness, move along.
  const double bodyY = ground - h * 0.36, bodyRx = dir == 0.0 ? w * 0.16 : w * 0.26, bodyRy = h * 0.13 + breathe;
  // Legs.
  for (int i = 0; i < 4; ++i) {
    // The legs stand at ±0.275 and ±0.825 of the body's radius. Their tops lie inside the body,
    // which is painted afterwards and covers them, while the feet stay fixed.
    const double lx = cx + (i - 1.5) * bodyRx * 0.55;
    const Shape leg = Capsule({lx, bodyY + bodyRy * 0.5}, {lx, ground - 2}, w * 0.025);
    c.Fill(Grow(leg, line * 0.8), kInk);
    c.Fill(leg, Shade(kDeer, i % 2 ? 0.8 : 0.95));
  }
  const Shape body = Ellipse(cx, bodyY, bodyRx, bodyRy);
  c.Fill(Grow(body, line), kInk);
  c.Fill(body, Rounded(kDeer, cx, bodyY, bodyRx, bodyRy));
  c.Fill(Intersect(body, Ellipse(cx, bodyY + bodyRy * 0.6, bodyRx * 0.8, bodyRy * 0.5)), Shade(kDeer, 1.3));
  // Neck and head: raised, or down at the snow, nodding as it chews.
  const double nod = eat ? std::sin(phase * 2) * h * 0.015 : 0.0;
  // For h = 100 the ground is at 96 and the body's centre at 60, so the raised head is at 34 and
  // the eating one at 84, give or take 1.5.
  const double hx = cx + dir * bodyRx * 0.95, hy = eat ? ground - h * 0.12 + nod : bodyY - h * 0.26;
  const Shape neck = Capsule({cx + dir * bodyRx * 0.6, bodyY - bodyRy * 0.3}, {hx, hy}, w * 0.05);
  c.Fill(Grow(neck, line), kInk);
  c.Fill(neck, kDeer);
  const Shape head = Ellipse(hx + dir * w * 0.04, hy, w * 0.07, h * 0.055);
  c.Fill(Grow(head, line), kInk);
  c.Fill(head, Rounded(kDeer, hx, hy, w * 0.07, h * 0.055));
  // Antlers, an ear that flicks now and then.
  for (const double side : {-1.0, 1.0}) {
    const double ax = hx + side * w * 0.035, ay = hy - h * 0.04;
    // Beam and tine are joined before the outline is grown, so no ink line runs across the fork.
    const Shape antler = Union(Capsule({ax, ay}, {ax + side * w * 0.07, ay - h * 0.14}, line * 1.1),
                               Capsule({ax + side * w * 0.035, ay - h * 0.07}, {ax + side * w * 0.1, ay - h * 0.08},
                                       line * 0.9));
    c.Fill(Grow(antler, line * 0.6), kInk);
    c.Fill(antler, kAntler);
  }
  // The sine exceeds 0.85 for roughly 18% of a turn. During that time the ear rises from 0.02 h to
  // 0.035 h above the head's centre, since the negative flick is subtracted.
  const double flick = std::sin(phase) > 0.85 ? -0.3 : 0.0;
  c.Fill(Ellipse(hx - dir * w * 0.05, hy - h * (0.02 - flick * 0.05), w * 0.03, h * 0.015), Shade(kDeer, 0.8));
  // The view from behind has neither nose nor eyes. The front view moves the first eye to the left
  // and adds a second one on the right.
  if (!back) {
    c.Fill(Circle(hx + dir * w * 0.1 + (dir == 0.0 ? 0 : 0), hy + h * 0.012, w * 0.018), kRed);  // the nose
    c.Fill(Circle(hx + dir * w * 0.02 - (dir == 0.0 ? w * 0.025 : 0), hy - h * 0.012, w * 0.009), kInk);
    if (dir == 0.0) c.Fill(Circle(hx + w * 0.025, hy - h * 0.012, w * 0.009), kInk);
  }
  // A red harness with a golden bell.
  c.Fill(Band({{cx + dir * bodyRx * 0.75 - w * 0.04, bodyY - bodyRy * 0.8}, {cx + dir * bodyRx * 0.75 + w * 0.04, bodyY + bodyRy * 0.3}},
              line * 1.6, line * 1.6),
         kRed);
  c.Fill(Circle(cx + dir * bodyRx * 0.75, bodyY + bodyRy * 0.35, line * 2.2), kGold);
  return true;
}

// ---- Santa's house, the snow deck

bool PaintSantaHouse(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const bool broken = keys.Choice("part", {"building", "broken"}) == "broken";
  const double w = s.w, h = s.h, line = LineOf(s), ground = h - 4;
  c.Soft(Ellipse(w / 2, ground, w * 0.46, h * 0.05), h * 0.02, kShadow);
  const Box wall{w * 0.14, h * 0.46, w * 0.72, ground - h * 0.46};
  c.Fill(Grow(Rect(wall), line), kInk);
  c.Fill(Rect(wall), Vertical(wall.y, ground, Shade(kLog, 1.1), Shade(kLog, 0.8)));
  for (int i = 1; i < 6; ++i) c.Fill(Rect({wall.x, wall.y + wall.h * i / 6.0, wall.w, line}), Shade(kLog, 0.6));
  // The roof: whole under deep snow, or holed with planks fallen before the wall.
  const Shape roof = Polygon({{w * 0.06, h * 0.5}, {w * 0.5, h * 0.12}, {w * 0.94, h * 0.5}});
  // The hole is cut before the outline is grown, so its edge is inked too. It reaches down to 0.41
  // h and the wall starts at 0.46 h, so no wall shows through it.
  const Shape holed = broken ? Subtract(roof, Ellipse(w * 0.64, h * 0.34, w * 0.1, h * 0.07)) : roof;
  c.Fill(Grow(holed, line), kInk);
  c.Fill(holed, Vertical(h * 0.12, h * 0.5, kSnowWhite, kSnowBlue));
  c.Fill(Rect({w * 0.64, h * 0.14, w * 0.08, h * 0.16}), broken ? Shade(kStone, 0.6) : kStone);  // the chimney
  const Box door{w * 0.44, ground - h * 0.26, w * 0.12, h * 0.26};
  c.Fill(Grow(Rect(door, 3), line), kInk);
  c.Fill(Rect(door, 3), broken ? Shade(kRed, 0.5) : kRed);
  DrawWindow(c, {w * 0.22, h * 0.58, w * 0.14, h * 0.14}, broken, line);
  DrawWindow(c, {w * 0.64, h * 0.58, w * 0.14, h * 0.14}, broken, line);
  if (broken) {
    // The planks come last, in front of wall and door; returning here leaves the broken house
    // without its wreath.
    DrawFallenPlanks(c, w, ground, 1.0, line, 0.1, w * 0.22, h * 0.04, h * 0.035);
    return true;
  }
  // The wreath over the door.
  const double wx = w * 0.5, wy = ground - h * 0.34;
  // For a 100 x 100 picture the ring spans 57 to 67 and the door begins at 70. A much wider
  // picture would bring the wreath down onto the door, as its radius follows the width.
  c.Fill(Subtract(Circle(wx, wy, w * 0.05), Circle(wx, wy, w * 0.025)), kPine);
  c.Fill(Circle(wx, wy + w * 0.04, w * 0.012), kRed);
  return true;
}

bool PaintSnowdeck(Canvas& c, Size s, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"deck", "broken", "presents"});
  const double w = s.w, h = s.h, line = LineOf(s), ground = h - 4;
  // The deck and the presents both take their height from this, so the separately painted heap
  // meets the planks.
  const double top = ground - h * 0.3;
  if (part == "presents") {
    for (int i = 0; i < 6; ++i) {
      const double bw = w * (0.12 + 0.03 * (i % 3)), bh = h * (0.12 + 0.04 * (i % 2));
      // Presents 2 and 3 stand 0.1 h higher as the heap's second layer. For h = 100, `top` is 66:
      // present 0 runs from 58 to 70, present 2 from 48 to 60.
      const double bx = w * (0.18 + 0.11 * i), by = top - bh + h * 0.04 - (i == 2 || i == 3 ? h * 0.1 : 0);
      const Colour paper = kBaubles[(i + 1) % 4];
      c.Fill(Grow(Rect({bx, by, bw, bh}), line), kInk);
      c.Fill(Rect({bx, by, bw, bh}), Vertical(by, by + bh, Shade(paper, 1.2), Shade(paper, 0.8)));
      c.Fill(Rect({bx + bw * 0.42, by, bw * 0.16, bh}), i % 2 ? kGold : kWhite);
    }
    return true;
  }
  const bool broken = part == "broken";
  c.Soft(Ellipse(w / 2, ground, w * 0.48, h * 0.06), h * 0.02, kShadow);
  for (int i = 0; i < 4; ++i) {
    const double px = w * (0.1 + 0.26 * i);
    c.Fill(Grow(Rect({px, top, w * 0.05, ground - top}), line), kInk);
    c.Fill(Rect({px, top, w * 0.05, ground - top}), kWoodDark);
  }
  for (int i = 0; i < 7; ++i) {
    // The broken deck lacks planks 2 and 5, and plank 3 sinks by 0.05 h; the other planks keep
    // their places because the position comes from `i`.
    if (broken && (i == 2 || i == 5)) continue;
    const Box plank{w * 0.06 + i * w * 0.126, top - h * 0.08 + (broken && i == 3 ? h * 0.05 : 0), w * 0.12, h * 0.08};
    c.Fill(Grow(Rect(plank, 1), line), kInk);
    c.Fill(Rect(plank, 1), Vertical(plank.y, plank.y + plank.h, kWoodLight, kWood));
  }
  if (!broken) c.Fill(Rect({w * 0.06, top - h * 0.1, w * 0.88, h * 0.03}, 2), WithAlpha(kSnowWhite, 0.95));
  if (broken) DrawFallenPlanks(c, w, ground, 1.0, line, 0.2, w * 0.18, h * 0.04, h * 0.05);
  return true;
}

// ---- Santa and the elf

bool PaintYuleFolk(Canvas& c, Size s, Keys& keys, double phase, std::string*) {
  const bool santa = keys.Choice("kind", {"santa", "elf"}) == "santa";
  const double w = s.w, h = s.h, line = LineOf(s), ground = h - 4, cx = w / 2;
  const double breathe = std::sin(phase) * h * 0.006;
  const Colour coat = santa ? kRed : kPine;
  const double tall = santa ? h * 0.8 : h * 0.55, girth = santa ? w * 0.3 : w * 0.18;
  // The rest of the figure hangs on this height. For h = 200 Santa is 160 tall with shoulders at
  // 84, the elf 110 tall with shoulders at 119.
  const double shoulders = ground - tall * 0.7;
  c.Soft(Ellipse(cx, ground, girth * 1.2, h * 0.04), h * 0.02, kShadow);
  // Boots, the coat, its white trim and belt.
  for (const double side : {-1.0, 1.0}) {
    c.Fill(Ellipse(cx + side * girth * 0.4, ground - h * 0.02, girth * 0.32, h * 0.03), kInk);
  }
  const Shape body = Polygon({{cx - girth * 0.6, shoulders}, {cx + girth * 0.6, shoulders},
                              {cx + girth, ground - h * 0.04}, {cx - girth, ground - h * 0.04}});
  // Only this ellipse breathes; the coat's trapezoid under it is still, so hem, shoulders and head
  // don't move.
  const Shape belly = Union(body, Ellipse(cx, ground - tall * 0.32, girth * (santa ? 0.95 : 0.7), tall * 0.26 + breathe));
  c.Fill(Grow(belly, line), kInk);
  c.Fill(belly, Vertical(shoulders, ground, Shade(coat, 1.15), Shade(coat, 0.75)));
  c.Fill(Intersect(belly, Rect({0, ground - h * 0.09, w, h * 0.05})), kSnowWhite);
  c.Fill(Intersect(belly, Rect({cx - girth * 0.08, shoulders, girth * 0.16, ground - shoulders})), kSnowWhite);
  // The belt is painted over the white front band and clipped to the coat, so its ends follow the
  // breathing belly; the buckle goes over both.
  c.Fill(Intersect(belly, Rect({0, ground - tall * 0.36, w, h * 0.04})), kInk);
  c.Fill(Rect({cx - w * 0.03, ground - tall * 0.365, w * 0.06, h * 0.045}, 1), kGold);
  // Arms: Santa holds his sack over his shoulder, the elf a little present.
  for (const double side : {-1.0, 1.0}) {
    const Shape arm = Capsule({cx + side * girth * 0.6, shoulders + h * 0.03},
                              {cx + side * girth * 0.95, shoulders + tall * 0.28}, w * 0.045);
    c.Fill(Grow(arm, line), kInk);
    c.Fill(arm, coat);
    c.Fill(Circle(cx + side * girth * 0.95, shoulders + tall * 0.3, w * 0.04), kWhite);
  }
  if (santa) {
    // Painted after the arms, so the sack covers the right shoulder; the elf's present likewise
    // lies over his coat.
    const Shape sack = Ellipse(cx + girth * 1.05, shoulders - h * 0.02, w * 0.14, h * 0.1);
    c.Fill(Grow(sack, line), kInk);
    c.Fill(sack, Rounded(Colour{150, 110, 70, 1}, cx + girth, shoulders, w * 0.14, h * 0.1));
  } else {
    const Box gift{cx - w * 0.08, shoulders + tall * 0.22, w * 0.16, h * 0.1};
    c.Fill(Grow(Rect(gift), line), kInk);
    c.Fill(Rect(gift), kRed);
    c.Fill(Rect({gift.x + gift.w * 0.42, gift.y, gift.w * 0.16, gift.h}), kGold);
  }
  // The head, the beard or the pointed ears, the hat.
  const double headR = santa ? w * 0.11 : w * 0.09, hy = shoulders - headR * 0.9;
  if (!santa) {
    for (const double side : {-1.0, 1.0}) {
      // The ears go before the head: their inner corners lie within its radius and are hidden,
      // leaving only the tips, which reach out to 1.7 radii.
      const Shape ear = Polygon({{cx + side * headR * 0.8, hy - headR * 0.2}, {cx + side * headR * 1.7, hy - headR * 0.7},
                                 {cx + side * headR * 0.9, hy + headR * 0.3}});
      c.Fill(Grow(ear, line * 0.8), kInk);
      c.Fill(ear, kSkin);
    }
  }
  c.Fill(Circle(cx, hy, headR + line), kInk);
  c.Fill(Circle(cx, hy, headR), Rounded(kSkin, cx, hy, headR, headR));
  if (santa) {
    // The lower ellipse hangs over the chest, the flatter one crosses the cheeks. Nose and eyes
    // must follow, since the cheek part reaches high enough to cut into the eyes.
    const Shape beard = Union(Ellipse(cx, hy + headR * 0.9, headR * 1.05, headR * 0.95), Ellipse(cx, hy + headR * 0.3, headR, headR * 0.4));
    c.Fill(Grow(beard, line * 0.8), kSnowBlue);
    c.Fill(beard, kSnowWhite);
    c.Fill(Circle(cx, hy + headR * 0.1, headR * 0.2), Shade(kSkin, 0.9));
  }
  c.Fill(Circle(cx - headR * 0.35, hy - headR * 0.15, headR * 0.1), kInk);
  c.Fill(Circle(cx + headR * 0.35, hy - headR * 0.15, headR * 0.1), kInk);
  const double tip = santa ? headR * 1.6 : headR * 2.4;
  // The peak leans to the right, far and low for Santa, nearly upright and taller for the elf. The
  // bobble below repeats the same expression for its place, so the two must change together.
  const Shape hat = Polygon({{cx - headR * 1.05, hy - headR * 0.45}, {cx + headR * 1.05, hy - headR * 0.45},
                             {cx + headR * (santa ? 1.2 : 0.5), hy - headR * 0.5 - tip}});
  c.Fill(Grow(hat, line), kInk);
  c.Fill(hat, coat);
  // The brim straddles the hat's lower edge, hiding the ink line between hat and forehead.
  c.Fill(Rect({cx - headR * 1.15, hy - headR * 0.75, headR * 2.3, headR * 0.4}, headR * 0.2), kSnowWhite);
  c.Fill(Circle(cx + headR * (santa ? 1.2 : 0.5), hy - headR * 0.5 - tip, headR * 0.25), santa ? kSnowWhite : kGold);
  return true;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The painters in it return true on every path and leave the error string untouched.
const std::vector<Painter>& NewYearPainters() {
  static const std::vector<Painter> painters = {
      {"xmastree", PaintXmasTree},   {"decorbox", PaintDecorBox},     {"garland", PaintGarland},
      {"santadeer", PaintSantaDeer}, {"santahouse", PaintSantaHouse}, {"snowdeck", PaintSnowdeck},
      {"yulefolk", PaintYuleFolk},
  };
  return painters;
}

}  // namespace paint
