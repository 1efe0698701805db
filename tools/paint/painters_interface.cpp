// The interface: panels, buttons in their four states, progress bars and ribbons, in warm wood
// with parchment faces and a dark ink outline.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// Wood: lighter at the top, with long grain streaks.
Paint Wood(Box b, Colour light, Colour dark, uint32_t seed) {
  return [=](double x, double y) {
    const double grain = Fbm(x / 55.0, y / 3.5, seed, 3);
    const double knots = Fbm(x / 18.0, y / 9.0, seed + 7, 2);
    const Colour base = Mix(light, dark, SmoothStep(b.y, b.y + b.h, y) * 0.85);
    return Shade(base, 0.88 + 0.2 * grain + 0.05 * knots);
  };
}

// Parchment: pale, a little mottled, darker towards its edges.
Paint Parchment(Box b, Colour light, Colour dark, uint32_t seed) {
  return [=](double x, double y) {
    const double edge = std::min({x - b.x, b.x + b.w - x, y - b.y, b.y + b.h - y});
    const double mottle = Fbm(x / 30.0, y / 30.0, seed, 3);
    const Colour base = Mix(light, dark, 0.25 + 0.75 * SmoothStep(0.0, b.h, y - b.y) * 0.6);
    return Shade(Mix(dark, base, SmoothStep(0.0, 9.0, edge)), 0.97 + 0.06 * mottle);
  };
}

// A wooden board in its ink outline, a light line along its top.
void WoodenBoard(Canvas& c, Box b, double radius, Colour light, Colour dark, Colour ink, uint32_t seed) {
  c.Fill(Rect(b, radius), ink);
  const Box wood{b.x + 2, b.y + 2, b.w - 4, b.h - 4};
  const Shape board = Rect(wood, radius - 2);
  c.Fill(board, Wood(wood, light, dark, seed));
  c.Fill(Intersect(board, Rect({wood.x, wood.y, wood.w, 2.5}, 0)), WithAlpha(kWhite, 0.28));
}

struct Look {
  Colour woodLight = kWoodLight, woodDark = kWoodDark;
  Colour face = kParchment, faceDark = kParchmentDark;
  Colour ink = kInk;
  double lift = 0;           // the body moved down by this (pressed)
  double innerShade = 0.18;  // the shadow the rim casts on the face
  double glow = 0;           // a golden glow around the body
  double shadow = 0.35;      // the drop shadow's strength
};

// The panel body: ink outline, wooden rim, the face inset by `rim`, an inner shadow under the
// rim's top edge and a light line along the rim's top.
void Body(Canvas& c, Box body, double radius, double rim, const Look& look, bool woodFace, uint32_t seed) {
  body.y += look.lift;
  const Shape outer = Rect(body, radius);
  if (look.shadow > 0) c.Soft(Move(outer, 0, 3 - look.lift), 5, WithAlpha(kShadow, look.shadow));
  if (look.glow > 0) c.Soft(Grow(outer, 1.5), 5, WithAlpha(kGold, look.glow));
  WoodenBoard(c, body, radius, look.woodLight, look.woodDark, look.ink, seed);
  const Box face{body.x + rim, body.y + rim, body.w - 2 * rim, body.h - 2 * rim};
  if (face.w <= 2 || face.h <= 2) return;
  const double faceRadius = std::max(1.0, radius - rim + 2);
  const Shape faceShape = Rect(face, faceRadius);
  c.Fill(Grow(faceShape, 1.5), WithAlpha(look.ink, 0.75));
  if (woodFace) {
    c.Fill(faceShape, Wood(face, Shade(look.woodLight, 0.92), Shade(look.woodDark, 0.92), seed + 3));
  } else {
    c.Fill(faceShape, Parchment(face, look.face, look.faceDark, seed + 3));
  }
  // The rim's shadow on the face, deepest under its top edge.
  c.Fill(faceShape, [=](double, double y) {
    return WithAlpha(look.ink, look.innerShade * (1.0 - SmoothStep(face.y, face.y + 7, y)));
  });
}

bool PaintPanel(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string style = keys.Choice("style", {"parchment", "wood"});
  const double radius = keys.Number("radius", 14, 0, 1000);
  const double rim = keys.Number("rim", 9, 2, 1000);
  const bool shadow = keys.Flag("shadow", true);
  const double glow = keys.Number("glow", 0, 0, 1);
  const uint32_t seed = Seed(keys);
  Look look;
  look.shadow = shadow ? 0.35 : 0;
  look.glow = glow;
  const double margin = shadow ? 6 : 0;
  Body(c, {0, 0, size.w, size.h - margin}, radius, rim, look, style == "wood", seed);
  return true;
}

