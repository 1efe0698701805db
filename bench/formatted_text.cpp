// Laying texts out: 1,000 captions of 20 characters, as a screen full of labels, buttons and list
// rows makes them, in a font of 95 printable glyphs held in memory (no GPU, no files).
//
// - BM_LayOutCaptions/-1: one line each (FormattedText::Create), the common case.
// - BM_LayOutCaptions/60 and /100: wrapped at that width and justified (CreateWrapped), so words
//   move to new lines and lines are stretched.
// Items per second count captions.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "presentation/bitmap_font.h"
#include "presentation/formatted_text.h"

namespace {

constexpr int kCaptions = 1000;
constexpr int kCaptionLength = 20;

// Glyphs 6 to 13 wide (by code), 18 high, with small offsets; the blank is 6 wide.
ResourceRef<BitmapFont> MakeFont() {
  ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
  font->glyphCount = 128;
  font->glyphs = std::make_unique<BitmapFontGlyph[]>(128);
  for (int c = 33; c < 127; ++c) {
    font->glyphs[c] = BitmapFontGlyph{c % 2, c % 3, 6 + c % 8, 18, 0.01f * (c % 50), 0.0f, 0.01f, 0.1f};
  }
  font->glyphs[' '] = BitmapFontGlyph{0, 0, 0, 18, -1.0f, 0.0f, 0.0f, 0.0f};
  font->FinishGlyphs();
  return font;
}

// Words of a game's captions run together with blanks, cut to 20 characters.
std::vector<std::u16string> MakeCaptions() {
  const char* words[] = {"Play", "wood", "stone", "food", "Options", "Quit", "level", "gold", "workers",
                         "road", "build", "upgrade", "shop", "music", "sound", "profile", "score", "map"};
  std::vector<std::u16string> captions;
  uint32_t state = 12345;
  for (int i = 0; i < kCaptions; ++i) {
    std::u16string caption;
    while (caption.size() < kCaptionLength) {
      state = state * 1103515245u + 12345u;
      for (const char* w = words[(state >> 16) % std::size(words)]; *w; ++w) caption += static_cast<char16_t>(*w);
      caption += u' ';
    }
    caption.resize(kCaptionLength);
    captions.push_back(std::move(caption));
  }
  return captions;
}

void BM_LayOutCaptions(benchmark::State& state) {
  const ResourceRef<BitmapFont> font = MakeFont();
  const std::vector<std::u16string> captions = MakeCaptions();
  const auto width = static_cast<int32_t>(state.range(0));
  int64_t items = 0;
  for (auto _ : state) {
    for (const std::u16string& caption : captions) {
      const Handle<Game::FormattedText> text = width < 0 ? Game::FormattedText::Create(caption, font)
                                                         : Game::FormattedText::CreateWrapped(caption, font, width, true);
      items += text->Items.Count();
      benchmark::DoNotOptimize(text->Height);
    }
  }
  if (items != static_cast<int64_t>(state.iterations()) * kCaptions * kCaptionLength) {
    state.SkipWithError("a caption did not get one item per character");
  }
  state.SetItemsProcessed(state.iterations() * kCaptions);
}
BENCHMARK(BM_LayOutCaptions)->Arg(-1)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
