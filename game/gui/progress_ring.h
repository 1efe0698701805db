#pragma once
// DrawProgressRing: a picture uncovered as a sector that opens clockwise from twelve o'clock, the
// loading ring of the bonus bar's buttons (game/gui/load_button.h) and of the level's objects.
//
//   DrawProgressRing(ring, batcher, {x - left, 0.0f}, button.Load, Color{255, 255, 255, 255});
//
// The picture is the first piece of the first frame of the animation's sprite (its page and
// texture rectangle), stretched over the sprite's bounding box placed at the point. A fraction f
// sweeps the angle a = pi x (sin(pi f - pi / 2) + 1), eased in and out over 0 .. 2 pi; f <= 0
// draws nothing and f >= 1 the whole circle.
//
// Geometry, in the unit square of the box (u right, v down) about its centre: a fan of one
// triangle per edge piece the sweep reaches (the right half of the top edge, the right, bottom and
// left edges, the left half of the top edge: 1 to 5), the last one ending where the ray at a
// leaves the square; then two triangles laying a strip along that ray on the side the sweep moves
// toward, s / min(box width, box height) wide, s = 3 pixels, growing in over the first 0.2 radians
// and vanishing over the last 0.2. The strip's two outer corners take alpha 0, so the leading edge
// fades out. Every vertex takes the colour; 3 x (fan + 2) vertices go to the batcher at once
// (QuadBatcher::SetImage, QuadBatcher::AddTriangles).
//
// An animation without a sprite, or a sprite without a piece, draws nothing.

#include "presentation/animation_player.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"

class QuadBatcher;

namespace Game {

// The angle the ring sweeps at a fraction: 0 at or below 0, 2 pi at or above 1.
float ProgressRingAngle(float fraction);

void DrawProgressRing(const Handle<Animation>& image, QuadBatcher& batcher, Point at, float fraction, Color colour);

}  // namespace Game
