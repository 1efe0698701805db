#include "presentation/formatted_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/geometry.h"

namespace Game {

namespace {

// Glyph values lie within 16 bits (the font reader cuts them); sums of them are kept in 64 bits
// and stored within 32.
int32_t Clamped(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool IsBlank(const BitmapFontGlyph& g) { return g.TextureLeft < 0.0f; }

// A word of the current line: its first item and the blank that closed it.
struct WordSpan {
  int32_t first = 0;
  int32_t closingBlank = 0;
};

// Stretches a full line: every word after the first moves right by k x gap, so that the closing
// blank of the last word ends at maximumWidth.
void Justify(Array<FormattedTextItem>& items, const std::vector<WordSpan>& words, int32_t maximumWidth) {
  const FormattedTextItem& end = items[words.back().closingBlank];
  const int64_t spare = static_cast<int64_t>(maximumWidth) - end.x - end.width;
  const float gap = static_cast<float>(spare) / static_cast<float>(words.size() - 1);
  for (size_t k = 1; k < words.size(); ++k) {
    const float shift = static_cast<float>(k) * gap;
    for (int32_t j = words[k].first; j <= words[k].closingBlank; ++j) {
      items[j].x = NearestPixel(shift + static_cast<float>(items[j].x));
    }
  }
}

}  // namespace

FormattedText::FormattedText(std::u16string_view text, ResourceRef<BitmapFont> font, int32_t maximumWidth,
                             bool justify)
    : Font(std::move(font)) {
  LayOut(text, maximumWidth, justify);
}

Handle<FormattedText> FormattedText::Create(std::u16string_view text, ResourceRef<BitmapFont> font) {
  return ::Create<FormattedText>(text, std::move(font));
}

Handle<FormattedText> FormattedText::CreateWrapped(std::u16string_view text, ResourceRef<BitmapFont> font,
                                                   int32_t maximumWidth, bool justify) {
  return ::Create<FormattedText>(text, std::move(font), maximumWidth, justify);
}

void FormattedText::LayOut(std::u16string_view text, int32_t maximumWidth, bool justify) {
  if (!Font) return;
  const BitmapFont& font = *Font;
  const int32_t lineHeight = font.maxGlyphHeight;
  const int32_t count = Clamped(static_cast<int64_t>(text.size()));
  Items.SetGrowStep(static_cast<uint8_t>(std::min(count, 255)));
  Items.Reserve(count);

  const auto append = [&](const BitmapFontGlyph& g, int64_t pen, int32_t top) {
    FormattedTextItem item;
    item.glyph = &g;
    item.x = Clamped(pen - g.OffsetLeft);
    item.y = top;
    item.width = g.Width;
    item.height = g.Height;
    Items.Append(std::move(item));
  };

  int64_t pen = 0;
  if (maximumWidth < 0) {
    for (int32_t i = 0; i < count; ++i) {
      const BitmapFontGlyph& g = font.GetGlyph(text[static_cast<size_t>(i)]);
      append(g, pen, 0);
      pen += static_cast<int64_t>(g.Width) - g.OffsetRight;
    }
    Width = Clamped(pen);
    Height = lineHeight;
    return;
  }

  int64_t lineTop = 0;
  int64_t widest = 0;
  int32_t wordStart = -1;   // the first item of the current word
  int32_t wordEnd = -1;     // the blank that closed it; -1 while it is open
  int32_t lastBlank = -1;
  int32_t lastMoved = -1;   // the word that moved to a new line last; it never moves again
  // The closed words of the current line, kept only to justify it; the storage is kept from one
  // layout to the next (main thread only, and layout never lays out another text).
  static std::vector<WordSpan> words;
  words.clear();
  for (int32_t i = 0; i < count;) {
    const BitmapFontGlyph& g = font.GetGlyph(text[static_cast<size_t>(i)]);
    append(g, pen, Clamped(lineTop));
    if (!IsBlank(g)) {
      if (lastBlank + 1 == i) {
        wordStart = i;
        wordEnd = -1;
      }
    } else {
      lastBlank = i;
      if (wordStart >= 0 && wordEnd < 0) {
        wordEnd = i;
        if (justify) words.push_back({wordStart, i});
      }
    }
    pen += static_cast<int64_t>(g.Width) - g.OffsetRight;

    int32_t next = i + 1;
    if (pen >= maximumWidth) {
      if (wordEnd < 0 && wordStart >= 0 && wordStart != lastMoved) {
        // The open word goes to the next line whole: its glyphs are laid again from there.
        for (int32_t k = i; k >= wordStart; --k) Items.PopBack();
        lastMoved = wordStart;
        next = wordStart;
      }
      lineTop += lineHeight;
      pen = 0;
      if (justify) {
        if (words.size() >= 2) Justify(Items, words, maximumWidth);
        words.clear();
      }
    }
    widest = std::max(widest, pen);
    i = next;
  }
  Width = Clamped(widest);
  Height = Clamped(lineTop + lineHeight);
}

}  // namespace Game
