// The land: skies, hills, water, roads, trees, cottages, meadows and islands, in fresh greens and
// blues, each outlined a little darker than itself so that it reads at a glance.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

// A tree with its foot at (x, y), `height` tall: a round crown or a pine, a shade of its own, in
// its season's colours (autumn turns the round crowns orange, winter lays snow on every tree).
void Tree(Canvas& c, double x, double y, double height, bool pine, double tint, Season season) {
  // The tint multiplies the brightness of all three greens; 1 keeps the palette, and PaintForest
  // passes about 0.88 to 1.1 so that neighbours differ.
  Colour leaf = Shade(kLeaf, tint), dark = Shade(kLeafDark, tint), light = Shade(kLeafLight, tint);
  Colour ink = Shade(kLeafDark, 0.55);
  // Pines keep their green in both other seasons: autumn leaves them alone, and in winter they get
  // caps of snow further down instead of white leaves.
  if (season == Season::kAutumn && !pine) {
    leaf = Shade({226, 132, 46, 1}, tint), dark = Shade({168, 72, 30, 1}, tint), light = Shade({250, 200, 92, 1}, tint);
    ink = Shade({120, 50, 20, 1}, 0.7);
  } else if (season == Season::kWinter && !pine) {
    leaf = Shade({222, 232, 244, 1}, tint), dark = Shade({168, 186, 210, 1}, tint), light = {255, 255, 255, 1};
    ink = {84, 98, 124, 1};
  }
  const Colour snow{250, 252, 255, 1};
  // 2.5% of the height, but never thinner than 1.2, which holds for trees below 48 units.
  const double line = std::max(1.2, height * 0.025);
  c.Fill(Ellipse(x, y, height * 0.3, height * 0.07), kShadow);
  if (pine) {
    const double trunkW = height * 0.05;
    // The ink is a larger rectangle laid under the bark, wider by one line on both sides and at
    // the foot.
    c.Fill(Rect({x - trunkW - line, y - height * 0.2, 2 * (trunkW + line), height * 0.2 + line}, trunkW), kInk);
    c.Fill(Rect({x - trunkW, y - height * 0.2, 2 * trunkW, height * 0.2}, trunkW * 0.5), kBark);
    // Tiers go from the bottom up, each over the tip of the one below. For a height of 100 the
    // bases lie 14, 39 and 64 above the foot and the tips 60, 79 and 98, with half widths of 30,
    // 24 and 18.
    for (int tier = 0; tier < 3; ++tier) {
      const double base = y - height * (0.14 + 0.25 * tier), top = base - height * (0.46 - 0.06 * tier);
      const double half = height * (0.3 - 0.06 * tier);
      const Shape cone = Polygon({{x, top}, {x + half, base}, {x - half, base}});
      c.Fill(Grow(cone, line), ink);
      c.Fill(cone, Linear({x - half, top}, {x + half, base}, light, dark));
      if (season == Season::kWinter) {
        // Snow over the part of the tier the one above leaves showing, and on the top tier's tip.
        const double sy = tier == 2 ? top + (base - top) * 0.45 : base - height * 0.14;
        // Only the wavy lower edge of this polygon matters: it starts a full tree height above the
        // tip, and the cone cuts away the rest. On a lowest tier of height 100 the snow ends about
        // 28 above the foot, below the next tier's base at 39, so a white strip stays in sight.
        const Shape cap = Intersect(cone, Polygon({{x - half, top - height},
                                                   {x + half, top - height},
                                                   {x + half, sy},
                                                   {x + half * 0.25, sy - (base - top) * 0.08},
                                                   {x - half * 0.2, sy + (base - top) * 0.06},
                                                   {x - half, sy}}));
        c.Fill(cap, Vertical(top, sy, snow, {214, 226, 242, 1}));
      }
    }
    return;
  }
  // The trunk rises to 0.45 of the height, into the crown, which covers its upper end.
  const double trunkW = height * 0.06;
  c.Fill(Rect({x - trunkW - line, y - height * 0.45, 2 * (trunkW + line), height * 0.45 + line}, trunkW), kInk);
  c.Fill(Rect({x - trunkW, y - height * 0.45, 2 * trunkW, height * 0.45}, trunkW * 0.5), kBark);
  const double r = height * 0.27;
  // Places the crown's top 0.25 r below the full height. At height 100, r is 27, the centre lies
  // 66.25 above the foot and the top 93.25.
  const double cy = y - height + r * 1.25;
  // The three circles are united before they are inked, so the line follows the crown's outer edge
  // and does not cross the leaves.
  const Shape crown = Union(Union(Circle(x, cy, r), Circle(x - r * 0.7, cy + r * 0.45, r * 0.75)),
                            Circle(x + r * 0.7, cy + r * 0.4, r * 0.8));
  c.Fill(Grow(crown, line), ink);
  // The light's centre is shifted up and to the left, and the reach of 2.2 r carries the darkening
  // to the far lower right.
  c.Fill(crown, Radial({x - r * 0.5, cy - r * 0.6}, r * 2.2, light, Mix(leaf, dark, 0.6)));
  c.Fill(Circle(x - r * 0.35, cy - r * 0.35, r * 0.28), WithAlpha(kWhite, 0.16));
}

Season SeasonOf(Keys& keys) {
  const std::string season = keys.Choice("season", {"summer", "autumn", "winter"});
  // Whatever is neither autumn nor winter counts as summer.
  return season == "autumn" ? Season::kAutumn : season == "winter" ? Season::kWinter : Season::kSummer;
}

namespace {

bool PaintGradient(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"vertical", "radial"});
  const Colour from = keys.ColourOf("from", "78c4f0");
  const Colour to = keys.ColourOf("to", "e4f5ff");
  if (kind == "vertical") {
    c.Fill(Everywhere(), Vertical(0, size.h, from, to));
  } else {
    // Half the diagonal is the distance from the middle to a corner, so `to` is reached exactly
    // there: a rectangle of 300 by 400 gives 250.
    c.Fill(Everywhere(), Radial({size.w / 2, size.h / 2}, std::hypot(size.w, size.h) / 2, from, to));
  }
  return true;
}

bool PaintSun(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "fff1b0");
  const double cx = size.w / 2, cy = size.h / 2, r = std::min(cx, cy);
  // The glow's opacity falls from 0.6 in the middle to about 0.2 halfway out and 0 at the rim, so
  // the circle shows no edge. Capping d at 1 matters for points just outside: a negative base
  // under the power 1.6 would give NaN.
  c.Fill(Circle(cx, cy, r), [=](double x, double y) {
    const double d = std::min(1.0, std::hypot(x - cx, y - cy) / r);
    return WithAlpha(colour, 0.6 * std::pow(1 - d, 1.6));
  });
  // The disc itself covers the inner 0.3 of the radius, painted over the brightest part of the
  // glow.
  c.Soft(Circle(cx, cy, r * 0.3), r * 0.04, Radial({cx, cy}, r * 0.3, Shade(colour, 1.08), Mix(colour, kGold, 0.45)));
  return true;
}

