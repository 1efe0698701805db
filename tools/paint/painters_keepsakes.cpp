// Keepsakes: the things on the main menu's picture that stand for the story comics (a ship, a
// chest, a statue, a decorated fir, a keep, a horned trickster), each standing with its foot at
// the bottom middle of its rectangle. With ghost=1 a keepsake is only its pale silhouette, the
// "phantom" a locked comic shows.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// Channels run from 0 to 255 and the last value is the opacity from 0 to 1, so these five colours
// are opaque as they stand; WithAlpha thins kGhost where the phantom is painted.
constexpr Colour kSail{246, 236, 212, 1};
constexpr Colour kBanner{196, 52, 44, 1};
constexpr Colour kCloak{58, 130, 74, 1};
constexpr Colour kSnowWhite{248, 251, 255, 1};
constexpr Colour kGhost{226, 238, 255, 1};

// One piece of a keepsake: its shape and how it is filled. Outlined pieces get the ink line
// around them; the others are details painted inside what lies below.
struct Piece {
  // The order of the pieces in a list is their painting order, so a later shape covers an earlier
  // one.
  Shape shape;
  Paint paint;
  // Also decides what the phantom is made of: PaintKeepsake joins the outlined shapes into the
  // silhouette and skips the details, so a part that has to show in the phantom must be outlined.
  bool outlined = true;
};

// A sailing ship on its waterline: a curved hull with a raised stern, one mast, a bellied sail
// with a red band, a pennant.
std::vector<Piece> Ship(double w, double h, double line) {
  const double water = h * 0.9;
  // The curve is open and the polygon closes it, so the hull's upper edge runs straight from the
  // high stern at 0.5h to the bow at 0.6h.
  const Shape hull = Polygon(Curve({{w * 0.02, h * 0.6},
                                    {w * 0.2, water - h * 0.02},
                                    {w * 0.5, water},
                                    {w * 0.8, water - h * 0.02},
                                    {w * 0.98, h * 0.5}},
                                   8));
  const Shape deck = Rect({w * 0.04, h * 0.58, w * 0.92, h * 0.05}, line);
  const Shape stern = Rect({w * 0.76, h * 0.46, w * 0.2, h * 0.14}, line);
  const Shape mast = Capsule({w * 0.48, h * 0.62}, {w * 0.48, h * 0.04}, w * 0.018);
  const Shape sail = Polygon(Curve(
      {{w * 0.5, h * 0.1}, {w * 0.66, h * 0.14}, {w * 0.76, h * 0.3}, {w * 0.74, h * 0.46}, {w * 0.5, h * 0.52}}, 8));
  const Shape foresail = Polygon({{w * 0.45, h * 0.12}, {w * 0.45, h * 0.5}, {w * 0.16, h * 0.5}});
  const Shape pennant = Polygon({{w * 0.49, h * 0.03}, {w * 0.66, h * 0.06}, {w * 0.49, h * 0.1}});
  const Paint wood = Vertical(h * 0.5, water, Shade(kWoodLight, 1.05), kWoodDark);
  // The hull comes first and the stern and deck lie over its upper edge. The red band is cut to
  // the sail alone, so it stops at the sail's edge and leaves the foresail plain.
  std::vector<Piece> pieces = {
      {hull, wood},
      {stern, Vertical(h * 0.46, h * 0.6, kWoodLight, kWood)},
      {deck, Solid(Shade(kWoodDark, 0.9))},
      {mast, Solid(kBark)},
      {sail, Linear({w * 0.5, 0}, {w * 0.76, 0}, kSail, Shade(kSail, 0.86))},
      {foresail, Linear({w * 0.45, 0}, {w * 0.16, 0}, kSail, Shade(kSail, 0.88))},
      {pennant, Solid(kBanner)},
      {Intersect(Rect({0, h * 0.28, w, h * 0.08}, 0), sail), Solid(kBanner), false},
  };
  // Each line is laid over the full width, its right end 0.03h higher to follow the rising stern,
  // and the hull then cuts it to length. The left ends stand at 0.68h, 0.75h and 0.82h, above the
  // waterline.
  for (int i = 0; i < 3; ++i) {  // planks along the hull
    const double y = h * (0.68 + 0.07 * i);
    pieces.push_back(
        {Intersect(Capsule({0, y}, {w, y - h * 0.03}, line * 0.35), hull), Solid(WithAlpha(kInk, 0.4)), false});
  }
  for (int i = 0; i < 3; ++i) {  // portholes
    const double x = w * (0.3 + 0.16 * i);
    pieces.push_back({Circle(x, h * 0.7, w * 0.022), Solid({255, 226, 140, 1}), false});
  }
  return pieces;
}

