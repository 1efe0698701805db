#include "game/gui/progress_ring.h"

#include <algorithm>
#include <cmath>

#include "presentation/image.h"
#include "presentation/quad_batcher.h"
#include "presentation/sprite_animation.h"

namespace Game {

namespace {

constexpr float kStripWidth = 3.0f;  // pixels
constexpr float kStripRamp = 0.2f;   // radians over which the strip grows in and vanishes

// The ends of the five edge pieces, clockwise from the middle of the top edge, and their angles
// from straight up.
constexpr Point kPieceEnds[5] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
constexpr float kPieceEndAngles[5] = {kPi * 0.25f, kPi * 0.75f, kPi * 1.25f, kPi * 1.75f, kTwoPi};
constexpr Point kCentre{0.5f, 0.5f};

// Where the ray from the centre at angle a (clockwise from straight up) leaves the unit square.
Point RayExit(float a) {
  const float dx = SinF(a), dy = -CosF(a);
  const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {kCentre.x + dx * k, kCentre.y + dy * k};
}

// The strip's width in pixels at the swept angle.
float StripPixels(float a) {
  if (a < kStripRamp) return kStripWidth * a / kStripRamp;
  if (a > kTwoPi - kStripRamp) return kStripWidth * (kTwoPi - a) / kStripRamp;
  return kStripWidth;
}

}  // namespace

float ProgressRingAngle(float fraction) {
  if (!(fraction > 0.0f)) return 0.0f;
  if (fraction >= 1.0f) return kTwoPi;
  return kTwoPi * (SinF(kPi * fraction - kHalfPi) + 1.0f) * 0.5f;
}

void DrawProgressRing(const Handle<Animation>& image, QuadBatcher& batcher, Point at, float fraction, Color colour) {
  if (!image || !(fraction > 0.0f)) return;
  SpriteAnimation* sprite = image->spriteAnimation.Get();
  if (!sprite) return;
  SecondRef<Image> page;
  TextureRect tex;
  sprite->GetFirstPieceImage(page, tex);
  if (!page) return;

  const float a = ProgressRingAngle(fraction);
  const float boxWidth = sprite->boxWidth, boxHeight = sprite->boxHeight;
  const Point origin{at.x + sprite->boxLeft, at.y + sprite->boxTop};
  const Color faded{colour.r, colour.g, colour.b, 0};

  QuadVertex vertices[3 * (5 + 2)];
  int32_t n = 0;
  const auto add = [&](Point uv, Color c) {
    vertices[n++] = QuadVertex{origin.x + uv.x * boxWidth, origin.y + uv.y * boxHeight, c, tex.u + uv.x * tex.du,
                               tex.v + uv.y * tex.dv};
  };

  // The fan: one triangle per edge piece the sweep reaches, the last cut where the ray leaves.
  const Point end = a >= kTwoPi ? kPieceEnds[4] : RayExit(a);
  Point from{0.5f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    const bool last = a <= kPieceEndAngles[i];
    const Point to = last ? end : kPieceEnds[i];
    add(kCentre, colour);
    add(from, colour);
    add(to, colour);
    if (last) break;
    from = to;
  }

  // The strip along the ray, on the side the sweep moves toward (the ray turned a quarter
  // clockwise), its outer corners transparent.
  const float smaller = std::min(boxWidth, boxHeight);
  const float w = smaller > 0.0f ? StripPixels(a) / smaller : 0.0f;
  const Point normal{CosF(a), SinF(a)};
  const Point outerCentre{kCentre.x + normal.x * w, kCentre.y + normal.y * w};
  const Point outerEnd{end.x + normal.x * w, end.y + normal.y * w};
  add(kCentre, colour);
  add(end, colour);
  add(outerEnd, faded);
  add(kCentre, colour);
  add(outerEnd, faded);
  add(outerCentre, faded);

  batcher.SetImage(ResourceRef<Image>(page));
  batcher.AddTriangles(vertices, n);
}

}  // namespace Game