// A cloud: puffs along a flat foot, white above, blue-grey below.
void Cloud(Canvas& c, double cx, double cy, double width, uint32_t seed, Colour colour) {
  const double h = width * 0.32;
  Shape puffs = Ellipse(cx, cy - h * 0.05, width * 0.5, h * 0.42);
  // Gives four to six puffs while Random stays below 1.
  const int count = 4 + static_cast<int>(Random(seed, 1) * 3);
  for (int i = 0; i < count; ++i) {
    const double t = (i + 0.5) / count;
    // The sine makes the middle puffs larger than the outer ones. With four puffs the first has
    // 0.58 h and the second 0.77 h, before chance scales them by 0.8 to 1.2.
    const double r = h * (0.45 + 0.35 * std::sin(t * std::numbers::pi)) * (0.8 + 0.4 * Random(seed, 2, i));
    puffs = Union(std::move(puffs), Circle(cx - width * 0.42 + width * 0.84 * t, cy - r * 0.55, r));
  }
  // The puffs hang to different depths below cy, and the rectangle cuts them at cy + 0.3 h, which
  // makes the flat foot. Its other sides lie well outside the puffs.
  const Shape cloud = Intersect(std::move(puffs), Rect({cx - width, cy - h * 3, width * 2, h * 3 + h * 0.3}, 0));
  c.Fill(cloud, Vertical(cy - h * 1.1, cy + h * 0.3, colour, Mix(colour, {196, 222, 240, 1}, 0.8)));
}

bool PaintClouds(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int count = keys.Integer("count", 4, 0, 100);
  // Random is asked with the seed, a number for the purpose and an index, so the same seed gives
  // the same sky and each property has its own draw. A new property needs a purpose number of its
  // own, or it would move in step with an old one.
  const uint32_t seed = Seed(keys);
  const Colour colour = keys.ColourOf("colour", "ffffff");
  for (int i = 0; i < count; ++i) {
    // The width is split into count slots and a cloud starts within the first 0.8 of its own,
    // which keeps them spread out. With a count of 0 the loop never runs, so nothing is divided by
    // it.
    const double x = size.w * (0.08 + 0.84 * (i + Random(seed, 10, i) * 0.8) / count);
    const double y = size.h * (0.25 + 0.6 * Random(seed, 11, i));
    const double width = size.w / count * (0.45 + 0.35 * Random(seed, 12, i));
    // A seed hashed from the index gives each cloud its own puffs.
    Cloud(c, x, y, width, Hash(seed, 13, i), colour);
  }
  return true;
}

// The height of a ridge at x: 0 at the rectangle's bottom, up to 1.
struct Ridge {
  double w, waves;
  uint32_t seed;
  // Shifts the slow wave sideways; PaintHills draws it from the seed within one full turn.
  double phase;
  double operator()(double x) const {
    // Brings the sine from -1..1 to 0..1. Its weight of 0.62 and the noise's 0.38 add up to 1, so
    // the ridge stays within 0 to 1 as long as the noise does.
    const double slow = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * waves * x / w + phase);
    // The roughness gets finer with more waves: 1.5 waves give a noise step of w / 7. The added 1
    // keeps the step finite when waves is 0.
    return 0.62 * slow + 0.38 * Fbm(x / (w / (waves * 4 + 1)), 0.5, seed, 4);
  }
};

bool PaintHills(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour top = keys.ColourOf("top", "8fcf5a");
  const Colour bottom = keys.ColourOf("bottom", "4c9a3a");
  const double rise = keys.Number("rise", 0.5, 0, 1);
  const double waves = keys.Number("waves", 1.5, 0, 50);
  const bool outlined = keys.Flag("outline", true);
  const Ridge ridge{size.w, waves, seed, Random(seed, 3) * 2 * std::numbers::pi};
  const double h = size.h;
  const Box visible = c.Visible();
  // The ridge is worked out once into a table along x, since the shape and its paint ask for it
  // several times at each point. The table spans the visible stretch with 4 units to spare for the
  // slope's samples and the outline. The lambdas copy the shared pointer, which keeps one table
  // alive for all of them.
  const auto ridgeY =
      std::make_shared<Sampled>(Box{visible.x - 4, 0, visible.w + 8, 0}, c.PixelSize() / 2,
                                [=](double x, double) { return h * (1 - rise) + h * rise * (1 - ridge(x)); });
  // The distance is negative below the ridge, which is the inside. Dividing the vertical gap by
  // the slope's length turns it into roughly the nearest distance; without that the outline would
  // thin out on steep flanks, to about 1.4 instead of 2 at a slope of 1.
  const Shape hills{{visible.x, 0, visible.w, h + visible.h}, [=](double x, double y) {
                      const double e = 1.0;
                      const double slope = ((*ridgeY)(x + e, 0) - (*ridgeY)(x - e, 0)) / (2 * e);
                      return ((*ridgeY)(x, 0) - y) / std::sqrt(1 + slope * slope);
                    }};
  if (outlined) c.Fill(Grow(hills, 2), Shade(bottom, 0.6));
  // Colour follows the depth below the ridge and not y itself, so the shading runs parallel to the
  // crest. The 0.2 added to rise keeps the blend's span above zero when rise is 0.
  c.Fill(hills, [=](double x, double y) {
    const double depth = y - (*ridgeY)(x, 0);
    Colour col = Mix(top, bottom, SmoothStep(0, h * (rise + 0.2), depth));
    col = Shade(col, 0.94 + 0.12 * Fbm(x / 90, y / 45, seed + 5, 3));
    return Mix(Shade(col, 1.12), col, SmoothStep(0, 5, depth));  // light on the crest
  });
  return true;
}

