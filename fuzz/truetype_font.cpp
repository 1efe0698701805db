// The font baker's check of a TrueType file over arbitrary bytes, and the font set-up it guards:
// what the check passes, stb_truetype sets up and measures (font-wide metrics) without reading
// outside the file. The glyph readers of stb_truetype trust the tables' inner offsets; the baker
// takes its faces from the system's font packages.
#include <stb_truetype.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontbaker/fontbaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> ttf(data, data + size);
  int start = 0;
  std::string error;
  if (!fontbaker::CheckTrueType(ttf, &start, &error)) return 0;
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), start)) return 0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  (void)stbtt_ScaleForMappingEmToPixels(&info, 12.0f);
  return 0;
}
