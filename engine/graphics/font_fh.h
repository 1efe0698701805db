#pragma once
// The "fh" font: a sprite whose picture holds the glyphs, and the text metrics file beside it (the
// sprite's file name with the extension "fh"):
//
//   W H [S]              picture width, line height, optional line spacing
//   N                    the number of glyph lines
//   code x y left width right      (or: code x y width unused)
//   ...
//
// A glyph is the rectangle (x, y + band x H, width, H) of the picture; the picture may hold several
// state bands under each other (disabled, normal, selected, pressed, as many as it has), each H + the
// largest glyph y high. Codes 192-255 also serve as U+0410-U+044F and 168 as U+0401. Codes up to 32
// without a glyph of their own advance by half the line height.
//
// Checked on top of the format: a glyph line with fewer than five numbers or a code beyond 65,535
// is skipped; a glyph that does not lie inside the picture's width (x + width above W, or a
// negative place) is cleared; a picture of no band height counts as one band.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/graphics/graph_font.h"
#include "engine/graphics/sprite.h"

class cFontFH final : public CBaseSprite {
 public:
  struct Position {
    int16_t x = 0, y = 0;
  };
  struct Metrics {
    int16_t width = 0;
    float left = 0, right = 0;
  };

  // Loads the picture as a sprite, then the metrics file and the state bands.
  void Load(int quality) override;
  // Reads the metrics from the text of an fh file (`fileName` names it in log lines); false when
  // the file has no glyph table at all. The band count is not touched.
  bool ParseMetrics(std::string_view text, std::string_view fileName);

  // Band count from the picture height, as stored in the animation period.
  int BandCount() const { return animPeriod > 0 ? animPeriod : 1; }
  // True for a code whose metrics give it a width.
  bool HasGlyph(int code) const;
  const Metrics* MetricsOf(int code) const;
  const Position* PositionOf(int code) const;
  // The width of the first `count` characters, rounded to the nearest integer.
  float TextWidth(const char16_t* text, int count);
  void Draw(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
            uint32_t colour, int state, int horizontalAlignment, int verticalAlignment);

  int32_t lineSpacing = -1;
  int32_t tableSize = 0;
  int32_t lineCount = 0;
  int16_t spaceAdvance = 0;
  int16_t lineHeight = 0;
  int32_t largestY = 0;
  std::vector<Position> positions;
  std::vector<Metrics> metrics;
};

// A cFontFH as a CGraphFont: holds one counted reference to its sprite.
class cWrappedFontFH final : public CGraphFont {
 public:
  explicit cWrappedFontFH(cFontFH* font);
  void OnLastRelease() override;

  float GetSymbolLeft(int code) override;
  int GetSymbolWidth(int code) override;
  float GetSymbolRight(int code) override;
  int GetSymbolX(int code) override;
  int GetSymbolY(int code) override;
  void SetSymbolLeft(int code, float value) override;
  void SetSymbolWidth(int code, int value) override;
  void SetSymbolRight(int code, float value) override;
  void SetSymbolX(int code, int value) override;
  void SetSymbolY(int code, int value) override;
  int16_t GetLineSpacing() override;
  int16_t GetSpacing() override { return 0; }
  float GetTextWidth(std::string_view utf8, int count) override;
  float GetTextWidthW(const char16_t* text, int count) override;
  bool IsNativeFont() override { return false; }
  void DrawText(const GrStateBlock& block, int x, int y, float scaleX, float scaleY, const char16_t* text,
                uint32_t colour, int state, int horizontalAlignment, int verticalAlignment) override;

  cFontFH* font;
};

// The largest fh file read.
inline constexpr size_t kFhFileMaxBytes = 4u << 20;
