// The fh font metrics reader over arbitrary bytes: numbers of any length and sign, short and long
// glyph lines, codes out of range, glyphs outside the picture. What is read is measured.
#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/graphics/font_fh.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();

  cFontFH font;
  font.ParseMetrics(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.fh");
  font.loaded = true;  // measured without a picture
  for (const char16_t* text : {u"AB", u"A \u00ADB\n", u"\u0418\u0401\uFFFF"}) font.TextWidth(text, INT_MAX);
  for (int code : {-1, 0, 32, 200, 1048, 65535}) {
    font.HasGlyph(code);
    font.PositionOf(code);
  }
  return 0;
}
