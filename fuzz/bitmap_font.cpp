// The ".font" reader over arbitrary bytes (XML text, or binary XML after "BIN").
#include <cstddef>
#include <cstdint>

#include "fuzz/bitmap_font_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBitmapFont([&](BitmapFont& font) { font.ReadFontMemory(data, size); });
  return 0;
}
