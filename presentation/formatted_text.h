#pragma once
// Laid-out texts, as the render layer draws them.
//
// A FormattedText holds a font and one glyph item per laid-out character: the glyph, where it is
// drawn relative to the text's origin and how large, and (filled by PrepareTextGlyph just before
// drawing) the image and texture rectangle it is drawn from. A texture rectangle whose left is
// below 0 draws nothing (the space). The text's shadow, embolden and outline switches add passes
// under each glyph (QuadBatcher::DrawTextLayout).
//
//   Handle<Game::FormattedText> text = Create<Game::FormattedText>(font);
//   text->LayOutLine(u"Score: 120");
//   batcher.DrawTextAt(text, 40, 20, Color{255, 255, 255, 255});
//
// Here the layout is one line from a pen at 0; wrapping and alignment belong to the GUI's layout.

#include <cstdint>

#include "presentation/bitmap_font.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {

struct GlyphItem {
  const BitmapFontGlyph* glyph = nullptr;  // the font's, from BitmapFont::GetGlyph
  TextureRect texture;                     // u below 0: draws nothing
  ResourceRef<Image> image;
  int32_t x = 0, y = 0, width = 0, height = 0;  // from the text's origin, pixels
};

class FormattedText : public BaseClass {
 public:
  FormattedText() = default;
  explicit FormattedText(ResourceRef<BitmapFont> textFont) : font(std::move(textFont)) {}

  // Lays the text out as one line: each character's glyph OffsetLeft pixels left of the pen, the
  // pen advancing by Width - OffsetRight. Returns the pen's final position (the line's advance).
  int32_t LayOutLine(std::u16string_view text);

  ResourceRef<BitmapFont> font;
  Array<GlyphItem> items;
  uint8_t shadow = 0;
  uint8_t embolden = 0;
  int32_t outlineThickness = 0;  // 0 or less: none
  Color outlineColor{};
};

}  // namespace Game
