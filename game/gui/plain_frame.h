#pragma once
// Plain frames: a filled rectangle with an outline, what a button without a template draws.

#include "presentation/quad_batcher.h"
#include "runtime/color.h"

namespace Game {

inline void DrawPlainFrame(QuadBatcher& batcher, const QuadRect& rect, Color fill, Color outline, float thickness) {
  batcher.DrawFullImage({}, rect, fill);
  batcher.DrawRectOutline(rect, outline, thickness);
}

}  // namespace Game
