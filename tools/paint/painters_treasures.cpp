// Treasures: the chest on a level, its lid opening over the frames, and the rewards that jump out
// of it (the four resource tokens, the gate key, the two gems, the ring), each filling its frame.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

constexpr Colour kChestInside{44, 26, 14, 1};
constexpr Colour kCoin{255, 214, 90, 1};
constexpr Colour kSilver{214, 222, 232, 1};
constexpr Colour kRuby{214, 40, 56, 1};

// An outlined shape: the ink line, then the fill.
void Inked(Canvas& c, const Shape& s, const Paint& paint, double line) {
  c.Fill(Grow(s, line), kInk);
  c.Fill(s, paint);
}

// The chest from the front, its lid hinged at the back: open=0 shut (the arched lid over the
// body), 1 standing open behind the body with the gold inside shining. The foot lies along the
// frame's bottom, a soft shadow under it.
void Chest(Canvas& c, double w, double h, double open) {
  const double line = std::max(1.2, std::min(w, h) * 0.03);
  const Box body{w * 0.08, h * 0.5, w * 0.84, h * 0.44};
  const Paint wood = Vertical(body.y, body.y + body.h, kWoodLight, kWoodDark);
  const Paint gold = Vertical(0, h, Shade(kGold, 1.15), Shade(kGold, 0.75));
  c.Soft(Ellipse(w / 2, h - line, w * 0.44, h * 0.06), h * 0.04, kShadow);

  if (open > 0) {
    // The lid's inside, rising behind the body as it swings up.
    const double top = body.y - open * h * 0.46;
    const Shape inside = Rect({body.x + w * 0.02, top, body.w - w * 0.04, body.y - top + line}, line);
    Inked(c, inside, Vertical(top, body.y, Shade(kWoodDark, 0.9), kWood), line);
  }
  Inked(c, Rect(body, line), wood, line);
  for (int i = 1; i < 3; ++i) {  // planks along the body
    const double y = body.y + body.h * i / 3;
    c.Fill(Intersect(Rect({body.x, y - line * 0.3, body.w, line * 0.6}, 0), Rect(body, line)),
           Solid(WithAlpha(kInk, 0.35)));
  }
  // The gold rim and the bands down the body.
  Inked(c, Rect({body.x - w * 0.02, body.y - line, body.w + w * 0.04, h * 0.06}, line * 0.5), gold, line * 0.6);
  for (const double x : {0.22, 0.78}) {
    c.Fill(Intersect(Rect({w * (x - 0.05), body.y, w * 0.1, body.h}, 0), Rect(body, line)), gold);
  }
  if (open > 0) {
    // The chest's mouth over the rim, the gold heaped in it shining up, behind what is left of
    // the lid.
    const Shape mouth = Ellipse(w / 2, body.y, body.w * 0.46, h * 0.08 * (0.4 + 0.6 * open));
    c.Fill(Grow(mouth, line * 0.6), kInk);
    c.Fill(mouth, kChestInside);
    for (int i = 0; i < 6; ++i) {  // coins heaped in the mouth
      const double x = w * (0.27 + 0.092 * i), y = body.y + h * 0.01 - h * 0.03 * (i % 2) * open;
      c.Fill(Intersect(Circle(x, y, h * 0.05), mouth), Radial({x - h * 0.01, y - h * 0.02}, h * 0.05, kWhite, kCoin));
    }
    c.Soft(Ellipse(w / 2, body.y - h * 0.04, body.w * 0.36 * open, h * 0.1 * open), h * 0.08,
           WithAlpha({255, 236, 150, 1}, 0.7 * open));
  }
  // The arched lid while shut, flattening as it swings back.
  const double lidHeight = h * 0.4 * (1 - open);
  if (lidHeight > line) {
    const Shape lid =
        Union(Intersect(Ellipse(w / 2, body.y + line, body.w * 0.52, lidHeight), Rect({0, 0, w, body.y + line}, 0)),
              Rect({body.x, body.y - lidHeight * 0.15, body.w, lidHeight * 0.15 + line}, 0));
    Inked(c, lid, Vertical(body.y - lidHeight, body.y, Shade(kWoodLight, 1.1), kWood), line);
    for (const double x : {0.22, 0.78}) {
      c.Fill(Intersect(Rect({w * (x - 0.05), 0, w * 0.1, h}, 0), lid), gold);
    }
    c.Fill(Circle(w * 0.32, body.y - lidHeight * 0.6, h * 0.03), WithAlpha(kWhite, 0.7));  // a glint
  }
  Inked(c, Rect({w * 0.42, body.y, w * 0.16, h * 0.2}, line), gold, line * 0.6);
  if (open == 0)
    c.Fill(
        Union(Circle(w / 2, body.y + h * 0.08, h * 0.03), Rect({w * 0.49, body.y + h * 0.08, w * 0.02, h * 0.07}, 0)),
        kInk);
}