bool PaintLake(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour colour = keys.ColourOf("colour", "3e96d6");
  // The half axes stop 6 units short of the rectangle, the width of the sandy bank, before the
  // wobble is added.
  const double cx = size.w / 2, cy = size.h / 2, rx = size.w / 2 - 6, ry = size.h / 2 - 6;
  const double turn = Random(seed, 1) * 2 * std::numbers::pi;
  // In coordinates scaled by the axes the plain shore is a circle of radius 1. The wobble shifts
  // it by at most 0.1, and its whole multiples of the angle make the shore meet itself where atan2
  // jumps. The shorter axis turns the result back into units, a rough distance: with axes 100 and
  // 50 and no wobble, a point 10 beyond the long end measures 5.
  const Shape water{{0, 0, size.w, size.h}, [=](double x, double y) {
                      const double nx = (x - cx) / rx, ny = (y - cy) / ry;
                      const double a = std::atan2(ny, nx);
                      const double wobble = 0.06 * std::sin(3 * a + turn) + 0.04 * std::sin(5 * a + 2 * turn);
                      return (std::sqrt(nx * nx + ny * ny) - 1 - wobble) * std::min(rx, ry);
                    }};
  // Bank, dark shoreline and water are stacked from the widest to the narrowest, each leaving a
  // rim of the one before.
  c.Fill(Grow(water, 6), Shade(kSand, 0.95));
  c.Fill(Grow(water, 2), Shade(colour, 0.55));
  c.Fill(water, Vertical(cy - ry, cy + ry, Mix(colour, kWhite, 0.35), Shade(colour, 0.8)));
  for (int i = 0; i < 7; ++i) {
    const double x = cx + rx * (Random(seed, 20, i) - 0.5) * 1.2;
    const double y = cy + ry * (Random(seed, 21, i) - 0.5) * 1.1;
    // The phase stretches and shrinks a streak by up to 15% while its middle stays put; adding i
    // keeps the streaks out of step with each other.
    const double len = rx * (0.08 + 0.1 * Random(seed, 22, i)) * (1 + 0.15 * std::sin(phase + i));
    c.Fill(Intersect(Capsule({x - len, y}, {x + len, y}, std::max(1.0, ry * 0.025)), water), WithAlpha(kWhite, 0.55));
  }
  return true;
}

// The smoothed line of points=x,y,... (at least two) and the widths of width=start,end, along which
// the road, the river and the ridge run; false when either is missing (odd points are told).
bool BandKeys(Keys& keys, std::vector<Point>& line, std::vector<double>& width) {
  // The caller's width is overwritten even when the answer is false, while line is set on success
  // alone.
  const std::vector<double> xy = keys.Numbers("points", 0, 4);
  width = keys.Numbers("width", 2);
  // Both lists must be usable. Five numbers for points give a message and false; a width without
  // exactly two entries gives false with no message from here.
  if (xy.empty() || xy.size() % 2 || width.size() != 2) {
    if (xy.size() % 2) keys.Fail("points needs pairs of numbers");
    return false;
  }
  std::vector<Point> points;
  for (size_t i = 0; i < xy.size(); i += 2) points.push_back({xy[i], xy[i + 1]});
  // The smoothing adds points between the given ones, so callers walking along line meet many more
  // points than the key held.
  line = Curve(points, 16);
  return true;
}

bool PaintRoad(Canvas& c, Size, Keys& keys, double, std::string*) {
  std::vector<Point> line;
  std::vector<double> width;
  const bool band = BandKeys(keys, line, width);
  // The colour and the seed are read before the early return, so the same keys are asked for
  // whether or not there is a road to paint.
  const Colour colour = keys.ColourOf("colour", "e2c48a");
  const uint32_t seed = Seed(keys);
  // Without a usable line nothing is painted, and the result is still true.
  if (!band) return true;
  const Shape road = Band(line, width[0], width[1]);
  // The wider, darker shape goes under the road and shows as an edge of 2.5 units on both sides.
  c.Fill(Grow(road, 2.5), WithAlpha(Shade(colour, 0.62), 0.9));
  c.Fill(road, [=](double x, double y) { return Shade(colour, 0.93 + 0.12 * Fbm(x / 14, y / 14, seed, 3)); });
  return true;
}

// A river through points=x,y,... (at least two), width=start,end: sandy banks, water darker in
// its middle, a few light streaks along the current.
bool PaintRiver(Canvas& c, Size, Keys& keys, double phase, std::string*) {
  std::vector<Point> line;
  std::vector<double> width;
  const bool band = BandKeys(keys, line, width);
  const Colour colour = keys.ColourOf("colour", "3e96d6");
  const uint32_t seed = Seed(keys);
  if (!band) return true;
  const Shape water = Band(line, width[0], width[1]);
  c.Fill(Grow(water, 7), Shade(kSand, 0.95));
  c.Fill(Grow(water, 2), Shade(colour, 0.55));
  c.Fill(water, Mix(colour, kWhite, 0.15));
  // A band of half the width along the same line, with a soft edge, darkens the middle and fades
  // out towards the banks.
  c.Soft(Band(line, width[0] * 0.5, width[1] * 0.5), std::max(width[0], width[1]) * 0.25, Shade(colour, 0.82));
  // One streak for every third stretch of the smoothed line; the test on i + 1 keeps b within the
  // vector.
  for (size_t i = 0; i + 1 < line.size(); i += 3) {
    const double t = Random(seed, 40, static_cast<uint32_t>(i)) - 0.5;
    const Point a = line[i], b = line[i + 1];
    // Two neighbouring points may coincide, and the floor on n keeps the division below finite.
    const double dx = b.x - a.x, dy = b.y - a.y, n = std::max(1e-6, std::hypot(dx, dy));
    // The offset stays within 0.3 of the narrower width to either side, inside the water's half
    // width of 0.5. The length swings between 0.1 and 0.7 of the stretch with the phase.
    const double off = t * std::min(width[0], width[1]) * 0.6, len = 0.4 + 0.3 * std::sin(phase + i);
    // Steps sideways from a along the unit normal (-dy, dx) / n. For a stretch from (0, 0) to (10,
    // 0) and an offset of 3 the streak starts at (0, 3) and runs parallel to the current.
    const Point p{a.x - dy / n * off, a.y + dx / n * off};
    c.Fill(Intersect(Capsule(p, {p.x + dx * len, p.y + dy * len}, 1.0), water), WithAlpha(kWhite, 0.45));
  }
  return true;
}

