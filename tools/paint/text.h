#pragma once
// Lettering for the painters: a line of text as a shape, so that it takes the same fills,
// gradients, outlines and shadows as every other shape.
//
// The glyphs come from a TrueType face of the DejaVu folder (fontbaker::kDejaVuFolder, named by
// its file name only), checked with fontbaker::CheckTrueType before stb_truetype reads it. Each
// letter becomes a signed distance field reaching 16 pixels beyond its outline, made at the
// canvas's pixel size up to 128 pixels to the em and scaled up beyond (a field scales smoothly);
// a letter met twice is made once. The line's distance is the least of its letters'. Faces are read
// once per run.

#include <string>
#include <string_view>

#include "tools/paint/canvas.h"

namespace paint {

struct TextLayout {
  std::string face = "DejaVuSans-Bold.ttf";
  double size = 32;    // the em, in canvas units
  double spacing = 0;  // added after each letter, in ems
};

// The shape of `text` (UTF-8 of Latin-1 letters at most) set in one line, its ink box centred on
// `centre`, for a canvas of `pixelSize` canvas units a pixel. False with a message for a face that
// cannot be read or a letter it lacks.
bool TextShape(std::string_view text, const TextLayout& layout, Point centre, double pixelSize, Shape* out,
               std::string* error);

}  // namespace paint
