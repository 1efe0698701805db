#pragma once
// The pieces of the framed windows (dialogs, pop-up windows): pictures of one folder drawn at
// their own size or stretched and turned over a rectangle, as stored or mirrored left to right.
// A piece's size is its sprite's box.

#include <numbers>

#include "presentation/animation_player.h"
#include "presentation/quad_batcher.h"
#include "runtime/color.h"
#include "runtime/geometry.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

struct PieceSize {
  float w = 0.0f;
  float h = 0.0f;
};

// The sprite's box size; 0 x 0 without a sprite.
inline PieceSize SizeOf(const Animation& piece) {
  const SpriteAnimation* sprite = piece.spriteAnimation.Get();
  return sprite ? PieceSize{sprite->boxWidth, sprite->boxHeight} : PieceSize{};
}

// The registered picture folder + name; GameError when there is none.
inline Handle<Animation> LoadPiece(const char* folder, const char* name) {
  return Animation::Make(String(folder) + name);
}

// v at the nearest whole pixel, an exact half going down.
inline float Px(float v) { return static_cast<float>(NearestPixel(v)); }

// At its own size with its origin at `at`.
inline void DrawPieceAt(QuadBatcher& batcher, Animation& piece, Point at, bool mirrored, Color colour) {
  piece.flipX = mirrored ? 1 : 0;
  piece.Draw(batcher, at, colour);
  piece.flipX = 0;
}

// Stretched over `rect`, turned by `angle` radians (clockwise) about `pivot` (fractions of rect).
inline void DrawPieceIn(QuadBatcher& batcher, Animation& piece, const QuadRect& rect, bool mirrored, Color colour,
                        float angle = 0.0f, Point pivot = {}) {
  piece.flipX = mirrored ? 1 : 0;
  piece.DrawRotated(batcher, rect.x, rect.y, rect.width, rect.height, angle, pivot, colour);
  piece.flipX = 0;
}

// A frame of two pieces over `rect`: the corner piece shows the top-left corner and is turned a
// quarter more for each corner clockwise; the edge piece shows the top edge, its outer side up,
// and is stretched along each edge between the corners and turned the same way, each edge as
// thick as the corner. The bottom edge leaves out [gapLeft, gapLeft + gapWidth) (no gap when the
// width is 0).
inline void DrawTurnedFrame(QuadBatcher& batcher, Animation& corner, Animation& edge, const QuadRect& rect,
                            Color colour, float gapLeft = 0.0f, float gapWidth = 0.0f) {
  constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
  constexpr Point kMiddle{0.5f, 0.5f};
  const PieceSize c = SizeOf(corner);
  const float right = rect.x + rect.width - c.w, bottom = rect.y + rect.height - c.h;
  DrawPieceIn(batcher, corner, {rect.x, rect.y, c.w, c.h}, false, colour, 0.0f, kMiddle);
  DrawPieceIn(batcher, corner, {right, rect.y, c.w, c.h}, false, colour, kQuarter, kMiddle);
  DrawPieceIn(batcher, corner, {right, bottom, c.w, c.h}, false, colour, 2.0f * kQuarter, kMiddle);
  DrawPieceIn(batcher, corner, {rect.x, bottom, c.w, c.h}, false, colour, 3.0f * kQuarter, kMiddle);
  const float left = rect.x + c.w, across = rect.width - 2.0f * c.w, down = rect.height - 2.0f * c.h;
  DrawPieceIn(batcher, edge, {left, rect.y, across, c.h}, false, colour, 0.0f, kMiddle);
  if (gapWidth > 0.0f) {
    DrawPieceIn(batcher, edge, {left, bottom, gapLeft - left, c.h}, false, colour, 2.0f * kQuarter, kMiddle);
    const float after = gapLeft + gapWidth;
    DrawPieceIn(batcher, edge, {after, bottom, right - after, c.h}, false, colour, 2.0f * kQuarter, kMiddle);
  } else {
    DrawPieceIn(batcher, edge, {left, bottom, across, c.h}, false, colour, 2.0f * kQuarter, kMiddle);
  }
  // The sides: the edge laid across the side's middle, then turned upright about it.
  const float sideY = rect.y + c.h + (down - c.w) * 0.5f;
  DrawPieceIn(batcher, edge, {right + (c.w - down) * 0.5f, sideY, down, c.w}, false, colour, kQuarter, kMiddle);
  DrawPieceIn(batcher, edge, {rect.x + (c.w - down) * 0.5f, sideY, down, c.w}, false, colour, 3.0f * kQuarter,
              kMiddle);
}

}  // namespace Game
