/*
 * Turns the text of a picture recipe into an encoded PNG or JPEG. The text is parsed into a size,
 * a quality and a list of layers; the layers are painted in order onto one canvas, and the result
 * is encoded by the target's extension. Each stage answers false with a message in `error`, and
 * the file conversion is what logs it.
 */
#include "tools/paint/recipe.h"

#include "runtime/log.h"
#include "tools/common/tool_files.h"
#include "tools/paint/words.h"

namespace paint {

namespace {

constexpr size_t kMaxRecipeBytes = 1 << 20;
constexpr int kMaxSide = 4096;

}  // namespace

// Fills a local layer and moves it out at the end, so a refused statement leaves `*out` untouched.
// `line` is kept for the messages PaintLayers may need later, when the text is gone.
bool ParseLayer(const std::vector<std::string>& words, int line, Layer* out, std::string* error) {
  Layer layer;
  layer.line = line;
  double v[4];
  if (words.size() < 6 || !ParseNumber(words[2], -1e6, 1e6, &v[0]) || !ParseNumber(words[3], -1e6, 1e6, &v[1]) ||
      !ParseNumber(words[4], 0, 1e6, &v[2]) || !ParseNumber(words[5], 0, 1e6, &v[3])) {
    *error = "layer PAINTER X Y W H [key=value ...]";
    return false;
  }
  layer.painter = words[1];
  layer.rect = {v[0], v[1], v[2], v[3]};
  // The test for six words above makes `begin() + 6` valid; with exactly six the range is empty
  // and there are no keys to parse.
  if (!layer.keys.Parse({words.begin() + 6, words.end()}, error)) return false;
  *out = std::move(layer);
  return true;
}

bool PaintLayers(Canvas& canvas, const std::vector<Layer>& layers, double phase, std::string* error) {
  for (const Layer& layer : layers) {
    std::string why;
    if (!PaintInto(canvas, layer.painter, layer.rect, layer.keys, phase, &why)) {
      *error = "line " + std::to_string(layer.line) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ParsePicture(std::string_view text, PictureRecipe* out, std::string* error) {
  PictureRecipe recipe;
  const auto statement = [&](const std::vector<std::string>& w, int line) -> std::string {
    std::string why;
    if (w[0] == "picture") {
      // The width doubles as the "picture seen" mark: it starts at 0, and ParseInteger accepts
      // nothing below 1.
      if (recipe.width) return "a second \"picture\"";
      Keys keys;
      if (w.size() < 3 || !ParseInteger(w[1], 1, kMaxSide, &recipe.width) ||
          !ParseInteger(w[2], 1, kMaxSide, &recipe.height) || !keys.Parse({w.begin() + 3, w.end()}, &why)) {
        // A wrong size leaves `why` empty, so the usage line is answered; a message from the key
        // parser goes out as it is.
        return why.empty() ? "picture WIDTH HEIGHT (1 .. 4096) [quality=Q]" : why;
      }
      recipe.quality = keys.Integer("quality", 90, 1, 100);
      return keys.Mistake("picture");
    }
    if (w[0] == "layer") {
      if (!recipe.width) return "\"picture WIDTH HEIGHT\" comes first";
      Layer layer;
      if (!ParseLayer(w, line, &layer, &why)) return why;
      recipe.layers.push_back(std::move(layer));
      return "";
    }
    return "unknown statement \"" + w[0] + "\"";
  };
  if (!ForEachStatement(text, statement, error)) return false;
  if (!recipe.width) {
    *error = "the recipe has no \"picture WIDTH HEIGHT\"";
    return false;
  }
  *out = std::move(recipe);
  return true;
}

bool RenderPicture(const PictureRecipe& recipe, Picture* out, std::string* error) {
  Picture picture(recipe.width, recipe.height);
  Canvas canvas(&picture);
  if (!PaintLayers(canvas, recipe.layers, 0.0, error)) return false;
  *out = std::move(picture);
  return true;
}

bool ConvertPicture(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::string text, error;
  PictureRecipe recipe;
  Picture picture;
  if (!toolfiles::ReadText(source, kMaxRecipeBytes, &text, &error)) {
    kqLog("paint", "%s", error.c_str());
    return false;
  }
  // Rendering runs only after a successful parse, so the width and height it gets are within 1 ..
  // 4096.
  if (!ParsePicture(text, &recipe, &error) || !RenderPicture(recipe, &picture, &error)) {
    kqLog("paint", "%s: %s", source.c_str(), error.c_str());
    return false;
  }
  // The comparison is exact, so ".PNG" or ".jpeg" is refused.
  const std::string extension = target.extension().string();
  std::vector<uint8_t> bytes;
  if (extension == ".png") {
    bytes = imagegen::PngBytes(picture, true);
  } else if (extension == ".jpg") {
    bytes = imagegen::JpegBytes(picture, recipe.quality);
  } else {
    kqLog("paint", "%s: a picture is written as .png or .jpg, not \"%s\"", target.c_str(), extension.c_str());
    return false;
  }
  // No bytes count as a failed encoding, and returning here keeps an empty file from being written
  // over the target.
  if (bytes.empty()) {
    kqLog("paint", "%s: the encoder refused the picture", target.c_str());
    return false;
  }
  if (!toolfiles::WriteFile(target, std::move(bytes), &error)) {
    kqLog("paint", "%s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace paint
