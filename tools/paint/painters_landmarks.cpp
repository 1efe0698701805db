// The world map's landmarks ("landmark"): small pictures of what a level is about, standing on the
// map beside its point, and their grey forms (grey=1) shown until the level is won. Each stands on
// a soft shadow at the middle of the rectangle's bottom and fills it; kind= picks one of bear,
// gate, house, ship, statue, totem, tower, tree, white_bear, snake, chest, fight. All are drawn in
// ink outlines, lit from the upper left.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kFur{128, 82, 46, 1};
constexpr Colour kMuzzle{200, 162, 116, 1};
constexpr Colour kPolarFur{240, 244, 250, 1};
constexpr Colour kIce{176, 220, 244, 1};
constexpr Colour kRoof{196, 70, 48, 1};
constexpr Colour kWall{236, 218, 176, 1};
constexpr Colour kBronze{206, 150, 70, 1};
constexpr Colour kSnake{86, 168, 70, 1};
constexpr Colour kBelly{232, 214, 110, 1};
constexpr Colour kSail{248, 244, 230, 1};
constexpr Colour kRed{214, 58, 40, 1};
constexpr Colour kBlue{70, 140, 214, 1};

// The rectangle's own measures: width w, height h, the foot's line, the unit s and the middle.
struct Frame {
  // Painters place everything from these fields: a height of n units is foot - s * n, because y
  // grows downward, and a sideways offset is cx plus or minus s * n. PaintLandmark fills them by
  // position, so the order here matters.
  double w, h, foot, s, cx;
};

// The ellipse is centred on the foot line and reaches 5 units below it, inside the 6 units that
// PaintLandmark leaves under the foot. It is drawn straight on the canvas, without the pen, and
// has to come first so the picture covers its upper part.
void Shadow(const Pen& p, const Frame& f, double half) {
  p.c.Soft(Ellipse(f.cx, f.foot, half, f.s * 5), f.s * 4, kShadow);
}

// Fur and muzzle are parameters so that WhiteBear can reuse the drawing. The head sits 4 units
// right of the body's middle, and the ears at -12 and +20 are set evenly about that point, so
// moving the head means moving ears, muzzle, nose and eyes too.
void Bear(const Pen& p, const Frame& f, Colour fur, Colour muzzle) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 38);
  const Shape body = Ellipse(cx, f.foot - s * 30, s * 34, s * 28);
  const Shape head = Circle(cx + s * 4, f.foot - s * 68, s * 22);
  const Shape ears = Union(Circle(cx - s * 12, f.foot - s * 86, s * 8), Circle(cx + s * 20, f.foot - s * 86, s * 8));
  const Shape paws = Union(Ellipse(cx - s * 20, f.foot - s * 6, s * 12, s * 7), Ellipse(cx + s * 20, f.foot - s * 6, s * 12, s * 7));
  // Later parts cover earlier ones: the head hides the lower halves of the ears and the top of the
  // body, and the paws lie over the belly.
  for (const Shape& part : {ears, body, paws, head}) p.Solid(part, fur);
  p.Shine(body);
  p.Solid(Ellipse(cx + s * 6, f.foot - s * 60, s * 11, s * 8), muzzle);
  p.Fill(Circle(cx + s * 6, f.foot - s * 64, s * 3.5), kInk);
  p.Fill(Union(Circle(cx - s * 4, f.foot - s * 74, s * 2.6), Circle(cx + s * 14, f.foot - s * 74, s * 2.6)), kInk);
}

void Gate(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 44);
  // The opening is a rectangle 44 wide and 52 high with a circle of radius 22 on its top edge, so
  // it peaks at 74 units. The doors below repeat these numbers and have to change with them.
  const Shape arch = Subtract(Rect({cx - s * 42, f.foot - s * 84, s * 84, s * 84}, s * 6),
                              Union(Rect({cx - s * 22, f.foot - s * 52, s * 44, s * 52}), Circle(cx, f.foot - s * 52, s * 22)));
  p.Solid(arch, kStone);
  // Mortar lines run down both pillars, which are 20 units wide on either side of the opening. The
  // right-hand lines sit half a step lower, so the courses don't line up across the gate.
  for (double y = f.foot - s * 70; y < f.foot; y += s * 16) {
    p.Fill(Rect({cx - s * 42, y, s * 20, s * 1.4}), WithAlpha(kInk, 0.5));
    p.Fill(Rect({cx + s * 22, y + s * 8, s * 20, s * 1.4}), WithAlpha(kInk, 0.5));
  }
  const Shape doors = Union(Rect({cx - s * 22, f.foot - s * 52, s * 44, s * 52}), Circle(cx, f.foot - s * 52, s * 22));
  // A negative Grow shrinks the doors by 2 units all round, leaving a rim inside the arch. Their
  // peak drops from 74 to 72, which is why the dark slit between them is 72 high.
  p.Solid(Grow(doors, -s * 2), kWood);
  p.Fill(Rect({cx - s * 1, f.foot - s * 72, s * 2, s * 72}), kInk);
  p.Fill(Union(Circle(cx - s * 6, f.foot - s * 30, s * 3), Circle(cx + s * 6, f.foot - s * 30, s * 3)), kGold);
}

