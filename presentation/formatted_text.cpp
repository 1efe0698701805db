#include "presentation/formatted_text.h"

#include <algorithm>
#include <cstdint>

namespace Game {

int32_t FormattedText::LayOutLine(std::u16string_view text) {
  items.Clear();
  if (!font) return 0;
  // Glyph values lie within 16 bits; the pen of a very long line is kept within 32.
  const auto clamped = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  int64_t pen = 0;
  for (const char16_t unit : text) {
    const BitmapFontGlyph& g = font->GetGlyph(unit);
    GlyphItem item;
    item.glyph = &g;
    item.x = clamped(pen - g.OffsetLeft);
    item.width = g.Width;
    item.height = g.Height;
    items.Append(std::move(item));
    pen += static_cast<int64_t>(g.Width) - g.OffsetRight;
  }
  return clamped(pen);
}

}  // namespace Game
