#pragma once
// The pieces of the framed windows (dialogs, pop-up windows): pictures of one folder drawn at
// their own size or stretched and turned over a rectangle, as stored or mirrored left to right.
// A piece's size is its sprite's box.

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

}  // namespace Game