void House(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 42);
  // Drawn before the roof, which hides its base: at the chimney's outer side, 26 units from the
  // middle, the roof is still about 66.3 units high and the base is at 66.
  p.Solid(Rect({cx + s * 14, f.foot - s * 92, s * 12, s * 26}), kStone);  // the chimney
  const Shape walls = Rect({cx - s * 36, f.foot - s * 50, s * 72, s * 50}, s * 2);
  p.Solid(walls, kWall);
  const Shape roof = Polygon({{cx - s * 46, f.foot - s * 48}, {cx, f.foot - s * 90}, {cx + s * 46, f.foot - s * 48}});
  p.Solid(roof, kRoof);
  p.Shine(roof);
  p.Solid(Rect({cx - s * 8, f.foot - s * 30, s * 16, s * 30}, s * 2), kWoodDark);
  // Windows are drawn on the canvas and not through the pen, so the pen's grey flag and line width
  // have to be handed over.
  DrawWindow(p.c, {cx - s * 30, f.foot - s * 38, s * 14, s * 12}, p.grey, p.line);
  DrawWindow(p.c, {cx + s * 16, f.foot - s * 38, s * 14, s * 12}, p.grey, p.line);
}

void Ship(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  // The sea takes the place of the soft shadow the other landmarks stand on.
  const Shape sea = Ellipse(cx, f.foot - s * 6, s * 48, s * 8);
  p.Fill(sea, WithAlpha(kWater, 0.8));
  p.Solid(Capsule({cx, f.foot - s * 92}, {cx, f.foot - s * 20}, s * 2.5), kWoodDark);
  const Shape sail = Polygon({{cx + s * 4, f.foot - s * 90}, {cx + s * 40, f.foot - s * 34}, {cx + s * 4, f.foot - s * 34}});
  const Shape jib = Polygon({{cx - s * 4, f.foot - s * 80}, {cx - s * 4, f.foot - s * 36}, {cx - s * 32, f.foot - s * 36}});
  p.Solid(sail, kSail);
  p.Solid(jib, kSail);
  p.Fill(Rect({cx - s * 1, f.foot - s * 100, s * 16, s * 8}), kRed);  // the pennant
  // The hull comes after mast and sails because the mast runs down to 20 units, and the hull, from
  // 30 to 8, hides its foot.
  const Shape hull = Polygon({{cx - s * 46, f.foot - s * 30},
                              {cx + s * 46, f.foot - s * 30},
                              {cx + s * 32, f.foot - s * 8},
                              {cx - s * 32, f.foot - s * 8}});
  p.Solid(hull, kWood);
  p.Fill(Rect({cx - s * 40, f.foot - s * 26, s * 80, s * 3}), kWoodLight);
}

void Statue(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 30);
  p.Solid(Rect({cx - s * 26, f.foot - s * 20, s * 52, s * 20}, s * 2), kStone);
  // Head, body and raised arm are joined into one shape, so they are painted and shaded as a
  // single casting. The arm ends at 28 units right and 92 up, on the line of the sword, which is
  // drawn over it.
  const Shape figure = Union(Union(Circle(cx, f.foot - s * 86, s * 10), Rect({cx - s * 14, f.foot - s * 74, s * 28, s * 54}, s * 6)),
                             Capsule({cx + s * 14, f.foot - s * 68}, {cx + s * 28, f.foot - s * 92}, s * 4));
  p.Solid(figure, kBronze);
  p.Shine(figure, 0.45);
  p.Solid(Capsule({cx + s * 28, f.foot - s * 100}, {cx + s * 28, f.foot - s * 60}, s * 2.5), kSteel);  // the sword
}

void Totem(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 26);
  const Colour faces[] = {kRed, kLeaf, kBlue};
  for (int i = 0; i < 3; ++i) {
    // Blocks stack upward from the foot: the tops are at 30, 60 and 90 units, so faces[0], red, is
    // the lowest. The loop count has to match the number of colours.
    const double top = f.foot - s * (30 + i * 30);
    const Shape block = Rect({cx - s * 18, top, s * 36, s * 30}, s * 4);
    p.Solid(block, kWood);
    p.Fill(Union(Circle(cx - s * 8, top + s * 10, s * 4), Circle(cx + s * 8, top + s * 10, s * 4)), faces[i]);
    p.Fill(Rect({cx - s * 9, top + s * 19, s * 18, s * 4}, s * 2), kInk);
  }
  // The inner edges lie on the sides of the top block, 18 units out and between 70 and 84 high, so
  // the wings move with that block's height.
  const Shape wings = Union(Polygon({{cx - s * 18, f.foot - s * 84}, {cx - s * 46, f.foot - s * 96}, {cx - s * 18, f.foot - s * 70}}),
                            Polygon({{cx + s * 18, f.foot - s * 84}, {cx + s * 46, f.foot - s * 96}, {cx + s * 18, f.foot - s * 70}}));
  p.Solid(wings, kGold);
}

