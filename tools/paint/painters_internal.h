#pragma once
// What the painter families share: their table entries and the palette.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/paint/canvas.h"
#include "tools/paint/painters.h"

namespace paint {

struct Size {
  double w = 0, h = 0;
};

struct Painter {
  const char* name;
  // Paints into (0, 0) .. size; false with `error` set for what the keys cannot say (a missing
  // face); bad key values are the keys' own mistakes.
  bool (*paint)(Canvas& canvas, Size size, Keys& keys, double phase, std::string* error);
};

const std::vector<Painter>& FigurePainters();     // painters_figures.cpp
const std::vector<Painter>& WorkerPainters();     // painters_worker.cpp
const std::vector<Painter>& DruidPainters();      // painters_druid.cpp
const std::vector<Painter>& HutPainters();        // painters_hut.cpp
const std::vector<Painter>& BearPainters();       // painters_bear.cpp
const std::vector<Painter>& FoodPainters();       // painters_food.cpp
const std::vector<Painter>& InterfacePainters();  // painters_interface.cpp
const std::vector<Painter>& FramePainters();      // painters_frames.cpp
const std::vector<Painter>& IconPainters();       // painters_icons.cpp
const std::vector<Painter>& MapPainters();        // painters_map.cpp
const std::vector<Painter>& LandmarkPainters();   // painters_landmarks.cpp
const std::vector<Painter>& BuildingPainters();   // painters_buildings.cpp
const std::vector<Painter>& TreePainters();       // painters_trees.cpp
const std::vector<Painter>& HousePainters();      // painters_houses.cpp
const std::vector<Painter>& FarmPainters();       // painters_farms.cpp
const std::vector<Painter>& MillPainters();       // painters_mills.cpp
const std::vector<Painter>& LandPainters();       // painters_land.cpp
const std::vector<Painter>& MarkPainters();       // painters_marks.cpp
const std::vector<Painter>& KeepsakePainters();   // painters_keepsakes.cpp
const std::vector<Painter>& WeatherPainters();    // painters_weather.cpp
const std::vector<Painter>& TreasurePainters();   // painters_treasures.cpp
const std::vector<Painter>& FirePainters();       // painters_fire.cpp
const std::vector<Painter>& CrossingPainters();   // painters_crossings.cpp
const std::vector<Painter>& WinterPainters();     // painters_winter.cpp
const std::vector<Painter>& ObstaclePainters();   // painters_obstacles.cpp
const std::vector<Painter>& GatePainters();       // painters_gates.cpp
const std::vector<Painter>& SceneryPainters();    // painters_scenery.cpp
const std::vector<Painter>& CoastPainters();      // painters_coast.cpp
const std::vector<Painter>& MagicPainters();      // painters_magic.cpp
const std::vector<Painter>& QuestPainters();      // painters_quests.cpp
const std::vector<Painter>& SheepPainters();      // painters_sheep.cpp
const std::vector<Painter>& DruidQuestPainters(); // painters_druid_quests.cpp
const std::vector<Painter>& LokiPainters();       // painters_loki.cpp
const std::vector<Painter>& CritterPainters();    // painters_critters.cpp
const std::vector<Painter>& CharacterPainters();  // painters_characters.cpp
const std::vector<Painter>& SpiderPainters();     // painters_spiders.cpp
const std::vector<Painter>& NewYearPainters();    // painters_newyear.cpp
const std::vector<Painter>& WaysidePainters();    // painters_wayside.cpp
const std::vector<Painter>& StatuePiecePainters(); // painters_statue_pieces.cpp
const std::vector<Painter>& RayPainters();        // painters_rays.cpp
const std::vector<Painter>& NorthPainters();      // painters_north.cpp
const std::vector<Painter>& EastPainters();       // painters_east.cpp

// The key "seed" (default 1): what picks a painter's random choices.
inline uint32_t Seed(Keys& keys) { return static_cast<uint32_t>(keys.Integer("seed", 1, 0, 1 << 30)); }

// A colour as the disabled interface shows it: greyed and paler.
inline Colour Greyed(Colour c) {
  const double grey = 0.3 * c.r + 0.55 * c.g + 0.15 * c.b;
  return Mix(Mix(c, {grey, grey, grey, c.a}, 0.8), {200, 196, 188, c.a}, 0.25);
}

enum class Season { kSummer, kAutumn, kWinter };
// The key "season" (summer, autumn or winter) of the painters that paint trees.
Season SeasonOf(Keys& keys);

// A tree with its foot at (x, y), `height` tall: a round crown or a pine, `tint` times its
// colours, in its season's colours.
void Tree(Canvas& canvas, double x, double y, double height, bool pine, double tint, Season season = Season::kSummer);

// The palette: dark ink for outlines, warm wood and parchment, fresh greens and blues, gold.
inline constexpr Colour kInk{58, 34, 18, 1};
inline constexpr Colour kWoodLight{214, 152, 86, 1};
inline constexpr Colour kWood{170, 108, 52, 1};
inline constexpr Colour kWoodDark{112, 66, 30, 1};
inline constexpr Colour kParchment{250, 238, 206, 1};
inline constexpr Colour kParchmentDark{232, 208, 160, 1};
inline constexpr Colour kGold{244, 196, 72, 1};
inline constexpr Colour kLeaf{92, 168, 58, 1};
inline constexpr Colour kLeafDark{52, 118, 44, 1};
inline constexpr Colour kLeafLight{170, 218, 96, 1};
inline constexpr Colour kWater{62, 150, 214, 1};
inline constexpr Colour kWaterDeep{34, 96, 168, 1};
inline constexpr Colour kSand{232, 204, 140, 1};
inline constexpr Colour kShadow{20, 12, 6, 0.35};
inline constexpr Colour kWhite{255, 255, 255, 1};
inline constexpr Colour kBark{122, 80, 44, 1};
inline constexpr Colour kStone{158, 154, 146, 1};
inline constexpr Colour kSteel{180, 188, 196, 1};
// The worker's own colours, which its icons share.
inline constexpr Colour kSkin{238, 196, 156, 1};
inline constexpr Colour kHair{112, 70, 34, 1};
inline constexpr Colour kTunic{60, 120, 200, 1};

// What glyphs and landmarks draw with: plain, or greyed (the disabled icons, the map's landmarks
// before their level is won).
struct Pen {
  Canvas& c;
  bool grey = false;
  double line = 1.5;  // the ink outline

