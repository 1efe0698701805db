#pragma once
// Plain frames: a filled rectangle with an outline, what the widgets draw where their framed
// pictures are not there yet (list and text fields) and what a button without a template always
// draws.

#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

// The entry fields' look: light parchment in a thin dark-wood edge.
inline constexpr Color kFieldFill{252, 248, 236, 255};
inline constexpr Color kFieldOutline{104, 70, 38, 255};
inline constexpr float kFieldOutlineWidth = 2.0f;

inline void DrawPlainFrame(QuadBatcher& batcher, const QuadRect& rect, Color fill, Color outline, float thickness) {
  batcher.DrawFullImage({}, rect, fill);
  batcher.DrawRectOutline(rect, outline, thickness);
}

}  // namespace Game