// A ridge of rock through points=x,y,... (at least two), width=start,end: grey boulders along a
// stone band, lit from the upper left.
bool PaintRidge(Canvas& c, Size, Keys& keys, double, std::string*) {
  std::vector<Point> line;
  std::vector<double> width;
  const bool given = BandKeys(keys, line, width);
  const uint32_t seed = Seed(keys);
  if (!given) return true;
  const Shape band = Band(line, width[0], width[1]);
  // The shadow falls 4 to the right and 5 down, opposite to the light on the boulders.
  c.Soft(Move(band, 4, 5), 6, WithAlpha(kShadow, 0.6));
  c.Fill(Grow(band, 1.5), Shade(kStone, 0.45));
  c.Fill(band, [=](double x, double y) { return Shade(kStone, 0.75 + 0.3 * Fbm(x / 18, y / 18, seed, 3)); });
  // A boulder at every second point of the line, with a radius of 0.18 to 0.3 of the narrower
  // width; later ones overlap earlier ones.
  for (size_t i = 0; i < line.size(); i += 2) {
    const double r = std::min(width[0], width[1]) * (0.18 + 0.12 * Random(seed, 50, static_cast<uint32_t>(i)));
    const double dx = (Random(seed, 51, static_cast<uint32_t>(i)) - 0.5) * r * 1.5;
    const Point p{line[i].x + dx, line[i].y};
    // Cut to the band, so a boulder pushed sideways does not spill over the ridge's edge.
    const Shape rock = Intersect(Ellipse(p.x, p.y, r, r * 0.8), band);
    c.Fill(Grow(rock, 1.0), Shade(kStone, 0.5));
    c.Fill(rock, Radial({p.x - r * 0.4, p.y - r * 0.4}, r * 1.6, Shade(kStone, 1.2), Shade(kStone, 0.7)));
  }
  return true;
}

bool PaintForest(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int count = keys.Integer("count", 8, 0, 2000);
  const uint32_t seed = Seed(keys);
  const double tallest = keys.Number("size", 60, 1, 2000);
  const std::string kind = keys.Choice("kind", {"mixed", "round", "pine"});
  const Season season = SeasonOf(keys);
  struct Standing {
    double x, y, height, tint;
    bool pine;
  };
  // The trees are gathered first and painted later, because they must be put in order of depth.
  std::vector<Standing> trees;
  for (int i = 0; i < count; ++i) {
    const double y = size.h * Random(seed, 30, i);
    // A mixed wood has about 40% pines. Skipping this draw for the other kinds disturbs nothing,
    // since the draws depend on their numbers and not on how many came before.
    const bool pine = kind == "pine" || (kind == "mixed" && Random(seed, 31, i) < 0.4);
    // Trees lower in the rectangle count as nearer and grow taller, from 0.6 of the size at the
    // top to the full size at the bottom. With a size of 60, a tree halfway down gets 48, then
    // 0.85 to 1 of that by chance.
    trees.push_back({size.w * Random(seed, 32, i), y,
                     tallest * (0.6 + 0.4 * y / std::max(size.h, 1.0)) * (0.85 + 0.15 * Random(seed, 33, i)),
                     0.88 + 0.22 * Random(seed, 34, i), pine});
  }
  // From the top down, so that nearer trees cover those behind. The stable sort keeps trees on the
  // same y in the order they were drawn up.
  std::stable_sort(trees.begin(), trees.end(), [](const Standing& a, const Standing& b) { return a.y < b.y; });
  for (const Standing& t : trees) Tree(c, t.x, t.y, t.height, t.pine, t.tint, season);
  return true;
}

bool PaintTree(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"round", "pine"});
  // The size comes from the height alone. A round crown reaches 0.405 of the height to the right
  // of the trunk, so the rectangle should be about as wide as it is high.
  Tree(c, size.w / 2, size.h, size.h, kind == "pine", 1.0, SeasonOf(keys));
  return true;
}

bool PaintHouse(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour walls = keys.ColourOf("walls", "f1e2c2");
  const Colour roof = keys.ColourOf("roof", "c0563a");
  const double w = size.w, h = size.h, line = std::max(1.5, w * 0.02);
  const Box wall{w * 0.12, h * 0.45, w * 0.76, h * 0.52};
  c.Fill(Ellipse(w / 2, h * 0.97, w * 0.5, h * 0.06), kShadow);
  // Chimney, walls, roof, door and windows.
  const Box chimney{w * 0.64, h * 0.08, w * 0.1, h * 0.3};
  // The chimney is painted before the roof, whose slope hides its lower end; so its ink needs no
  // line at the bottom.
  c.Fill(Rect({chimney.x - line, chimney.y - line, chimney.w + 2 * line, chimney.h + line}, 1), kInk);
  c.Fill(Rect(chimney, 0), Vertical(chimney.y, chimney.y + chimney.h, {176, 120, 96, 1}, {132, 86, 70, 1}));
  c.Fill(Rect({wall.x - line, wall.y - line, wall.w + 2 * line, wall.h + 2 * line}, 2), kInk);
  c.Fill(Rect(wall, 1), Vertical(wall.y, wall.y + wall.h, walls, Shade(walls, 0.86)));
  // Comes after the walls, so the eaves at 0.5h cover their upper edge at 0.45h.
  const Shape roofShape = Polygon({{w * 0.5, h * 0.06}, {w * 0.98, h * 0.5}, {w * 0.02, h * 0.5}});
  c.Fill(Grow(roofShape, line), kInk);
  c.Fill(roofShape, Linear({w * 0.3, h * 0.1}, {w * 0.7, h * 0.5}, Shade(roof, 1.15), Shade(roof, 0.8)));
  // Three rows of tiles. By similar triangles the half width at y is the share of the roof's
  // height above it times 0.48w: the second row, at 0.28h, is halfway down and gets 0.24w, less
  // one line at both ends.
  for (int i = 1; i < 4; ++i) {
    const double y = h * (0.06 + 0.11 * i);
    const double half = (y - h * 0.06) / (h * 0.44) * w * 0.48;
    c.Fill(Capsule({w * 0.5 - half + line, y}, {w * 0.5 + half - line, y}, line * 0.4), WithAlpha(kInk, 0.35));
  }
  // The door ends at 0.97h, level with the foot of the walls, and its ink is left open at the
  // bottom.
  const Box door{w * 0.42, h * 0.66, w * 0.16, h * 0.31};
  c.Fill(Rect({door.x - line, door.y - line, door.w + 2 * line, door.h + line}, door.w * 0.4), kInk);
  c.Fill(Rect(door, door.w * 0.35), Vertical(door.y, door.y + door.h, kWood, kWoodDark));
  // The left edges 0.2w and 0.66w with a width of 0.14w put the two windows at equal distances
  // from the middle.
  for (double x : {w * 0.2, w * 0.66}) {
    const Box win{x, h * 0.6, w * 0.14, h * 0.14};
    c.Fill(Rect({win.x - line, win.y - line, win.w + 2 * line, win.h + 2 * line}, 1), kInk);
    c.Fill(Rect(win, 0), Vertical(win.y, win.y + win.h, {255, 236, 160, 1}, {236, 184, 92, 1}));
    c.Fill(Capsule({win.x + win.w / 2, win.y}, {win.x + win.w / 2, win.y + win.h}, line * 0.4), kInk);
    c.Fill(Capsule({win.x, win.y + win.h / 2}, {win.x + win.w, win.y + win.h / 2}, line * 0.4), kInk);
  }
  return true;
}