bool PaintButton(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string state = keys.Choice("state", {"normal", "over", "pressed", "innactive"});
  const double radius = keys.Number("radius", 12, 0, 1000);
  const double rim = keys.Number("rim", 6, 2, 1000);
  const uint32_t seed = Seed(keys);
  Look look;
  if (state == "over") {
    look.woodLight = Mix(kWoodLight, kGold, 0.45);
    look.woodDark = Mix(kWoodDark, kWood, 0.5);
    look.face = Shade(kParchment, 1.04);
    look.faceDark = Mix(kParchmentDark, kParchment, 0.6);
    look.glow = 0.7;
  } else if (state == "pressed") {
    look.woodLight = Shade(kWoodLight, 0.88);
    look.woodDark = Shade(kWoodDark, 0.85);
    look.face = Shade(kParchmentDark, 0.97);
    look.faceDark = Shade(kParchmentDark, 0.86);
    look.innerShade = 0.4;
    look.lift = 2;
    look.shadow = 0.2;
  } else if (state == "innactive") {
    look.woodLight = Greyed(kWoodLight);
    look.woodDark = Greyed(kWoodDark);
    look.face = Greyed(kParchment);
    look.faceDark = Greyed(kParchmentDark);
    look.ink = Greyed(kInk);
    look.shadow = 0.2;
  }
  // Room around the body for the glow at the sides and the drop shadow below.
  const Box body{3, 2, size.w - 6, size.h - 8};
  Body(c, body, radius, rim, look, false, seed);
  // Brass nails at both ends of the rim.
  const double nailR = std::min(rim * 0.32, 3.0);
  for (double x : {body.x + rim / 2 + 0.5, body.x + body.w - rim / 2 - 0.5}) {
    const double y = body.y + look.lift + body.h / 2;
    const Colour brass = state == "innactive" ? Greyed(kGold) : kGold;
    c.Fill(Circle(x, y, nailR + 0.8), WithAlpha(look.ink, 0.8));
    c.Fill(Circle(x, y, nailR),
           Radial({x - nailR * 0.4, y - nailR * 0.4}, nailR * 1.6, Shade(brass, 1.25), Shade(brass, 0.7)));
  }
  return true;
}

// The colour of a filled bar: light at the top, a highlight band, a darker foot.
Paint BarFill(Box ch, Colour fill) {
  const Colour light = Mix(Shade(fill, 1.18), kWhite, 0.3), dark = Shade(fill, 0.62);
  return [=](double, double y) {
    const double t = (y - ch.y) / ch.h;
    Colour c = Mix(light, dark, t);
    if (t > 0.12 && t < 0.42) c = Mix(c, kWhite, 0.28 * (1.0 - std::fabs(t - 0.27) / 0.15));
    return c;
  };
}

// A bar's channel: its content under the shadow of the frame's upper edge.
void Channel(Canvas& c, const Shape& channel, Box ch, const Paint& content) {
  c.Fill(channel, content);
  c.Fill(channel,
         [=](double, double y) { return WithAlpha(kInk, 0.3 * (1.0 - SmoothStep(ch.y, ch.y + ch.h * 0.45, y))); });
}

bool PaintBar(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const std::string part = keys.Choice("part", {"frame", "fill", "shine"});
  const bool full = keys.Flag("full", false);
  const double rim = keys.Number("rim", 6, 2, 1000);
  const Colour fill = keys.ColourOf("fill", "84c448");
  const uint32_t seed = Seed(keys);
  const Box bar{0, 0, size.w, size.h};
  const Box ch{rim, rim, size.w - 2 * rim, size.h - 2 * rim};
  if (ch.w <= 0 || ch.h <= 0) {
    keys.Fail("rim " + keys.Text("rim", "6") + " leaves no channel in a bar " +
              std::to_string(static_cast<int>(size.h)) + " high");
    return true;
  }
  const Shape channel = Rect(ch, ch.h / 2);
  if (part == "frame") {
    WoodenBoard(c, bar, size.h / 2, kWoodLight, kWoodDark, kInk, seed);
    c.Fill(Grow(channel, 1.5), WithAlpha(kInk, 0.8));
    if (full) {
      Channel(c, channel, ch, BarFill(ch, fill));
    } else {
      Channel(c, channel, ch, Vertical(ch.y, ch.y + ch.h, kParchmentDark, kParchment));
    }
  } else if (part == "fill") {
    Channel(c, channel, ch, BarFill(ch, fill));
  } else {
    const Box band{ch.x + ch.h * 0.3, ch.y + ch.h * 0.12, ch.w - ch.h * 0.6, ch.h * 0.34};
    c.Fill(Rect(band, band.h / 2),
           [=](double, double y) { return WithAlpha(kWhite, 0.75 * (1.0 - (y - band.y) / band.h)); });
  }
  return true;
}

