#pragma once
// Laid-out texts: what labels, button captions, list rows, text boxes, tips, shop descriptions
// and counters show, and what the render layer draws (QuadBatcher::DrawTextAt and relatives).
//
// A FormattedText is a wide text set once, when it is made, in one bitmap font: one glyph item
// per code unit (blanks and code 10 included; there is no mark-up and no line-break character),
// each with its glyph and its place and size relative to the text's origin, and the text's
// measured Width and Height. It keeps a count on its font, which owns the glyph records the
// items point to. A text that changes is replaced by a new FormattedText.
//
//   Handle<Game::FormattedText> caption = Game::FormattedText::Create(u"Play", font);
//   Handle<Game::FormattedText> tip = Game::FormattedText::CreateWrapped(text, font, 250, true);
//   batcher.DrawTextAt(caption, 40, 20, Color{255, 255, 255, 255});
//
// Layout. Each glyph is drawn OffsetLeft pixels left of the pen, Width x Height large, and the pen
// advances by Width - OffsetRight. A glyph whose TextureLeft is below 0 is a blank: it takes its
// advance, draws nothing and is where lines may break.
// - Without a maximum width the text is one line: Width is the final pen, Height the font's line
//   height.
// - With a maximum width W >= 0 a line is full once the pen reaches W (exactly W counts). A word
//   still open then moves whole to the next line, once: a word that already moved is broken where
//   the line fills. A word closes at its first following blank; a text that starts with blanks
//   starts its first word at its first visible glyph. Width is the widest pen before a break (so
//   below W, or 0 for W = 0), Height the number of lines times the line height. Item y values are
//   multiples of the line height.
// - Justified, a full line with at least two closed words is stretched: its words after the first
//   move right by k x gap (k = 1, 2, ...; gap = the spare width to W after the last closing blank
//   over the gaps between words; positions rounded to the nearest pixel, halves down), so that the
//   last closing blank ends at W. The last line, and a line of fewer than two words, stay as laid.
// Layout reserves the items once and never reallocates: a word that moves is taken off the end.
//
// Drawing switches: Embossed (a white copy at alpha 127 one pixel left and 1.5 pixels larger,
// under each glyph), shadow, and an outline of outlineThickness pixels in outlineColor. Each item's
// image and texture rectangle are filled by PrepareTextGlyph just before the item is drawn; a
// texture rectangle whose left is below 0 draws nothing.
//
// Items.At throws GameError outside 0..count-1. A text without a font has no items.

#include <cstdint>
#include <string_view>
#include <utility>

#include "presentation/bitmap_font.h"
#include "presentation/image.h"
#include "runtime/array.h"
#include "runtime/color.h"
#include "runtime/handle_table.h"
#include "runtime/resource_registry.h"

namespace Game {

struct FormattedTextItem {
  const BitmapFontGlyph* glyph = nullptr;  // the font's, from BitmapFont::GetGlyph
  TextureRect texture;                     // u below 0: draws nothing
  ResourceRef<Image> image;
  int32_t x = 0, y = 0, width = 0, height = 0;  // from the text's origin, pixels
};

class FormattedText : public BaseClass {
 public:
  static constexpr int32_t kNoMaximumWidth = -1;

  // Lays the text out in the font (see the header comment); a maximum width below 0 is none.
  FormattedText(std::u16string_view text, ResourceRef<BitmapFont> font, int32_t maximumWidth = kNoMaximumWidth,
                bool justify = false);
  ~FormattedText() override = default;

  // One line.
  static Handle<FormattedText> Create(std::u16string_view text, ResourceRef<BitmapFont> font);
  // Broken into lines of at most maximumWidth pixels, stretched to it when justify is set.
  static Handle<FormattedText> CreateWrapped(std::u16string_view text, ResourceRef<BitmapFont> font,
                                             int32_t maximumWidth, bool justify);
  // The text "0" on one line: the amount a counter or a panel shows before it has one.
  static Handle<FormattedText> MakeZero(ResourceRef<BitmapFont> font) { return Create(u"0", std::move(font)); }

  Array<FormattedTextItem> Items{};
  ResourceRef<BitmapFont> Font{};
  int32_t Width = 0;   // pixels
  int32_t Height = 0;  // pixels
  uint8_t Embossed = 0;
  uint8_t shadow = 0;
  int32_t outlineThickness = 0;  // 0 or less: none
  Color outlineColor{};

 private:
  void LayOut(std::u16string_view text, int32_t maximumWidth, bool justify);
};

}  // namespace Game
