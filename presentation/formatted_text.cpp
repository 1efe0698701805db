#include "presentation/formatted_text.h"

namespace Game {

int32_t FormattedText::LayOutLine(std::u16string_view text) {
  items.Clear();
  int32_t pen = 0;
  if (!font) return pen;
  for (const char16_t unit : text) {
    const BitmapFontGlyph& g = font->GetGlyph(unit);
    GlyphItem item;
    item.glyph = &g;
    item.x = pen - g.OffsetLeft;
    item.width = g.Width;
    item.height = g.Height;
    items.Append(std::move(item));
    pen += g.Width - g.OffsetRight;
  }
  return pen;
}

}  // namespace Game