// A treasure chest with its lid closed: an arched lid, gold bands and corners, a lock plate.
std::vector<Piece> Chest(double w, double h, double line) {
  const Box body{w * 0.06, h * 0.46, w * 0.88, h * 0.5};
  // The ellipse is centred on 0.48h and cut off there, which leaves its upper half as the arch.
  // The strip from 0.4h to 0.48h gives the lid upright sides as wide as the body, where the arch
  // alone would already curve inwards.
  const Shape lid = Union(Intersect(Ellipse(w * 0.5, h * 0.48, w * 0.44, h * 0.36), Rect({0, 0, w, h * 0.48}, 0)),
                          Rect({w * 0.06, h * 0.4, w * 0.88, h * 0.08}, 0));
  const Paint wood = Vertical(body.y, body.y + body.h, kWoodLight, kWoodDark);
  // One gradient in the rectangle's own coordinates serves the rim, the bands and the lock, so
  // gold at the same height has the same shade on all of them.
  const Paint gold = Vertical(h * 0.1, h, Shade(kGold, 1.15), Shade(kGold, 0.75));
  std::vector<Piece> pieces = {
      {Rect(body, line), wood},
      {lid, Vertical(h * 0.12, h * 0.48, Shade(kWoodLight, 1.1), kWood)},
      {Rect({w * 0.04, h * 0.45, w * 0.92, h * 0.06}, line * 0.5), gold},
  };
  // The bands are cut to the lid and body together, so they bend with the arch. With a width of
  // 0.1w the left one covers 0.13w to 0.23w. They come after the rim and cross over it.
  for (const double x : {0.18, 0.82}) {  // bands over lid and body
    pieces.push_back({Intersect(Rect({w * (x - 0.05), 0, w * 0.1, h}, 0), Union(lid, Rect(body, line))), gold, false});
  }
  pieces.push_back({Rect({w * 0.42, h * 0.44, w * 0.16, h * 0.24}, line), gold});
  // A round hole joined to a narrow slot, both starting from 0.54h, makes the keyhole on the plate
  // just added.
  pieces.push_back({Union(Circle(w * 0.5, h * 0.54, h * 0.035), Rect({w * 0.49, h * 0.54, w * 0.02, h * 0.08}, 0)),
                    Solid(kInk), false});
  pieces.push_back({Circle(w * 0.3, h * 0.26, h * 0.03), Solid(WithAlpha(kWhite, 0.7)), false});  // a glint
  return pieces;
}

// A stone statue of a robed figure holding a staff, on a stepped plinth, moss at its foot.
std::vector<Piece> Statue(double w, double h, double line) {
  // Runs across the whole figure and not across each part, so the parts share one light from the
  // left and the staff at 0.8w falls on the darkest end.
  const Paint stone = Linear({w * 0.2, 0}, {w * 0.8, 0}, Shade(kStone, 1.18), Shade(kStone, 0.78));
  const Shape robe = Polygon(Curve({{w * 0.5, h * 0.2},
                                    {w * 0.66, h * 0.3},
                                    {w * 0.72, h * 0.55},
                                    {w * 0.7, h * 0.76},
                                    {w * 0.3, h * 0.76},
                                    {w * 0.28, h * 0.55},
                                    {w * 0.34, h * 0.3}},
                                   6));
  // The staff is painted before the arm, so the arm's end at 0.78w covers it like a grip. The
  // robe's foot and the staff's foot both meet the top of the plinth at 0.76h. Circles take their
  // radius from w alone and stay round when the rectangle is not square.
  std::vector<Piece> pieces = {
      {Rect({w * 0.12, h * 0.86, w * 0.76, h * 0.14}, line), stone},
      {Rect({w * 0.2, h * 0.76, w * 0.6, h * 0.1}, line), stone},
      {Capsule({w * 0.8, h * 0.76}, {w * 0.8, h * 0.06}, w * 0.03), stone},
      {robe, stone},
      {Circle(w * 0.5, h * 0.15, w * 0.11), stone},
      {Capsule({w * 0.62, h * 0.34}, {w * 0.78, h * 0.42}, w * 0.05), stone},
      {Circle(w * 0.8, h * 0.06, w * 0.06),
       Radial({w * 0.78, h * 0.05}, w * 0.06, {200, 240, 255, 1}, {90, 170, 220, 1})},
      {Intersect(Capsule({w * 0.5, h * 0.3}, {w * 0.46, h * 0.74}, line * 0.5), robe), Solid(WithAlpha(kInk, 0.3)),
       false},
      {Intersect(Capsule({w * 0.58, h * 0.4}, {w * 0.6, h * 0.74}, line * 0.5), robe), Solid(WithAlpha(kInk, 0.3)),
       false},
  };
  // The patches sit at 0.87h, across the joint between the two steps at 0.86h. Their centres are
  // 0.15w apart and each is 0.14w wide, so a sliver of stone shows between them.
  for (int i = 0; i < 5; ++i) {  // moss on the plinth
    const double x = w * (0.18 + 0.15 * i);
    pieces.push_back({Ellipse(x, h * 0.87, w * 0.07, h * 0.025), Solid(WithAlpha(kLeaf, 0.85)), false});
  }
  return pieces;
}