// Cells of `cell` units over the visible part of the canvas, each with one random spot: things
// scattered evenly, the same wherever a picture shows the canvas.
template <class Visit>
void Scatter(const Canvas& c, double cell, double margin, Visit visit) {
  const Box v = c.Visible();
  // The cells are counted from the canvas's origin and not from the visible corner, so a cell
  // keeps its index in whatever part is shown. floor is needed left of the origin: -42 / 50 must
  // give cell -1, while a plain cast would give 0. The margin brings in cells out of sight whose
  // drawing reaches into view.
  const auto i0 = static_cast<int64_t>(std::floor((v.x - margin) / cell));
  const auto i1 = static_cast<int64_t>(std::floor((v.x + v.w + margin) / cell));
  const auto j0 = static_cast<int64_t>(std::floor((v.y - margin) / cell));
  const auto j1 = static_cast<int64_t>(std::floor((v.y + v.h + margin) / cell));
  for (int64_t j = j0; j <= j1; ++j) {
    // A negative index wraps round as unsigned, which still gives that cell a steady key for
    // Random; the corner is worked out from the signed index. Rows run downwards, so lower things
    // are painted over higher ones.
    for (int64_t i = i0; i <= i1; ++i) visit(static_cast<uint32_t>(i), static_cast<uint32_t>(j), i * cell, j * cell);
  }
}

bool PaintGrass(Canvas& c, Size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour colour = keys.ColourOf("colour", "78bf4a");
  const double tufts = keys.Number("tufts", 6, 0, 400);
  const double flowers = keys.Number("flowers", 0.6, 0, 400);
  // Three sizes of noise: broad patches blend the dark and the yellowish green, and the middle and
  // fine ones vary the brightness a little.
  c.Fill(Everywhere(), [=](double x, double y) {
    const double patches = Fbm(x / 260, y / 260, seed, 3);
    const double mid = Fbm(x / 45, y / 45, seed + 1, 3);
    const double fine = Noise(x / 3.2, y / 3.2, seed + 2);
    Colour g = Mix(Shade(colour, 0.86), Mix(colour, {196, 226, 110, 1}, 0.35), SmoothStep(0.3, 0.7, patches));
    return Shade(g, 0.95 + 0.08 * mid + 0.05 * fine);
  });
  if (tufts > 0) {
    // tufts is the number on a square of 100 by 100 units: 4 gives cells of 50, four to the
    // square. The test above keeps 0 from dividing.
    const double cell = 100.0 / std::sqrt(tufts);
    Scatter(c, cell, 12, [&](uint32_t i, uint32_t j, double x0, double y0) {
      const double x = x0 + cell * Random(seed + 3, i, j), y = y0 + cell * Random(seed + 4, i, j);
      const double tint = 0.7 + 0.15 * Random(seed + 5, i, j);
      const double len = 5 + 4 * Random(seed + 6, i, j);
      // Three blades fan out from one root. At a length of 8 the middle one is 8 high and the side
      // ones 6, with tips 3.6 to either side; a shared lean of up to 1 unit is added to all three.
      for (int b = -1; b <= 1; ++b) {
        const Point tip{x + b * len * 0.45 + (Random(seed + 7, i, j) - 0.5) * 2, y - len * (1 - 0.25 * std::abs(b))};
        c.Fill(Capsule({x + b * 1.2, y}, tip, 0.9), Shade(colour, b == 0 ? tint * 0.9 : tint));
      }
      c.Fill(Capsule({x + 1.5, y}, {x + len * 0.25 + 1.5, y - len * 0.8}, 0.7), Mix(colour, {220, 240, 150, 1}, 0.5));
    });
  }
  if (flowers > 0) {
    // The same density rule as for the tufts. The margin of 6 covers a flower's reach of 2.2 + 1.6
    // = 3.8 units from its heart.
    const double cell = 100.0 / std::sqrt(flowers);
    Scatter(c, cell, 6, [&](uint32_t i, uint32_t j, double x0, double y0) {
      const double x = x0 + cell * Random(seed + 8, i, j), y = y0 + cell * Random(seed + 9, i, j);
      const Colour petal = Random(seed + 10, i, j) < 0.55 ? Colour{250, 250, 240, 1} : Colour{255, 222, 92, 1};
      // Five petals, 72 degrees apart, round the heart that is painted over them afterwards.
      for (int k = 0; k < 5; ++k) {
        const double a = k * 2 * std::numbers::pi / 5;
        c.Fill(Circle(x + 2.2 * std::cos(a), y + 2.2 * std::sin(a), 1.6), petal);
      }
      c.Fill(Circle(x, y, 1.2), Colour{236, 150, 48, 1});
    });
  }
  return true;
}

bool PaintSea(Canvas& c, Size, Keys& keys, double phase, std::string*) {
  const uint32_t seed = Seed(keys);
  const Colour colour = keys.ColourOf("colour", "3b8fd0");
  // The noise is stretched more along x than along y, so the patches lie flat like swell.
  c.Fill(Everywhere(), [=](double x, double y) {
    return Shade(colour, 0.9 + 0.16 * Fbm(x / 180, y / 120, seed, 4) + 0.04 * Noise(x / 20, y / 8, seed + 1));
  });
  const double cell = 70;
  Scatter(c, cell, 20, [&](uint32_t i, uint32_t j, double x0, double y0) {
    // Leaves a little under half of the cells empty, which hides the grid.
    if (Random(seed + 2, i, j) < 0.45) return;
    const double x = x0 + cell * Random(seed + 3, i, j), y = y0 + cell * Random(seed + 4, i, j);
    // The phase widens and narrows the crest by half a unit and does not move it. Adding the
    // column number sets neighbouring columns out of step.
    const double s = 6 + 5 * Random(seed + 5, i, j) + std::sin(phase + i) * 0.5;
    c.Fill(
        Path({{x - s, y + 1.5}, {x - s * 0.45, y - 1.5}, {x, y + 1}, {x + s * 0.45, y - 1.5}, {x + s, y + 1.5}}, 0.9),
        WithAlpha(kWhite, 0.45));
  });
  return true;
}

