#pragma once
// The painters of the animation writer (animwriter_paint.cpp).

#include <map>
#include <string>

#include "tools/imagegen/imagegen.h"

namespace animwriter {

struct PaintOptions {
  std::string painter;
  int frames = 1;
  std::map<std::string, std::string> keys;  // the recipe's key=value words
};

// Frame `frame` of an animation, painted into a cleared full-frame picture. False with a message
// for an unknown painter or key value.
bool PaintFrame(const PaintOptions& options, int frame, imagegen::Picture* out, std::string* error);
// The shadow of the figures that stand on the ground, alone; false for other painters.
bool PaintShadow(const PaintOptions& options, imagegen::Picture* out);

}  // namespace animwriter