// A fir dressed for midwinter: three snowy tiers, baubles, a gold star on top, a trunk in a tub.
std::vector<Piece> Yule(double w, double h, double line) {
  // Tub and trunk go in before the tiers, so the lowest tier hides the trunk's upper end.
  std::vector<Piece> pieces = {
      {Rect({w * 0.34, h * 0.86, w * 0.32, h * 0.14}, line), Vertical(h * 0.86, h, kBanner, Shade(kBanner, 0.7))},
      {Rect({w * 0.45, h * 0.76, w * 0.1, h * 0.12}, 0), Solid(kBark)},
  };
  // Fractions of the rectangle: top and bottom of its height, half (the half width at the hem) of
  // its width.
  struct Tier {
    double top, bottom, half;
  };
  // Lowest tier first, so that each one above overlaps the tip below it: the middle tier's hem at
  // 0.6 hangs over the lowest tier's top at 0.5.
  const Tier tiers[] = {{0.5, 0.82, 0.48}, {0.3, 0.6, 0.38}, {0.1, 0.38, 0.27}};
  for (const Tier& t : tiers) {
    // The side points lie 60% of the way down at 60% of the half width, on the straight line from
    // tip to hem. For the lowest tier that is 0.288w from the middle at 0.692h. The hem's middle
    // is lifted by 0.03h, so the corners droop.
    const Shape tier = Polygon(Curve({{w * 0.5, h * t.top},
                                      {w * (0.5 + t.half * 0.6), h * (t.top + (t.bottom - t.top) * 0.6)},
                                      {w * (0.5 + t.half), h * t.bottom},
                                      {w * 0.5, h * (t.bottom - 0.03)},
                                      {w * (0.5 - t.half), h * t.bottom},
                                      {w * (0.5 - t.half * 0.6), h * (t.top + (t.bottom - t.top) * 0.6)}},
                                     6));
    pieces.push_back({tier, Vertical(h * t.top, h * t.bottom, kLeaf, kLeafDark)});
    pieces.push_back(
        {Intersect(Ellipse(w * 0.5, h * (t.top + 0.02), w * t.half * 0.5, h * 0.1), tier), Solid(kSnowWhite), false});
    // The bar of snow is thicker than the hem is deep, and cutting it to the tier leaves a white
    // edge that follows the drooping corners.
    pieces.push_back({Intersect(Capsule({w * (0.5 - t.half), h * (t.bottom - 0.01)},
                                        {w * (0.5 + t.half), h * (t.bottom - 0.01)}, h * 0.02),
                                tier),
                      Solid(kSnowWhite), false});
  }
  const Colour baubles[] = {kBanner, kGold, {80, 140, 230, 1}, {240, 240, 250, 1}};
  const Point spots[] = {{0.38, 0.72}, {0.6, 0.7},  {0.5, 0.58}, {0.7, 0.78},  {0.42, 0.5},
                         {0.58, 0.44}, {0.32, 0.8}, {0.47, 0.3}, {0.55, 0.24}, {0.5, 0.78}};
  // Counts the spots to deal out the four colours in turn; the tenth spot has n = 9 and gets 9 % 4
  // = 1, gold.
  int n = 0;
  for (const Point& p : spots) {
    const Colour c = baubles[n++ % 4];
    pieces.push_back(
        {Circle(w * p.x, h * p.y, w * 0.035), Radial({w * p.x - 1, h * p.y - 1}, w * 0.04, Shade(c, 1.3), c)});
  }
  const std::vector<Point> star = StarPoints({w * 0.5, h * 0.09}, w * 0.1, w * 0.045);
  pieces.push_back({Polygon(star), Vertical(0, h * 0.15, {255, 244, 180, 1}, kGold)});
  return pieces;
}

