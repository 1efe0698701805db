// The "fhc" font reader over arbitrary bytes. Bad numbers end in GameError; whatever is read gives a
// table of at least 33 glyphs whose every code can be asked for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "presentation/bitmap_font.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  SecondRef<BitmapFont> font = MakeResource<BitmapFont>();
  try {
    font->ReadFhcMemory(data, static_cast<int32_t>(size));
  } catch (const GameError&) {
    return 0;
  }
  font->FinishGlyphs();
  if (font->glyphCount < 33 || font->glyphCount > BitmapFont::kMaxGlyphCount) std::abort();
  for (int32_t code = -1; code < 70000; code += 97) font->GetGlyph(code);
  return 0;
}
