#pragma once
// Bitmap fonts: the game's own fonts, one page image holding every glyph and a table of glyph
// records indexed by character code.
//
// Metric files:
// - ".font": an XML document (binary or text). The root element carries "MaximumSymbolIndex"
//   (the highest code); each "Symbol" child gives one glyph: "Name" (its code), "Width",
//   "Height", "OffsetLeft", "OffsetRight" (pixels, truncated), "TextureLeft", "TextureTop",
//   "TextureWidth", "TextureHeight" (fractions of the page). A symbol without "Height" stays
//   missing; codes outside the table are dropped.
// - "fhc": text lines: "W H" (page width, line height); the count N of glyph lines; N lines of
//   "code x y left width right" (a missing value is -1). Every glyph is H high and takes the
//   page's full height.
// Pixel values beyond +-32,767 are cut to it (with a log line), so that the layout's sums of
// them stay integers.
// The page is the metric file's name with ".png" in place of its extension.
//
// The table always holds at least 33 glyphs: glyph 32, the space, is the default glyph; its width
// is a third of the tallest glyph's height. A glyph whose Height is below 0 is missing. The layout
// draws a glyph OffsetLeft pixels left of the pen, Width x Height large, and advances the pen by
// Width - OffsetRight.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/files/file_stream.h"
#include "presentation/image.h"
#include "runtime/resource_registry.h"
#include "runtime/string.h"

namespace Game {
class FormattedText;
}

struct BitmapFontGlyph {
  int32_t OffsetLeft = 0;
  int32_t OffsetRight = 0;
  int32_t Width = 0;
  int32_t Height = -1;
  float TextureLeft = 0.0f;
  float TextureTop = 0.0f;
  float TextureWidth = 0.0f;
  float TextureHeight = 0.0f;

  // A missing glyph: every field 0, Height -1.
  void Init() { *this = BitmapFontGlyph(); }
  bool IsMissing() const { return Height < 0; }
};

class BitmapFont : public ResourceObject {
 public:
  static constexpr int32_t kDefaultGlyph = 32;
  static constexpr int32_t kMaxGlyphCount = 65536;  // one per 16-bit code unit
  static constexpr int32_t kMaxGlyphPixels = 0x7FFF;  // a glyph's sizes and offsets lie within +-this

  BitmapFont() = default;
  ~BitmapFont() override;

  // Reads the glyphs of a ".font" document (data name); a missing file reads as an empty one.
  // Throws GameError for wrongly typed values or a table beyond 65,536 glyphs.
  void ReadFontFile(const String& name);
  void ReadFontMemory(const void* data, size_t size);
  // Reads the glyphs of an "fhc" file; throws GameError when it cannot be opened or holds bad numbers.
  void ReadFhcFile(const String& name);
  void ReadFhcMemory(const void* data, int32_t size);
  // After reading: at least 33 glyphs, the tallest height, the space's width.
  void FinishGlyphs();

  // The glyph of a character code (never none): a negative code gives the space; a code beyond
  // the table or missing falls back to its other-case letter; beyond the table after that, the space.
  const BitmapFontGlyph& GetGlyph(int32_t code) const;
  // Frees the glyph table and releases the page.
  void Destroy();

  ResourceRef<Image> page;
  int32_t glyphCount = 0;
  std::unique_ptr<BitmapFontGlyph[]> glyphs;
  int32_t maxGlyphHeight = 0;
  // While a ".font" file is read: the symbol being read (-1 before its "Name") and its glyph.
  int32_t symbolIndex = -1;
  BitmapFontGlyph scratch;
  // While a metric file is read: how many pixel values were cut to +-kMaxGlyphPixels.
  int32_t cutPixelValues = 0;

 private:
  void MakeTable(int32_t count);
  template <class Read>
  void ReadFont(const char* source, Read&& read);
  void LogCutPixelValues(const char* source) const;
  void ReadFhc(FileStream& stream);
};

// Before a laid-out glyph is drawn: the item's texture rectangle and image become its glyph's
// rectangle and the font's page. Makes sure the runtime atlas exists. Throws GameError for an
// item index outside the text's items.
void PrepareTextGlyph(Game::FormattedText& text, int32_t item);
