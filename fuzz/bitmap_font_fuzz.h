#pragma once
// The body the font-reader fuzz targets share: read the bytes with one reader; bad input ends in
// GameError; whatever is read gives a table of at least 33 glyphs whose every code can be asked for
// and which lays a text out, as one line and wrapped and justified.

#include <cstdlib>
#include <string_view>

#include "fuzz/quiet_log.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"
#include "runtime/error.h"

template <class Read>
void FuzzBitmapFont(Read read) {
  FuzzQuietLog();
  SecondRef<BitmapFont> font = MakeResource<BitmapFont>();
  try {
    read(*font);
  } catch (const GameError&) {
    return;
  }
  font->FinishGlyphs();
  if (font->glyphCount < 33 || font->glyphCount > BitmapFont::kMaxGlyphCount) std::abort();
  for (int32_t code = -1; code < 70000; code += 97) font->GetGlyph(code);
  // Laying a text out adds the glyphs' values; wrapping also moves words and stretches lines.
  const std::u16string_view sample = u"AAAAWWWW \u0416\u0436 0123 {}  a b  cd";
  Game::FormattedText::Create(sample, ResourceRef<BitmapFont>(font));
  for (const int32_t width : {0, 1, 25, 250}) {
    Game::FormattedText::CreateWrapped(sample, ResourceRef<BitmapFont>(font), width, true);
  }
}