bool PaintIslands(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const double level = keys.Number("level", 0.5, 0, 1);
  const double scale = keys.Number("scale", 300, 1, 100000);
  const int trees = keys.Integer("trees", 60, 0, 5000);
  const int peaks = keys.Integer("peaks", 6, 0, 500);
  const double w = size.w, h = size.h;
  // Land where the noise, lowered towards the rim of the rectangle's ellipse (a rim the noise
  // bends), stands above the level.
  const auto height = [=](double x, double y) {
    const double rim = std::hypot((x - w / 2) / (w / 2), (y - h / 2) / (h / 2)) +
                       0.3 * (Fbm(x / (scale * 0.6), y / (scale * 0.6), seed + 17, 3) - 0.5);
    return Fbm(x / scale, y / scale, seed, 5) - 0.6 * SmoothStep(0.55, 1.0, rim) + 0.08;
  };
  // The height over the part of the rectangle (and its shallows) that shows, once a pixel.
  const Box v = c.Visible();
  // Wide enough for the shallows, which spread 14 units with a softness of 18 beyond the shore.
  const double margin = 40;
  const double x0 = std::max(v.x, -margin), y0 = std::max(v.y, -margin);
  const double x1 = std::min(v.x + v.w, w + margin), y1 = std::min(v.y + v.h, h + margin);
  // With the rectangle out of view there is nothing to sample, so it leaves before making an empty
  // table.
  if (x1 <= x0 || y1 <= y0) return true;
  const auto field = std::make_shared<Sampled>(Box{x0, y0, x1 - x0, y1 - y0}, c.PixelSize(), height);
  // The gap to the level divided by the steepness estimates the distance to the shore, so Grow can
  // work in units: 0.05 below the level on a slope of 0.005 means 10 units out. The floor of 1e-4
  // keeps flat ground from dividing by zero.
  const Shape land{{0, 0, w, h}, [=](double x, double y) {
                     const double e = 1.5;
                     const double f = (*field)(x, y);
                     const double gx = ((*field)(x + e, y) - f) / e, gy = ((*field)(x, y + e) - f) / e;
                     return (level - f) / std::max(std::hypot(gx, gy), 1e-4);
                   }};
  // The rings go from the widest to the narrowest: soft shallows, clear shallows, wet sand, dry
  // sand. The land then covers their middle.
  c.Soft(Grow(land, 14), 18, WithAlpha(Mix(kWater, kWhite, 0.5), 0.5));
  c.Fill(Grow(land, 9), WithAlpha(Mix(kWater, kWhite, 0.45), 0.7));
  c.Fill(Grow(land, 4), Shade(kSand, 0.85));
  c.Fill(Grow(land, 2.5), kSand);
  c.Fill(land, [=](double x, double y) {
    // Height above the level picks the green: light at the shore, the middle green from 0.12 up,
    // and a darker blend towards 0.3.
    const double up = (*field)(x, y) - level;
    Colour g = Mix(kLeafLight, kLeaf, SmoothStep(0.0, 0.12, up));
    g = Mix(g, kLeafDark, SmoothStep(0.12, 0.3, up) * 0.6);
    return Shade(g, 0.95 + 0.1 * Fbm(x / 40, y / 40, seed + 9, 3));
  });
  // Peaks on the high ground, woods on the rest, far ones first.
  struct Thing {
    double x, y, size;
    bool peak;
  };
  std::vector<Thing> things;
  // Spots are tried at random and kept where the ground is high enough. After 40 tries for each
  // peak asked for it gives up, so small islands may get fewer. height is asked directly because
  // the table covers just the visible part, and the peaks must not move when another part is
  // shown.
  for (int i = 0, tries = 0; i < peaks && tries < peaks * 40; ++tries) {
    const double x = w * Random(seed, 40, tries), y = h * Random(seed, 41, tries);
    if (height(x, y) < level + 0.16) continue;
    things.push_back({x, y, 34 + 24 * Random(seed, 42, tries), true});
    ++i;
  }
  for (int i = 0, tries = 0; i < trees && tries < trees * 40; ++tries) {
    const double x = w * Random(seed, 43, tries), y = h * Random(seed, 44, tries);
    const double up = height(x, y) - level;
    // Woods stand from 0.04 to 0.16 above the level, clear of the beach and below the ground where
    // peaks start.
    if (up < 0.04 || up > 0.16) continue;
    things.push_back({x, y, 20 + 8 * Random(seed, 45, tries), false});
    ++i;
  }
  // Peaks and trees are sorted together, so either may stand in front of the other.
  std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
  for (const Thing& t : things) {
    if (!t.peak) {
      // The kind of tree is drawn from its position, so it does not depend on its place in the
      // sorted list.
      Tree(c, t.x, t.y, t.size, Random(seed, 46, static_cast<uint32_t>(t.x * 7 + t.y)) < 0.5, 0.95);
      continue;
    }
    const double s = t.size;
    const Shape peak = Polygon({{t.x, t.y - s}, {t.x + s * 0.75, t.y}, {t.x - s * 0.75, t.y}});
    c.Fill(Grow(peak, 1.8), kInk);
    // Split down the middle into a light left and a dark right side; the snow below uses the same
    // split.
    c.Fill(peak, [=](double x, double) { return x < t.x ? Colour{168, 150, 128, 1} : Colour{128, 112, 96, 1}; });
    // The polygon reaches far above the tip, so its ragged lower edge, between 0.5 and 0.64 of the
    // height, is the part that shows.
    const Shape snow = Intersect(peak, Polygon({{t.x - s, t.y - s * 0.62},
                                                {t.x - s * 0.2, t.y - s * 0.5},
                                                {t.x + s * 0.1, t.y - s * 0.64},
                                                {t.x + s, t.y - s * 0.55},
                                                {t.x + s, t.y - 2 * s},
                                                {t.x - s, t.y - 2 * s}}));
    c.Fill(snow, [=](double x, double) { return x < t.x ? Colour{255, 255, 255, 1} : Colour{214, 226, 238, 1}; });
  }
  return true;
}

