// The picture recipes over arbitrary text: the reader of the statements and their keys, and the
// painters on the small pictures among them (painting time grows with the picture, so a recipe
// of more than 64 x 64 pixels is only read).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "tools/paint/recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  paint::PictureRecipe recipe;
  std::string error;
  if (!paint::ParsePicture(std::string_view(reinterpret_cast<const char*>(data), size), &recipe, &error)) return 0;
  if (recipe.width * recipe.height > 64 * 64) return 0;
  imagegen::Picture picture;
  (void)paint::RenderPicture(recipe, &picture, &error);
  return 0;
}