// A small stone keep: a square tower with battlements, a round corner turret under a pointed roof,
// an arched gate, lit windows and a banner.
std::vector<Piece> Keep(double w, double h, double line) {
  const Paint stone = Linear({0, h * 0.2}, {w, h}, Shade(kStone, 1.15), Shade(kStone, 0.72));
  Shape tower = Rect({w * 0.12, h * 0.34, w * 0.56, h * 0.66}, 0);
  // The four battlements start at 0.12w, 0.28w, 0.44w and 0.6w, the last ending flush with the
  // tower's right side at 0.68w. They reach 0.01h into the tower and are united with it, so the
  // ink runs round the whole crest without a line at their feet.
  for (int i = 0; i < 4; ++i)
    tower = Union(std::move(tower), Rect({w * (0.12 + 0.16 * i), h * 0.27, w * 0.08, h * 0.08}, 0));
  const Shape turret = Rect({w * 0.66, h * 0.3, w * 0.24, h * 0.7}, 0);
  // The eaves from 0.61w to 0.95w are centred on the turret at 0.78w and dip 0.01h below its top,
  // so no gap opens between them.
  const Shape roof = Polygon({{w * 0.78, h * 0.08}, {w * 0.95, h * 0.31}, {w * 0.61, h * 0.31}});
  std::vector<Piece> pieces = {
      {tower, stone},
      {turret, stone},
      {roof, Linear({w * 0.7, 0}, {w * 0.9, 0}, Shade(kBanner, 1.1), Shade(kBanner, 0.7))},
      {Capsule({w * 0.78, h * 0.08}, {w * 0.78, h * 0.01}, line * 0.5), Solid(kInk), false},
      {Union(Rect({w * 0.3, h * 0.74, w * 0.2, h * 0.26}, 0), Circle(w * 0.4, h * 0.74, w * 0.1)),
       Vertical(h * 0.64, h, kWoodDark, Shade(kWoodDark, 0.6))},
      {Polygon({{w * 0.22, h * 0.38},
                {w * 0.34, h * 0.38},
                {w * 0.34, h * 0.6},
                {w * 0.28, h * 0.54},
                {w * 0.22, h * 0.6}}),
       Solid(kBanner)},
  };
  // The first window belongs to the tower, the other two to the turret. The circle's radius is
  // half the window's width, so the arch runs smoothly into the sides.
  for (const Point p : {Point{0.54, 0.46}, Point{0.78, 0.46}, Point{0.78, 0.68}}) {
    pieces.push_back(
        {Union(Rect({w * (p.x - 0.03), h * p.y, w * 0.06, h * 0.09}, 0), Circle(w * p.x, h * p.y, w * 0.03)),
         Vertical(h * p.y, h * (p.y + 0.09), {255, 236, 160, 1}, {236, 170, 80, 1})});
  }
  // Six courses from 0.42h down to 0.92h, cut to the walls; the first lies below the eaves, so the
  // roof stays clear of them.
  for (int row = 0; row < 6; ++row) {  // mortar lines
    const double y = h * (0.42 + 0.1 * row);
    pieces.push_back(
        {Intersect(Capsule({0, y}, {w, y}, line * 0.3), Union(tower, turret)), Solid(WithAlpha(kInk, 0.25)), false});
  }
  return pieces;
}