// steps (the frames of the opening, default 6): frame i of them shows the lid i / (steps - 1) open.
bool PaintChest(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const int steps = keys.Integer("steps", 6, 1, 64);
  const double frame = std::round(phase / (2 * std::numbers::pi) * steps);
  const double open = steps > 1 ? std::clamp(frame / (steps - 1), 0.0, 1.0) : 0.0;
  Chest(c, size.w, size.h, open);
  return true;
}

// A round token in a gold rim, its face in `face`.
void Token(Canvas& c, double cx, double cy, double r, Colour face, double line) {
  Inked(c, Circle(cx, cy, r), Radial({cx - r * 0.3, cy - r * 0.3}, r * 1.3, Shade(kGold, 1.2), Shade(kGold, 0.7)),
        line);
  c.Fill(Circle(cx, cy, r * 0.78), Radial({cx - r * 0.25, cy - r * 0.25}, r, Shade(face, 1.2), Shade(face, 0.8)));
}

void FoodToken(Canvas& c, double cx, double cy, double r, double line) {
  Token(c, cx, cy, r, {236, 156, 84, 1}, line);
  const Shape loaf = Ellipse(cx, cy + r * 0.05, r * 0.5, r * 0.32);
  Inked(c, loaf, Vertical(cy - r * 0.3, cy + r * 0.4, {246, 200, 120, 1}, {184, 112, 48, 1}), line * 0.7);
  for (int i = -1; i <= 1; ++i) {  // the slashes across its crust
    const double x = cx + i * r * 0.22;
    c.Fill(Path({{x - r * 0.06, cy - r * 0.12}, {x + r * 0.06, cy + r * 0.1}}, line * 0.4), WithAlpha(kInk, 0.6));
  }
}

void WoodToken(Canvas& c, double cx, double cy, double r, double line) {
  Token(c, cx, cy, r, {120, 170, 84, 1}, line);
  for (const double dy : {-0.18, 0.2}) {  // two logs, their cut ends to the right
    const double y = cy + dy * r;
    Inked(c, Capsule({cx - r * 0.42, y}, {cx + r * 0.3, y}, r * 0.17), Solid(kBark), line * 0.6);
    Inked(c, Circle(cx + r * 0.34, y, r * 0.17), Radial({cx + r * 0.34, y}, r * 0.17, kWoodLight, kWood), line * 0.5);
  }
}

void StoneToken(Canvas& c, double cx, double cy, double r, double line) {
  Token(c, cx, cy, r, {120, 134, 156, 1}, line);
  const Point rocks[] = {{-0.25, 0.12}, {0.22, 0.16}, {0.0, -0.16}};
  for (const Point& p : rocks) {
    const double x = cx + p.x * r, y = cy + p.y * r;
    Inked(c, Ellipse(x, y, r * 0.26, r * 0.2),
          Radial({x - r * 0.08, y - r * 0.08}, r * 0.3, Shade(kStone, 1.25), Shade(kStone, 0.8)), line * 0.6);
  }
}

void SilverToken(Canvas& c, double cx, double cy, double r, double line) {
  Inked(c, Circle(cx, cy, r), Radial({cx - r * 0.3, cy - r * 0.3}, r * 1.3, Shade(kSilver, 1.1), Shade(kSilver, 0.65)),
        line);
  c.Stroke(Circle(cx, cy, r * 0.74), line * 0.6, WithAlpha(kInk, 0.35));
  const Shape star = Polygon(StarPoints({cx, cy}, r * 0.52, r * 0.24));
  c.Fill(Grow(star, line * 0.6), WithAlpha(kInk, 0.55));
  c.Fill(star, Vertical(cy - r * 0.5, cy + r * 0.5, kWhite, Shade(kSilver, 0.85)));
}

// The gate key, lying across the frame: the bow at the upper left, the bit at the lower right.
void GateKey(Canvas& c, double w, double h, double line) {
  const double r = std::min(w, h);
  const Paint gold = Linear({0, 0}, {w, h}, Shade(kGold, 1.2), Shade(kGold, 0.7));
  const Point bow{w * 0.3, h * 0.3}, tip{w * 0.86, h * 0.86};
  const Shape shaft = Capsule(bow, tip, r * 0.07);
  const Shape bit = Union(Rect({w * 0.62, h * 0.74, r * 0.12, r * 0.2}, line * 0.3),
                          Rect({w * 0.74, h * 0.66, r * 0.12, r * 0.14}, line * 0.3));
  const Shape ring = Subtract(Circle(bow.x, bow.y, r * 0.24), Circle(bow.x, bow.y, r * 0.11));
  const Shape key = Union(Union(shaft, bit), ring);
  c.Fill(Grow(key, line), kInk);
  c.Fill(key, gold);
  c.Fill(Circle(bow.x - r * 0.08, bow.y - r * 0.1, r * 0.04), WithAlpha(kWhite, 0.8));
}

