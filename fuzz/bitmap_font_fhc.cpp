// The "fhc" font reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "fuzz/bitmap_font_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  FuzzBitmapFont([&](BitmapFont& font) { font.ReadFhcMemory(data, static_cast<int32_t>(size)); });
  return 0;
}
