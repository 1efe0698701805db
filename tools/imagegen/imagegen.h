#pragma once
// The picture generator: small pictures made in code and encoded as PNG (through libpng), JPEG
// (through libjpeg) or TGA, in every variant the engine's readers meet, for the tests, the fuzz
// seeds, the benchmarks and the sample data.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace imagegen {

// An RGBA picture, rows top-down.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Picture() = default;
  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  const uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
  void Set(int x, int y, uint32_t rgbaValue);  // 0xRRGGBBAA
};

// A colourful test picture: smooth gradients with a few hard edges (compresses like artwork).
Picture TestPattern(int width, int height, bool withAlpha);

// PNG in any form the format allows. `rows` holds the packed rows as PNG stores them (bit depth
// and channels of the colour type, 16-bit samples big-endian), top-down.
struct PngOptions {
  int width = 0, height = 0;
  int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<uint8_t> rows;
  std::vector<uint8_t> palette;       // red, green, blue per entry
  std::vector<uint8_t> transparency;  // the tRNS chunk's bytes, when not empty
};
std::vector<uint8_t> PngBytes(const PngOptions& options);
// An 8-bit RGBA (or RGB) PNG of a picture.
std::vector<uint8_t> PngBytes(const Picture& picture, bool withAlpha = true);

// A baseline JPEG of a picture: colour, or grey (the mean of the channels).
std::vector<uint8_t> JpegBytes(const Picture& picture, int quality = 90, bool grey = false);

// TGA: true-colour (24 or 32 bits, blue first), 16-bit 5-5-5, or 8-bit with or without a colour
// map; bottom-up unless `topDown`; optionally run-length encoded and with an identification field.
struct TgaOptions {
  int bits = 32;
  bool topDown = false;
  bool runLength = false;
  std::string identification;
  std::vector<uint8_t> colourMap;  // 8-bit pictures: blue, green, red per entry (empty: none)
};
// `pixels` in the file's own layout, rows top-down, width x height x bits / 8 bytes.
std::vector<uint8_t> TgaBytes(int width, int height, const std::vector<uint8_t>& pixels,
                              const TgaOptions& options);
// A picture as a 32-, 24- or 16-bit TGA, or 8-bit grey.
std::vector<uint8_t> TgaBytes(const Picture& picture, const TgaOptions& options);

// Writes a file safely (tools/common/tool_files.h), making its folders; false with a log line.
bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace imagegen