// Caustics, the light that water throws on its bed: a network of bright lines between rounded
// cells, white on black (the game adds it over the water in a colour of its own). It tiles: the
// cells repeat every `cells` across the rectangle. frame (of frames) moves each cell's heart
// round a small circle, so that the frames play as a loop.
bool PaintCaustics(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const int cells = keys.Integer("cells", 5, 1, 64);
  const int frame = keys.Integer("frame", 0, 0, 1000);
  const int frames = keys.Integer("frames", 16, 1, 1000);
  const uint32_t seed = Seed(keys);
  // Painting goes on after the message. Frame 16 of 16 would be a full turn and repeat frame 0,
  // which is why frame has to stay below frames.
  if (frame >= frames) keys.Fail("frame " + std::to_string(frame) + " is not below frames " + std::to_string(frames));
  const double w = size.w, h = size.h;
  // The loop's angle: frame 4 of 16 is a quarter turn.
  const double turn = 2 * std::numbers::pi * frame / frames;
  // The heart of cell (i, j), wrapped, in cell units.
  const auto heart = [=](int i, int j) {
    // Adding cells before the second remainder brings negatives into range: with 5 cells, -1
    // becomes 4. The draws use the wrapped index and the position the plain one, so cell -1 is
    // cell 4 moved by a whole rectangle, and the edges fit together.
    const uint32_t ii = static_cast<uint32_t>((i % cells + cells) % cells),
                   jj = static_cast<uint32_t>((j % cells + cells) % cells);
    const double phase = 2 * std::numbers::pi * Random(seed, ii, jj + 100);
    const double r = 0.18 + 0.1 * Random(seed, ii, jj + 200);
    return Point{i + 0.25 + 0.5 * Random(seed, ii, jj) + r * std::cos(turn + phase),
                 j + 0.25 + 0.5 * Random(seed, ii + 300, jj) + r * std::sin(turn + phase)};
  };
  c.Fill(Rect({0, 0, w, h}, 0), [=](double x, double y) {
    // Waves bend the network; whole waves across the rectangle keep it tiling.
    const double x0 = x / w * cells, y0 = y / h * cells;
    // One whole wave across all cells. The factors before k and before turn must stay whole
    // numbers, or the picture would no longer tile or the loop would jump.
    const double k = 2 * std::numbers::pi / cells;
    const double u = x0 + 0.11 * std::sin(2 * k * y0 + turn) + 0.05 * std::sin(3 * k * (x0 + y0) - turn);
    const double v = y0 + 0.11 * std::sin(2 * k * x0 - turn) + 0.05 * std::sin(3 * k * (x0 - y0) + 2 * turn);
    const int ci = static_cast<int>(std::floor(u)), cj = static_cast<int>(std::floor(v));
    double first = 1e9, second = 1e9;
    // Looks through the point's own cell and its eight neighbours for the two nearest hearts. When
    // a nearer one turns up, the old first becomes the second.
    for (int j = cj - 1; j <= cj + 1; ++j) {
      for (int i = ci - 1; i <= ci + 1; ++i) {
        const Point p = heart(i, j);
        const double d = std::hypot(u - p.x, v - p.y);
        if (d < first) {
          second = first;
          first = d;
        } else if (d < second) {
          second = d;
        }
      }
    }
    const double edge = second - first;  // 0 on the line between two cells
    // A broad glow and a thin core added together. On the line they make 1.1, clipped to 1; at an
    // edge of 0.1 about 0.16 is left.
    const double bright = std::exp(-edge * 16) * 0.75 + std::exp(-edge * 45) * 0.35;
    const double v8 = std::clamp(bright, 0.0, 1.0) * 255;
    return Colour{v8, v8, v8, 1};
  });
  return true;
}

// Ice over something: a translucent slab over the upper three quarters of the rectangle, lumpy at
// its top, with cracks and glints, and icicles hanging from it into the last quarter.
bool PaintIce(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, slab = h * 0.75;
  const double lump = std::min(w, h) * 0.12;
  // The upper edge wanders between 0.6 and 1.4 lumps below the rectangle's top: 7.2 to 16.8 units
  // when the shorter side is 100.
  const auto top = [=](double x) { return lump * (0.6 + 0.8 * Noise(x / (lump * 3), 0.5, seed)); };
  // The smallest distance to the four sides is positive inside, and the sign is turned because
  // shapes count the inside as negative.
  const Shape ice{{0, 0, w, slab}, [=](double x, double y) {
                    const double inside = std::min({x, w - x, y - top(x), slab - y});
                    return -inside;
                  }};
  const Shape rounded = Grow(Grow(ice, -2), 2);
  c.Fill(Grow(rounded, 1.2), WithAlpha({70, 110, 150, 1}, 0.7));
  c.Fill(rounded, [=](double x, double y) {
    const double t = (y - top(x)) / slab;
    return WithAlpha(Mix({236, 248, 255, 1}, {160, 204, 236, 1}, t), 0.62 + 0.15 * Fbm(x / 20, y / 10, seed + 1, 2));
  });
  // One icicle for every 14 units of width, but at least two: a width of 100 gives 7.
  const int icicles = std::max(2, static_cast<int>(w / 14));
  for (int i = 0; i < icicles; ++i) {
    // Each icicle keeps to the middle 0.6 of its own slot, so they hang unevenly without bunching
    // up.
    const double x = w * (i + 0.2 + 0.6 * Random(seed, 2, i)) / icicles;
    const double len = (h - slab) * (0.4 + 0.6 * Random(seed, 3, i)) + 2;
    const double half = std::max(1.5, w / icicles * 0.22);
    // Starts 2 units inside the slab, so no gap shows where it hangs from the ice.
    const Shape icicle = Polygon({{x - half, slab - 2}, {x + half, slab - 2}, {x, slab + len - 1}});
    c.Fill(Grow(icicle, 1), WithAlpha({70, 110, 150, 1}, 0.6));
    c.Fill(icicle, Vertical(slab, slab + len, WithAlpha({230, 246, 255, 1}, 0.85), WithAlpha({170, 214, 244, 1}, 0.7)));
  }
  for (int i = 0; i < std::max(2, static_cast<int>(w / 40)); ++i) {
    const double x = w * Random(seed, 4, i), y = slab * (0.3 + 0.5 * Random(seed, 5, i));
    const double len = std::min(w, slab) * 0.3;
    // Cut to the slab, as a crack that starts near an edge may run past it.
    c.Fill(Intersect(Path({{x, y}, {x + len * 0.4, y + len * 0.2}, {x + len * 0.5, y + len * 0.6}}, 0.5), rounded),
           WithAlpha(kWhite, 0.7));
  }
  // A sheen on the upper part of the slab, strongest at the lumpy top and weaker further down.
  c.Fill(Intersect(rounded, Rect({0, 0, w, slab * 0.45}, 0)),
         [=](double x, double y) { return WithAlpha(kWhite, 0.25 * (1 - (y - top(x)) / (slab * 0.45))); });
  return true;
}


