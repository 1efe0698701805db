/*
 * Turns a text recipe into the bytes of a one-picture Windows cursor file. ConvertRecipe reads the
 * source, hands its text to RenderRecipe and writes the result. RenderRecipe first has Parse fill
 * a Recipe, then appends directory, bitmap header, colour rows and mask in one forward pass. Parse
 * makes the size and hot spot checks on which that layout relies, so the output stays untouched
 * until it has succeeded.
 */
#include "tools/cursorgen/cursorgen.h"

#include <array>
#include <sstream>

#include "runtime/byte_order.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace cursorgen {

namespace {

constexpr int kMaxSide = 256;
constexpr size_t kMaxRecipeBytes = 1 << 20;  // a 256 x 256 picture and its colours are 70 KB

struct Recipe {
  int hotX = 0;
  int hotY = 0;
  std::array<uint32_t, 256> colours{};  // BGRA by character; 0 is transparent
  std::vector<std::string> rows;
};

bool Parse(const std::string& text, Recipe& r, std::string* error) {
  std::istringstream in(text);
  std::string line;
  bool picture = false;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Once the picture has begun there is no way back to statements: a line starting with '#' or
    // "hotspot" is a row too, so colours and hot spot must come before it. Blank lines add no row.
    if (picture) {
      if (line.empty()) continue;
      // RenderRecipe takes the width from the first row and indexes the others with it, so a
      // shorter row would be read past its end.
      if (!r.rows.empty() && line.size() != r.rows[0].size()) {
        *error = "line " + std::to_string(number) + ": picture rows differ in length";
        return false;
      }
      r.rows.push_back(line);
      continue;
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word[0] == '#') continue;
    if (word == "picture") {
      picture = true;
    } else if (word == "hotspot") {
      if (!(words >> r.hotX >> r.hotY)) {
        *error = "line " + std::to_string(number) + ": hotspot X Y";
        return false;
      }
    } else if (word == "colour") {
      std::string name, rgb, alphaText = "255";
      // Without a third word the extraction fails before touching alphaText, and "255" stays.
      words >> name >> rgb >> alphaText;
      const bool hex = rgb.size() == 6 && rgb.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
      // Checking digits and length first keeps std::stoul from throwing; 256 marks a malformed
      // alpha and fails the range test below.
      const bool decimal = !alphaText.empty() && alphaText.size() <= 3 &&
                           alphaText.find_first_not_of("0123456789") == std::string::npos;
      const unsigned alpha = decimal ? static_cast<unsigned>(std::stoul(alphaText)) : 256;
      if (name.size() != 1 || !hex || alpha > 255) {
        *error = "line " + std::to_string(number) + ": colour C RRGGBB [A]";
        return false;
      }
      const auto value = static_cast<uint32_t>(std::stoul(rgb, nullptr, 16));
      // Alpha 128 with FF8000 gives 0x80FF8000, stored as the bytes 00 80 FF 80. The unsigned char
      // cast keeps characters above 127 from becoming a negative index.
      r.colours[static_cast<unsigned char>(name[0])] = (alpha << 24) | value;  // BGRA in memory = ARGB value
    } else {
      *error = "line " + std::to_string(number) + ": unknown statement " + word;
      return false;
    }
  }
  const int height = static_cast<int>(r.rows.size());
  const int width = height ? static_cast<int>(r.rows[0].size()) : 0;
  if (width == 0 || width > kMaxSide || height > kMaxSide) {
    *error = "the picture must have 1 to 256 rows and columns";
    return false;
  }
  // Tested only here because the hotspot statement precedes the rows, when the size is not yet
  // known.
  if (r.hotX < 0 || r.hotY < 0 || r.hotX >= width || r.hotY >= height) {
    *error = "the hot spot lies outside the picture";
    return false;
  }
  return true;
}

}  // namespace

bool RenderRecipe(const std::string& recipe, std::vector<uint8_t>* file, std::string* error) {
  Recipe r;
  if (!Parse(recipe, r, error)) return false;
  const int height = static_cast<int>(r.rows.size());
  const int width = static_cast<int>(r.rows[0].size());
  // One bit a pixel, rounded up to whole 32-bit words: 32 columns take 4 bytes, 33 take 8.
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const auto pictureSize = static_cast<uint32_t>(40 + static_cast<size_t>(width) * height * 4 + maskStride * height);

  std::vector<uint8_t>& out = *file;
  out.clear();
  AppendLE16(out, 0);  // cursor file, one picture
  AppendLE16(out, 2);
  AppendLE16(out, 1);
  // The size fields are single bytes, and the format writes 256 as 0.
  out.push_back(static_cast<uint8_t>(width == kMaxSide ? 0 : width));
  out.push_back(static_cast<uint8_t>(height == kMaxSide ? 0 : height));
  out.push_back(0);
  out.push_back(0);
  AppendLE16(out, static_cast<uint32_t>(r.hotX));
  AppendLE16(out, static_cast<uint32_t>(r.hotY));
  AppendLE32(out, pictureSize);
  // The picture starts after the 6-byte file header and its single 16-byte entry.
  AppendLE32(out, 6 + 16);
  // Bitmap header: the stored height counts the colour rows and the mask rows.
  AppendLE32(out, 40);
  AppendLE32(out, static_cast<uint32_t>(width));
  AppendLE32(out, static_cast<uint32_t>(height * 2));
  AppendLE16(out, 1);
  AppendLE16(out, 32);
  for (int i = 0; i < 6; ++i) AppendLE32(out, 0);
  for (int y = height - 1; y >= 0; --y) {  // rows bottom first
    for (char c : r.rows[static_cast<size_t>(y)]) AppendLE32(out, r.colours[static_cast<unsigned char>(c)]);
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t colour = r.colours[static_cast<unsigned char>(r.rows[static_cast<size_t>(y)][static_cast<size_t>(x)])];
      // A set bit marks a transparent pixel, and only alpha 0 counts as one. The leftmost pixel is
      // the highest bit: x = 10 sets 0x20 in byte 1.
      if ((colour >> 24) == 0) row[static_cast<size_t>(x) / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return true;
}

bool ConvertRecipe(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::string text, error;
  std::vector<uint8_t> file;
  if (!toolfiles::ReadText(source, kMaxRecipeBytes, &text, &error)) {
    kqLog("cursorgen", "%s", error.c_str());
    return false;
  }
  if (!RenderRecipe(text, &file, &error)) {
    kqLog("cursorgen", "%s: %s", source.c_str(), error.c_str());
    return false;
  }
  if (!toolfiles::WriteFile(target, std::move(file), &error)) {
    kqLog("cursorgen", "%s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace cursorgen
