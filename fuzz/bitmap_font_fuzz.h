#pragma once
// The body the font-reader fuzz targets share: read the bytes with one reader; bad input ends in
// GameError; whatever is read gives a table of at least 33 glyphs whose every code can be asked for
// and which lays a line out.

#include <cstdlib>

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
  // Laying a line out adds the glyphs' values.
  Handle<Game::FormattedText> text = Create<Game::FormattedText>(ResourceRef<BitmapFont>(font));
  text->LayOutLine(u"AAAAWWWW \u0416\u0436 0123 {}");
}