bool PaintRibbon(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "c8402e");
  const Colour edge = keys.ColourOf("edge", "f4c448");
  const double w = size.w, h = size.h;
  const double bandTop = h * 0.12, bandH = h * 0.56;
  const double tailTop = h * 0.36, tailH = h * 0.56, tailW = w * 0.2;
  const double inset = w * 0.12;
  const auto tail = [&](bool left) {
    const double x0 = left ? 0 : w, x1 = left ? tailW + inset * 0.4 : w - tailW - inset * 0.4;
    const double notch = left ? tailW * 0.3 : w - tailW * 0.3;
    return Polygon(
        {{x0, tailTop}, {x1, tailTop}, {x1, tailTop + tailH}, {x0, tailTop + tailH}, {notch, tailTop + tailH / 2}});
  };
  const auto fold = [&](bool left) {
    const double xa = left ? inset : w - inset, xb = left ? inset + tailW * 0.4 : w - inset - tailW * 0.4;
    return Polygon({{xa, bandTop + bandH}, {xb, tailTop + tailH}, {xb, bandTop + bandH}});
  };
  const Shape band = Rect({inset, bandTop, w - 2 * inset, bandH}, 2);
  c.Soft(Move(Union(band, Union(tail(true), tail(false))), 0, 4), 6, kShadow);
  for (bool left : {true, false}) {
    c.Fill(Grow(tail(left), 2), kInk);
    c.Fill(tail(left), Vertical(tailTop, tailTop + tailH, Shade(colour, 0.8), Shade(colour, 0.62)));
    c.Fill(fold(left), Shade(colour, 0.42));
  }
  c.Fill(Grow(band, 2), kInk);
  // The band bulges towards the viewer: lighter along its middle.
  c.Fill(band, [=](double, double y) {
    const double t = (y - bandTop) / bandH;
    return Shade(colour, 0.82 + 0.3 * (1.0 - std::fabs(t - 0.4) * 1.6));
  });
  for (double y : {bandTop + bandH * 0.1, bandTop + bandH * 0.9}) {
    c.Fill(Capsule({inset + 6, y}, {w - inset - 6, y}, std::max(1.0, bandH * 0.025)), WithAlpha(edge, 0.9));
  }
  return true;
}

// A line that parts two halves of a window: gold between ink edges, thinning towards its ends, a
// diamond in its middle and a dot either side of it. With gap=N the middle N pixels stay clear
// for a caption laid over the line: no diamond, each half ending in its dot at the gap.
bool PaintSeparator(Canvas& c, Size size, Keys& keys, double, std::string*) {
  const Colour colour = keys.ColourOf("colour", "f0c050");
  const double w = size.w, h = size.h, cy = h / 2;
  const double gap = keys.Number("gap", 0, 0, w * 0.8);
  const double thick = std::max(1.0, h * 0.14);
  const double d = h * 0.42;
  const double left = w / 2 - gap / 2, right = w / 2 + gap / 2;
  const Shape line = gap > 0 ? Union(Band({{h * 0.3, cy}, {left, cy}}, 0.6, 0.6), Band({{right, cy}, {w - h * 0.3, cy}}, 0.6, 0.6))
                             : Band({{h * 0.3, cy}, {w / 2, cy}, {w - h * 0.3, cy}}, 0.6, 0.6);
  const Shape body =
      Union(Band({{h * 0.3, cy}, {left, cy}}, 0.8, thick), Band({{right, cy}, {w - h * 0.3, cy}}, thick, 0.8));
  c.Fill(Grow(body, 1.2), WithAlpha(kInk, 0.85));
  c.Fill(body, Vertical(cy - thick, cy + thick, Shade(colour, 1.2), Shade(colour, 0.75)));
  c.Fill(line, WithAlpha(kWhite, 0.3));
  if (gap <= 0) {
    const Shape diamond = Polygon({{w / 2, cy - d}, {w / 2 + d * 1.2, cy}, {w / 2, cy + d}, {w / 2 - d * 1.2, cy}});
    c.Fill(Grow(diamond, 1.5), kInk);
    c.Fill(diamond, Linear({w / 2 - d, cy - d}, {w / 2 + d, cy + d}, Shade(colour, 1.25), Shade(colour, 0.7)));
  }
  const double dot = gap > 0 ? gap / 2 : d * 2.2;
  for (const double x : {w / 2 - dot, w / 2 + dot}) {
    c.Fill(Circle(x, cy, d * 0.32 + 1.2), kInk);
    c.Fill(Circle(x, cy, d * 0.32), Shade(colour, 1.1));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& InterfacePainters() {
  static const std::vector<Painter> painters = {
      {"panel", PaintPanel},   {"button", PaintButton},       {"bar", PaintBar},
      {"ribbon", PaintRibbon}, {"separator", PaintSeparator},
  };
  return painters;
}

}  // namespace paint