// A cut gem: an upper crown of facets over a pointed pavilion, lit from the upper left.
void Gem(Canvas& c, double w, double h, Colour colour, double line) {
  const double cx = w / 2, top = h * 0.18, girdle = h * 0.42, bottom = h * 0.9;
  const Shape gem = Polygon({{w * 0.28, top}, {w * 0.72, top}, {w * 0.92, girdle}, {cx, bottom}, {w * 0.08, girdle}});
  c.Fill(Grow(gem, line), kInk);
  c.Fill(gem, Linear({w * 0.1, top}, {w * 0.9, bottom}, Shade(colour, 1.35), Shade(colour, 0.6)));
  const Shape table = Polygon({{w * 0.36, top}, {w * 0.64, top}, {w * 0.7, girdle}, {w * 0.3, girdle}});
  c.Fill(table, WithAlpha(Shade(colour, 1.5), 0.6));
  for (const double x : {0.3, 0.5, 0.7}) {  // the pavilion's facet lines
    c.Fill(Path({{w * x, girdle}, {cx, bottom}}, line * 0.3), WithAlpha(kInk, 0.35));
  }
  c.Fill(Path({{w * 0.08, girdle}, {w * 0.92, girdle}}, line * 0.3), WithAlpha(kInk, 0.4));
  c.Soft(Circle(w * 0.38, top + h * 0.08, h * 0.05), h * 0.04, WithAlpha(kWhite, 0.9));  // the sparkle
}

// A gold ring seen at a slant, a ruby set in its top.
void Ring(Canvas& c, double w, double h, double line) {
  const double cx = w / 2, cy = h * 0.6, rx = w * 0.36, ry = h * 0.26;
  const Shape band = Subtract(Ellipse(cx, cy, rx, ry), Ellipse(cx, cy + ry * 0.08, rx * 0.72, ry * 0.62));
  c.Fill(Grow(band, line), kInk);
  c.Fill(band, Linear({cx - rx, cy}, {cx + rx, cy}, Shade(kGold, 1.25), Shade(kGold, 0.7)));
  const Point stone{cx, cy - ry};
  Inked(c, Rect({stone.x - w * 0.1, stone.y - h * 0.02, w * 0.2, h * 0.08}, line * 0.4), Solid(Shade(kGold, 0.9)),
        line * 0.5);
  Inked(c, Circle(stone.x, stone.y - h * 0.06, w * 0.12),
        Radial({stone.x - w * 0.04, stone.y - h * 0.1}, w * 0.14, Shade(kRuby, 1.5), kRuby), line * 0.6);
  c.Fill(Circle(stone.x - w * 0.04, stone.y - h * 0.1, w * 0.03), WithAlpha(kWhite, 0.9));
}

// kind=food_token|wood_token|stone_token|silver_token|gate_key|gem_green|gem_yellow|ring.
bool PaintQuestItem(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string kind = keys.Choice("kind", {"food_token", "wood_token", "stone_token", "silver_token", "gate_key",
                                                "gem_green", "gem_yellow", "ring"});
  const double w = size.w, h = size.h, line = std::max(1.0, std::min(w, h) * 0.05);
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - line * 1.5;
  if (kind == "food_token") FoodToken(c, cx, cy, r, line);
  if (kind == "wood_token") WoodToken(c, cx, cy, r, line);
  if (kind == "stone_token") StoneToken(c, cx, cy, r, line);
  if (kind == "silver_token") SilverToken(c, cx, cy, r, line);
  if (kind == "gate_key") GateKey(c, w, h, line);
  if (kind == "gem_green") Gem(c, w, h, {60, 196, 92, 1}, line);
  if (kind == "gem_yellow") Gem(c, w, h, {242, 206, 52, 1}, line);
  if (kind == "ring") Ring(c, w, h, line);
  return true;
}

}  // namespace

const std::vector<Painter>& TreasurePainters() {
  static const std::vector<Painter> painters = {{"chest", PaintChest}, {"questitem", PaintQuestItem}};
  return painters;
}

}  // namespace paint