void Tower(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 28);
  const Shape shaft = Rect({cx - s * 20, f.foot - s * 74, s * 40, s * 74});
  Shape top = Rect({cx - s * 26, f.foot - s * 84, s * 52, s * 12}, s * 1);
  // Three battlements 12 wide at a step of 20 start at -26, -6 and 14, so the last ends at 26,
  // flush with the cap. Each reaches 1 unit down into the cap, which makes the union one piece.
  for (int i = 0; i < 3; ++i) top = Union(top, Rect({cx - s * 26 + i * s * 20, f.foot - s * 92, s * 12, s * 9}));
  p.Solid(shaft, kStone);
  p.Solid(top, kStone);
  p.Solid(Rect({cx - s * 7, f.foot - s * 22, s * 14, s * 22}, s * 6), kWoodDark);
  DrawWindow(p.c, {cx - s * 5, f.foot - s * 58, s * 10, s * 14}, p.grey, p.line);
  p.Solid(Capsule({cx, f.foot - s * 92}, {cx, f.foot - s * 112}, s * 1.2), kWoodDark);
  p.Fill(Polygon({{cx, f.foot - s * 112}, {cx + s * 18, f.foot - s * 107}, {cx, f.foot - s * 102}}), kRed);
}

void BigTree(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 34);
  p.Solid(Band({{cx, f.foot}, {cx + s * 2, f.foot - s * 46}}, s * 18, s * 10), kBark);
  // The middle circle reaches down to 42 units, so the crown, drawn later, covers the trunk's top
  // end at 46.
  const Shape crown = Union(Union(Circle(cx, f.foot - s * 72, s * 30), Circle(cx - s * 26, f.foot - s * 54, s * 22)),
                            Circle(cx + s * 26, f.foot - s * 54, s * 22));
  p.Solid(crown, kLeaf);
  p.Shine(crown, 0.3);
  for (const Point at : {Point{cx - s * 14, f.foot - s * 66}, Point{cx + s * 16, f.foot - s * 78}, Point{cx + s * 6, f.foot - s * 50}}) {
    p.Fill(Circle(at.x, at.y, s * 4), kRed);  // apples
  }
}

void WhiteBear(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  p.Solid(Ellipse(cx, f.foot - s * 8, s * 48, s * 9), kIce);
  // A changed copy of the frame lifts the bear 8 units, to the middle of the ice, and shrinks it
  // to nine tenths. The ears' top, 94 units in Bear, comes to 94 * 0.9 + 8 = 92.6 here. Bear casts
  // its own shadow from this frame, so it falls on the ice; the pen's line width stays unscaled.
  Frame onIce = f;
  onIce.foot -= s * 8;
  onIce.s *= 0.9;
  Bear(p, onIce, kPolarFur, kPolarFur);
}

void Snake(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 40);
  std::vector<Point> coil;
  for (int i = 0; i <= 48; ++i) {
    // The body is a rising spiral of 1.3 turns, sampled at 49 points. The radius shrinks from 36
    // to 14 units, the 0.45 flattens the rings as if seen from the side, and t lifts the coil by
    // 40. It starts 36 right and 22 up, and ends about 4 left and 68 up.
    const double t = i / 48.0, a = t * 2.6 * std::numbers::pi;
    const double r = s * (36 - 22 * t);
    coil.push_back({cx + std::cos(a) * r, f.foot - s * 22 - std::sin(a) * r * 0.45 - t * s * 40});
  }
  const Shape body = Band(coil, s * 16, s * 10);
  p.Solid(body, kSnake);
  // The last point places skull, eye and tongue, so they follow when the spiral's numbers change.
  // The loop always adds points, so back() is valid.
  const Point head = coil.back();
  const Shape skull = Ellipse(head.x + s * 6, head.y - s * 4, s * 12, s * 9);
  p.Solid(skull, kSnake);
  // The strip spans the whole width, and the intersection keeps only the part on the body, so the
  // belly colour can't spill onto the map.
  p.Fill(Intersect(body, Rect({0, f.foot - s * 20, f.w, s * 4})), WithAlpha(kBelly, 0.8));
  p.Fill(Circle(head.x + s * 10, head.y - s * 7, s * 2.5), kInk);
  // The tongue starts 17 units out, just inside the skull's edge at 18, so no gap shows.
  p.Fill(Path({{head.x + s * 17, head.y - s * 2}, {head.x + s * 26, head.y}, {head.x + s * 30, head.y - s * 4}}, s * 1), kRed);
}

