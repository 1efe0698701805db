// Engine fonts and comic texts on the paths a frame takes: measuring a line with an fxml and an fh
// font, and laying out a comic caption in its box (the caption is wrapped again every time it is
// drawn). The fonts are baked from DejaVu Sans Bold as the sample's are; nothing is drawn.

#include <benchmark/benchmark.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/graphics/font_fh.h"
#include "engine/graphics/font_ng.h"
#include "presentation/comic_text.h"
#include "tools/fontbaker/engine_fonts.h"
#include "tools/fontbaker/fontbaker.h"

namespace {

const fontbaker::BakedFont& Baked() {
  static const fontbaker::BakedFont font = [] {
    std::ifstream in(std::string(fontbaker::kDejaVuFolder) + "/DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<uint8_t> ttf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fontbaker::BakedFont baked;
    std::string error;
    fontbaker::Bake(ttf, 20, fontbaker::GlyphSet("ascii,latin1,cyrillic", &error), &baked, &error);
    return baked;
  }();
  return font;
}

cFontNG* Fxml() {
  static cFontNG* font = [] {
    auto* f = new cFontNG("bench\\comic", 0);
    f->Parse(fontbaker::FxmlDocument(Baked(), "comic", "comic_0.png", false), "comic.fxml");
    return f;
  }();
  return font;
}

cFontFH* Fh() {
  static cFontFH* font = [] {
    auto* f = new cFontFH;
    f->ParseMetrics(fontbaker::MakeFhFont(Baked()).metrics, "button.fh");
    f->loaded = true;  // measured without its picture
    return f;
  }();
  return font;
}

const char16_t kLine[] = u"Gather the wood, clear the path, and bring the caravan home.";
const char16_t kCaption[] =
    u"Far away, beyond the hills, a little kingdom waits for its road. The storm has washed the bridges "
    u"away, and the builders must hurry before the winter comes.";

void BM_FxmlTextWidth(benchmark::State& state) {
  cFontNG* font = Fxml();
  for (auto _ : state) benchmark::DoNotOptimize(font->GetTextWidthW(kLine, INT_MAX));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kLine) - 1));
}
BENCHMARK(BM_FxmlTextWidth);

void BM_FhTextWidth(benchmark::State& state) {
  cFontFH* font = Fh();
  for (auto _ : state) benchmark::DoNotOptimize(font->TextWidth(kLine, INT_MAX));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kLine) - 1));
}
BENCHMARK(BM_FhTextWidth);

// The caption of a comic node, 560 x 80: balanced lines, then shrunk.
void BM_WrapCaption(benchmark::State& state) {
  cFontNG* font = Fxml();
  for (auto _ : state) {
    WrappedText wrapped = WrapText(font, kCaption, 560.0f, 80.0f, 1.0f, 1.0f);
    benchmark::DoNotOptimize(wrapped.scale);
  }
}
BENCHMARK(BM_WrapCaption);

}  // namespace

BENCHMARK_MAIN();