// The trickster: a tall figure in a green cloak with a horned gold helmet, leaning on a staff
// whose tip glows.
std::vector<Piece> Trickster(double w, double h, double line) {
  const Shape cloak = Polygon(Curve({{w * 0.5, h * 0.24},
                                     {w * 0.68, h * 0.34},
                                     {w * 0.76, h * 0.7},
                                     {w * 0.8, h * 0.98},
                                     {w * 0.2, h * 0.98},
                                     {w * 0.26, h * 0.66},
                                     {w * 0.32, h * 0.34}},
                                    6));
  // The band narrows from 0.06w to 1 along the curve, so the points must run from the helmet to
  // the tip. The right horn mirrors this one about 0.5w.
  const Shape hornLeft = Band(Curve({{w * 0.4, h * 0.13}, {w * 0.28, h * 0.1}, {w * 0.22, h * 0.0}}, 8), w * 0.06, 1);
  const Shape hornRight = Band(Curve({{w * 0.6, h * 0.13}, {w * 0.72, h * 0.1}, {w * 0.78, h * 0.0}}, 8), w * 0.06, 1);
  const Paint gold = Vertical(0, h * 0.2, Shade(kGold, 1.2), Shade(kGold, 0.75));
  // Order builds the figure: the staff first, then cloak, arm and hand over it, then the face. The
  // helmet is a slightly larger circle than the head, cut off at 0.17h, so it covers the brow and
  // leaves the eyes at 0.2h free.
  std::vector<Piece> pieces = {
      {Capsule({w * 0.16, h * 0.98}, {w * 0.16, h * 0.2}, w * 0.025), Solid(kBark)},
      {Circle(w * 0.16, h * 0.18, w * 0.06),
       Radial({w * 0.15, h * 0.17}, w * 0.07, {230, 255, 200, 1}, {90, 210, 120, 1})},
      {cloak, Linear({w * 0.25, 0}, {w * 0.8, 0}, Shade(kCloak, 1.2), Shade(kCloak, 0.7))},
      {Intersect(Capsule({w * 0.5, h * 0.3}, {w * 0.46, h * 0.96}, line * 0.5), cloak), Solid(WithAlpha(kInk, 0.35)),
       false},
      {Capsule({w * 0.32, h * 0.4}, {w * 0.18, h * 0.5}, w * 0.05), Linear({0, 0}, {w, 0}, kCloak, Shade(kCloak, 0.8))},
      {Circle(w * 0.18, h * 0.5, w * 0.04), Solid(kSkin)},
      {Circle(w * 0.5, h * 0.2, w * 0.11), Solid(kSkin)},
      {hornLeft, gold},
      {hornRight, gold},
      {Intersect(Circle(w * 0.5, h * 0.2, w * 0.12), Rect({0, 0, w, h * 0.17}, 0)), gold},
      {Polygon({{w * 0.42, h * 0.26}, {w * 0.58, h * 0.26}, {w * 0.5, h * 0.36}}), Solid({140, 96, 60, 1})},
  };
  for (const double x : {0.46, 0.54}) pieces.push_back({Circle(w * x, h * 0.2, w * 0.012), Solid(kInk), false});
  return pieces;
}

// Builds the chosen keepsake as a list of pieces in the rectangle's units, then paints either
// their joint silhouette or the pieces one by one. The phase and the error string are not used.
bool PaintKeepsake(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"ship", "chest", "statue", "yule", "keep", "trickster"});
  const bool ghost = keys.Flag("ghost", false);
  // The ink is 1.5% of the shorter side but at least 1.5 units: 200 gives 3, while 64 would give
  // 0.96 and is raised to 1.5.
  const double w = size.w, h = size.h, line = std::max(1.5, std::min(w, h) * 0.015);
  std::vector<Piece> pieces;
  // Each name in the Choice list needs its builder here. A kind without one would leave the list
  // empty, and front() below must not be called on an empty vector.
  if (kind == "ship") pieces = Ship(w, h, line);
  if (kind == "chest") pieces = Chest(w, h, line);
  if (kind == "statue") pieces = Statue(w, h, line);
  if (kind == "yule") pieces = Yule(w, h, line);
  if (kind == "keep") pieces = Keep(w, h, line);
  if (kind == "trickster") pieces = Trickster(w, h, line);
  // Taken whatever its flag says, so a builder has to put an outlined piece first, as these six
  // do.
  Shape outline = pieces.front().shape;
  for (size_t i = 1; i < pieces.size(); ++i) {
    if (pieces[i].outlined) outline = Union(std::move(outline), pieces[i].shape);
  }
  // The phantom is filled as one united shape because its paint is translucent; filling piece by
  // piece would show a denser patch wherever two pieces overlap.
  if (ghost) {
    // A pale, translucent silhouette with a soft rim: the outline alone, no detail.
    c.Soft(Grow(outline, line), line * 3, WithAlpha(kGhost, 0.35));
    c.Fill(outline, Vertical(0, h, WithAlpha(kGhost, 0.6), WithAlpha(Shade(kGhost, 0.85), 0.45)));
    return true;
  }
  // The other keepsakes stand on the ground and get a soft shadow under the foot; the ship lies on
  // water.
  if (kind != "ship") c.Soft(Ellipse(w / 2, h - line, w * 0.42, h * 0.05), h * 0.03, kShadow);
  // Each piece's ink goes down just before its own fill, so it also draws a line over the pieces
  // beneath. Inking everything first would bury those inner lines under the fills.
  for (const Piece& p : pieces) {
    if (p.outlined) c.Fill(Grow(p.shape, line), kInk);
    c.Fill(p.shape, p.paint);
  }
  return true;
}

}  // namespace

const std::vector<Painter>& KeepsakePainters() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Painter> painters = {{"keepsake", PaintKeepsake}};
  return painters;
}

}  // namespace paint