// A building lot, seen from above at a slant: a patch of ground marked out by four stakes and a
// rope, filling the rectangle. part=ground (trodden earth), stone (flagstones), snow (the patch
// under snow), table (the wooden sign on its post that says the lot is for sale, its foot at the
// bottom middle).
bool PaintLot(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"ground", "stone", "snow", "table"});
  const uint32_t seed = Seed(keys);
  const double w = size.w, h = size.h, line = std::max(1.2, w * 0.012);
  // The sign is a picture of its own and returns here; the other three parts share the patch, the
  // stakes and the rope below.
  if (part == "table") {
    const double post = std::max(2.0, w * 0.1);
    const Box board{w * 0.08, h * 0.06, w * 0.84, h * 0.46};
    c.Fill(Ellipse(w / 2, h - 2, w * 0.28, 2.5), kShadow);
    c.Fill(Rect({w / 2 - post / 2 - line, board.y + board.h - 1, post + 2 * line, h - board.y - board.h - 1}, 1), kInk);
    // The post ends 3 units above the bottom and its ink 2, which leaves a dark line under the
    // foot. The board comes later and covers the joint at the top.
    c.Fill(Rect({w / 2 - post / 2, board.y + board.h, post, h - board.y - board.h - 3}, 0),
           Vertical(board.y, h, kWood, kWoodDark));
    c.Fill(Rect({board.x - line, board.y - line, board.w + 2 * line, board.h + 2 * line}, 3), kInk);
    c.Fill(Rect(board, 2), Vertical(board.y, board.y + board.h, kWoodLight, kWood));
    for (int i = 1; i < 3; ++i) {
      const double y = board.y + board.h * i / 3;
      c.Fill(Rect({board.x + 1, y - 0.4, board.w - 2, 0.8}, 0), WithAlpha(kWoodDark, 0.6));
    }
    // A hammer on the board: what is built here.
    const Point a{board.x + board.w * 0.3, board.y + board.h * 0.8}, b{board.x + board.w * 0.62, board.y + board.h * 0.3};
    c.Fill(Capsule(a, b, std::max(1.0, w * 0.04)), kInk);
    // The head is laid across the handle's upper end b, sloping down to the right where the handle
    // climbs.
    c.Fill(Capsule({b.x - board.w * 0.13, b.y - board.h * 0.14}, {b.x + board.w * 0.13, b.y + board.h * 0.14},
                   std::max(1.5, w * 0.07)),
           kSteel);
    return true;
  }
  const double inset = w * 0.06;
  const Box patch{inset, h * 0.18, w - 2 * inset, h * 0.72};
  const Shape ground = Rect(patch, std::min(patch.w, patch.h) * 0.35);
  // The shadow is the patch itself moved down a little, and the ground painted next hides all but
  // its lower edge.
  c.Soft(Move(ground, 0, h * 0.04), h * 0.06, WithAlpha(kShadow, 0.3));
  if (part == "snow") {
    c.Fill(Grow(ground, line), {176, 196, 220, 1});
    c.Fill(ground, [=](double x, double y) {
      // The three parts add up to between 0.2 and 1, so the snow is never quite white and turns
      // bluer towards the bottom.
      return Mix(kWhite, {206, 224, 242, 1}, 0.2 + 0.6 * Fbm(x / 14, y / 8, seed, 3) + 0.2 * (y - patch.y) / patch.h);
    });
  } else if (part == "stone") {
    c.Fill(Grow(ground, line), Shade(kStone, 0.55));
    c.Fill(ground, Shade(kStone, 0.7));
    const int columns = 6, rows = 3;
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        const double cw = patch.w / columns, chh = patch.h / rows;
        // Every other row is moved by half a slab, so the upright joints do not line up.
        const double shift = (j % 2) * cw * 0.5;
        // One unit is taken off all round, which leaves joints 2 units wide where the darker
        // ground shows through.
        const Box slab{patch.x + i * cw + shift - cw * 0.25 + 1, patch.y + j * chh + 1, cw - 2, chh - 2};
        const double tone = 0.85 + 0.25 * Random(seed, i, j);
        c.Fill(Intersect(Rect(slab, 2), ground), Vertical(slab.y, slab.y + slab.h, Shade(kStone, tone * 1.08),
                                                            Shade(kStone, tone * 0.9)));
      }
    }
  } else {
    c.Fill(Grow(ground, line), Shade(kBark, 0.7));
    c.Fill(ground, [=](double x, double y) {
      return Mix({190, 140, 88, 1}, {150, 104, 60, 1}, 0.3 + 0.7 * Fbm(x / 10, y / 6, seed, 3));
    });
    // Furrows of a levelled ground.
    for (int i = 1; i < 4; ++i) {
      // Furrows at a quarter, half and three quarters of the patch, cut to its rounded outline.
      const double y = patch.y + patch.h * i / 4;
      c.Fill(Intersect(Rect({patch.x, y - 0.6, patch.w, 1.2}, 0), ground), WithAlpha({110, 72, 38, 1}, 0.45));
    }
  }
  // The stakes at the corners and the rope between them.
  const double sx0 = patch.x + patch.w * 0.08, sx1 = patch.x + patch.w * 0.92;
  const double sy0 = patch.y + patch.h * 0.12, sy1 = patch.y + patch.h * 0.88;
  // Listed round the patch, so that joining each corner to the next, with (3 + 1) % 4 = 0 for the
  // last, closes the rope.
  const Point corners[4] = {{sx0, sy0}, {sx1, sy0}, {sx1, sy1}, {sx0, sy1}};
  for (int i = 0; i < 4; ++i) c.Fill(Path({corners[i], corners[(i + 1) % 4]}, 0.6), kParchmentDark);
  const double stake = std::max(1.5, w * 0.018);
  // The stakes come after the rope and cover its ends. The two upper corners are listed first, so
  // the nearer stakes are painted last.
  for (const Point& p : corners) {
    c.Fill(Rect({p.x - stake - line * 0.5, p.y - h * 0.16 - line * 0.5, 2 * stake + line, h * 0.16 + line}, 1), kInk);
    c.Fill(Rect({p.x - stake, p.y - h * 0.16, 2 * stake, h * 0.16}, 1), Vertical(p.y - h * 0.16, p.y, kWoodLight, kWood));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& LandPainters() {
  // Pairs each name with the function that paints it. The table is built on the first call and
  // lives until the program ends, so the reference handed out stays valid.
  static const std::vector<Painter> painters = {
      {"gradient", PaintGradient}, {"sun", PaintSun},     {"clouds", PaintClouds}, {"hills", PaintHills},
      {"lake", PaintLake},         {"road", PaintRoad},   {"forest", PaintForest}, {"tree", PaintTree},
      {"house", PaintHouse},       {"grass", PaintGrass}, {"sea", PaintSea},       {"islands", PaintIslands},
      {"caustics", PaintCaustics}, {"ice", PaintIce},
      {"lot", PaintLot},           {"river", PaintRiver}, {"ridge", PaintRidge},
  };
  return painters;
}

}  // namespace paint