  Colour Tone(Colour col) const { return grey ? Greyed(col) : col; }
  Paint Tone(Paint p) const {
    if (!grey) return p;
    return [p](double x, double y) { return Greyed(p(x, y)); };
  }
  void Fill(const Shape& s, Colour col) const { c.Fill(s, Tone(col)); }
  void Fill(const Shape& s, const Paint& p) const { c.Fill(s, Tone(p)); }
  // The shape in its ink outline, filled lighter at the top.
  void Solid(const Shape& s, Colour col) const {
    c.Fill(Grow(s, line), Tone(kInk));
    const Box b = s.bounds;
    c.Fill(s, Tone(Vertical(b.y, b.y + b.h, Shade(col, 1.18), Shade(col, 0.78))));
  }
  // A soft highlight near the top left of a shape.
  void Shine(const Shape& s, double alpha = 0.35) const {
    const Box b = s.bounds;
    c.Fill(Intersect(s, Ellipse(b.x + b.w * 0.35, b.y + b.h * 0.25, b.w * 0.3, b.h * 0.18)), WithAlpha(kWhite, alpha));
  }
};

// The figures' own (painters_worker.cpp). A figure's facing on the screen: x to the right, y
// towards the viewer.
struct Facing {
  double x, y;
};
// The key "facing" (s, n, ne, e, se, sw, w, nw; s when left out).
Facing FacingOf(Keys& keys);
// A stroke through one loop of the phase: rising slowly from the blow at `hit` (0 .. 1 of the loop)
// to raised, then coming down fast. 0 at the blow, 1 raised.
double Stroke(double phase, double hit);
// Lit from the upper left: lighter at the top of a round part, darker at its bottom.
Paint Rounded(Colour c, double cx, double cy, double rx, double ry);
// A part of a figure: the shape in its paint inside a one-unit line of `outline`.
inline void Outlined(Canvas& c, const Shape& s, const Paint& paint, Colour outline) {
  c.Fill(Grow(s, 1.0), outline);
  c.Fill(s, paint);
}

// The ten corners of a five-pointed star about `centre`, its first point straight up (turned by
// `turn` radians, clockwise on the screen).
std::vector<Point> StarPoints(Point centre, double outer, double inner, double turn = 0);

// A building's window: an ink frame, glass lit warm (dark in a ruin), a cross of glazing bars.
void DrawWindow(Canvas& c, Box win, bool dark, double line);
// Three planks fallen before a ruin, on the ground line across its width: each `length` long and
// `thickness` thick, tilted up and down by `tilt` in turn, starting at `first` of the width.
void DrawFallenPlanks(Canvas& c, double width, double ground, double s, double line, double first, double length,
                      double tilt, double thickness);

}  // namespace paint
