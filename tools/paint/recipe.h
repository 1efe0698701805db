#pragma once
// Recipes: the text in which pictures are ordered from the painters (tools/paint/painters.h), one
// statement a line (its words as tools/paint/words.h reads them).
//
// A layer statement, shared by the picture recipes and the animation writer's recipes:
//   layer PAINTER X Y W H [key=value ...]   PAINTER paints into the rectangle X, Y, W, H (canvas
//                                           units) over what is painted so far
//
// A picture recipe (".png.picture", ".jpg.picture") makes one picture file:
//   picture WIDTH HEIGHT [quality=Q]        first: the size in pixels (1 .. 4096), for a JPEG its
//                                           quality (1 .. 100, default 90)
//   layer ...                               the layers, bottom first
// A PNG keeps what the layers leave transparent; a JPEG shows it black. The same recipe gives the
// same bytes.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/paint/canvas.h"
#include "tools/paint/painters.h"

namespace paint {

struct Layer {
  int line = 0;
  std::string painter;
  Box rect;
  Keys keys;
};

// A layer statement's words (the first is "layer"); false with a message.
bool ParseLayer(const std::vector<std::string>& words, int line, Layer* out, std::string* error);
// Paints the layers in order; false with "line N: ..." for the first that fails.
bool PaintLayers(Canvas& canvas, const std::vector<Layer>& layers, double phase, std::string* error);

struct PictureRecipe {
  int width = 0, height = 0;
  int quality = 90;
  std::vector<Layer> layers;
};

// Reads a picture recipe; false with "line N: ..." (or a word on the whole recipe).
bool ParsePicture(std::string_view text, PictureRecipe* out, std::string* error);
bool RenderPicture(const PictureRecipe& recipe, Picture* out, std::string* error);
// Writes `target` (".png" or ".jpg") from the recipe file `source`, safely (tools/common/
// tool_files.h); false with a log line naming the file.
bool ConvertPicture(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace paint