void Chest(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 44);
  // Painted first, so that only a slit of gold shows: the lid ends at 52 units and the box begins
  // at 46. The coins drawn last break the lid's lower edge.
  p.Solid(Ellipse(cx, f.foot - s * 50, s * 34, s * 14), kGold);  // the treasure heaped inside
  const Shape lid = Polygon({{cx - s * 44, f.foot - s * 52}, {cx - s * 30, f.foot - s * 88}, {cx + s * 30, f.foot - s * 88}, {cx + s * 44, f.foot - s * 52}});
  p.Solid(lid, kWood);
  const Shape box = Rect({cx - s * 42, f.foot - s * 46, s * 84, s * 46}, s * 3);
  p.Solid(box, kWood);
  // The second strap starts at 26, not 30, because x is its left edge: the straps cover -30 to -26
  // and 26 to 30.
  for (double x : {cx - s * 30, cx + s * 26}) p.Fill(Rect({x, f.foot - s * 46, s * 4, s * 46}), kGold);
  p.Solid(Rect({cx - s * 6, f.foot - s * 40, s * 12, s * 14}, s * 2), kGold);
  for (int i = 0; i < 3; ++i) p.Fill(Circle(cx - s * 16 + i * s * 16, f.foot - s * 56, s * 6), Shade(kGold, 1.15));
}

void Fight(const Pen& p, const Frame& f) {
  const double s = f.s, cx = f.cx;
  Shadow(p, f, s * 34);
  // The sign mirrors one sword into two. The blades cross on the middle line about 52 units up,
  // and the shield, drawn afterwards, covers the crossing.
  for (int side : {-1, 1}) {
    const Shape blade = Capsule({cx - side * s * 38, f.foot - s * 96}, {cx + side * s * 30, f.foot - s * 18}, s * 4);
    p.Solid(blade, kSteel);
    p.Solid(Capsule({cx + side * s * 18, f.foot - s * 40}, {cx + side * s * 38, f.foot - s * 24}, s * 3), kGold);
  }
  const Shape shield = Polygon({{cx - s * 26, f.foot - s * 80}, {cx + s * 26, f.foot - s * 80}, {cx + s * 26, f.foot - s * 46}, {cx, f.foot - s * 18}, {cx - s * 26, f.foot - s * 46}});
  p.Solid(shield, kRed);
  p.Fill(Grow(Polygon(StarPoints({cx, f.foot - s * 56}, s * 14, s * 6)), 0), kGold);
}

// The time and error arguments are left unnamed and unused, and the result is always true. A new
// kind needs both a name in the Choice list and a branch below; with the name alone nothing would
// be painted and the call would still succeed.
bool PaintLandmark(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind =
      keys.Choice("kind", {"bear", "gate", "house", "ship", "statue", "totem", "tower", "tree", "white_bear", "snake", "chest", "fight"});
  const bool grey = keys.Flag("grey", false);
  // The smaller ratio wins, so the picture keeps its proportions: 200 by 112 and 100 by 224 both
  // give a unit of 1, and the spare room is left at the sides or above.
  const double unit = std::min(size.w / 100.0, size.h / 112.0);  // 100 units wide, 112 high at most
  const Frame f{size.w, size.h, size.h - unit * 6, unit, size.w / 2};
  // Lines scale with the picture but never go below 1: a unit of 0.3 would give 0.75 and is raised
  // to 1.
  const Pen pen{c, grey, std::max(1.0, unit * 2.5)};
  if (kind == "bear") Bear(pen, f, kFur, kMuzzle);
  if (kind == "gate") Gate(pen, f);
  if (kind == "house") House(pen, f);
  if (kind == "ship") Ship(pen, f);
  if (kind == "statue") Statue(pen, f);
  if (kind == "totem") Totem(pen, f);
  if (kind == "tower") Tower(pen, f);
  if (kind == "tree") BigTree(pen, f);
  if (kind == "white_bear") WhiteBear(pen, f);
  if (kind == "snake") Snake(pen, f);
  if (kind == "chest") Chest(pen, f);
  if (kind == "fight") Fight(pen, f);
  return true;
}

}  // namespace

// One entry serves all the kinds. The list is built on the first call and lives until the program
// ends, so callers may keep the reference.
const std::vector<Painter>& LandmarkPainters() {
  static const std::vector<Painter> painters = {{"landmark", PaintLandmark}};
  return painters;
}

}  // namespace paint
