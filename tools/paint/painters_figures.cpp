// The small effects: a pulsing glow, a turning star.
#include <algorithm>
#include <cmath>

#include "tools/paint/painters_internal.h"

namespace paint {

namespace {

// Paints two animated figures centred in the frame, both driven by the phase and coloured by the
// same key, and lists them by name for lookup.
bool PaintGlow(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffd040");
  const double cx = size.w / 2.0, cy = size.h / 2.0;
  // The radius swings between 0.35 and 0.95 of the half-side, so it never reaches zero, which the
  // division below needs.
  const double r = (0.65 + 0.3 * std::sin(phase)) * std::min(cx, cy);
  c.Fill(Circle(cx, cy, r), [=](double x, double y) {
    // Capped at 1, or the square root below would get a negative number just past the rim.
    const double d = std::min(1.0, std::hypot(x - cx, y - cy) / r);
    return WithAlpha(Shade(colour, 1.2 - 0.3 * d), std::sqrt(1.0 - d));
  });
  return true;
}

bool PaintStar(Canvas& c, Size size, Keys& keys, double phase, std::string*) {
  const Colour colour = keys.ColourOf("colour", "ffd040");
  const bool outlined = keys.Has("outline");
  const Colour outline = keys.ColourOf("outline", "000000");
  const double cx = size.w / 2.0, cy = size.h / 2.0;
  // The wider margin leaves room for the outline: in a 40 x 40 frame outer is 17.5, and grown by 2
  // it reaches 19.5 of 20.
  const double outer = std::min(cx, cy) - (outlined ? 2.5 : 1.5), inner = outer * 0.45;
  // A phase of 2 pi turns it 72 degrees, which brings a five-pointed star back onto itself.
  const double turn = phase / 5.0;
  const Shape star = Polygon(StarPoints({cx, cy}, outer, inner, turn));
  if (outlined) c.Fill(Grow(star, 2.0), outline);
  // Shaded by height in the frame, so the light stays on top while the star turns.
  c.Fill(star, [=](double, double y) { return Shade(colour, 1.15 - 0.3 * y / size.h); });
  if (outlined) {
    // A lighter upper half of each point, as if the star were folded along its rays.
    c.Fill(Intersect(star, Rect({0, 0, size.w, cy}, 0)), WithAlpha(kWhite, 0.18));
  }
  return true;
}

}  // namespace

const std::vector<Painter>& FigurePainters() {
  static const std::vector<Painter> painters = {
      {"glow", PaintGlow},
      {"star", PaintStar},
  };
  return painters;
}

}  // namespace paint
