// Progress bars as the game draws them into the batcher, their pictures held in memory (pages
// without a device texture, so the recording device sees no draws):
//
// - BM_DrawWorkBars: 200 bars a frame, as a busy level shows over the objects being worked on,
//   each at its own progress: two caps, the track, the fill cut at the progress and its soft end
//   column.
// - BM_DrawLabelledBar: the start screen's bar with its "loading" label, which is looked up and
//   laid out anew at every draw.
// Items per second count bars.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/draw_scene.h"
#include "bench/recording_game.h"
#include "engine/graphics/gr_device.h"
#include "game/app/game.h"
#include "game/gui/progress_bar.h"
#include "presentation/bitmap_font.h"
#include "presentation/quad_batcher.h"
#include "presentation/resource_caches.h"
#include "presentation/sprite_animation.h"

namespace {

using namespace draw_scene;

constexpr int kBars = 200;
constexpr const char* kFolder = "data\\bench\\bar";

// The five pictures on one 512 x 64 page: caps 12 x 20, track and fill 96 wide.
constexpr const char* kDescription = R"(<animations>
  <animation name="progress_bar_side_empty"><frame>
    <sprite width="12" height="20" realwidth="12" realheight="20"/></frame></animation>
  <animation name="progress_bar_side_full"><frame>
    <sprite left="13" width="12" height="20" realwidth="12" realheight="20"/></frame></animation>
  <animation name="progress_bar_empty"><frame>
    <sprite left="26" width="96" height="20" realwidth="96" realheight="20"/></frame></animation>
  <animation name="progress_bar_full"><frame>
    <sprite top="21" width="96" height="14" y="3" realwidth="96" realheight="20"/></frame></animation>
  <animation name="progress_bar_shine"><frame>
    <sprite top="36" width="96" height="6" y="4" realwidth="96" realheight="20"/></frame></animation>
</animations>)";

// The recording device, the game object, the bars' pictures and label font, for as long as it lives.
class BarScene {
 public:
  BarScene() {
    ResourceRef<Image> page = MakeResource<Image>();
    page->width = 512;
    page->height = 64;
    page->powerOfTwo = 1;
    gImageCache->Insert(String(kFolder) + "\\bar_00.png", SecondRef<Image>(page));
    AnimationXmlReader reader;
    reader.LoadMemory(kDescription, std::char_traits<char>::length(kDescription), String(kFolder) + "\\bar.xml");
    ReadAnimationFile(reader, String(kFolder) + "\\bar.xml");

    ResourceRef<BitmapFont> font = MakeResource<BitmapFont>();
    font->glyphCount = 128;
    font->glyphs = std::make_unique<BitmapFontGlyph[]>(128);
    for (int c = 33; c < 127; ++c) {
      font->glyphs[c] = BitmapFontGlyph{1, 1, 10, 18, 0.01f * static_cast<float>(c % 50), 0.0f, 0.01f, 0.1f};
    }
    font->glyphs[' '] = BitmapFontGlyph{0, 0, 0, 18, -1.0f, 0.0f, 0.0f, 0.0f};
    font->FinishGlyphs();
    font->page = page;
    gFontCache->Insert(String(Game::kProgressBarFont).ToLower(), SecondRef<BitmapFont>(font));
  }
  ~BarScene() {
    ClearResourceCaches();
    gSpriteAnimationCache->Clear();
  }
  bool Ok() const { return game_.Ok(); }

  Handle<Game::ProgressBar> MakeBar(float x, float y, float progress) const {
    Handle<Game::ProgressBar> bar = Create<Game::ProgressBar>(0, String(kFolder), 1);
    bar->SetPosition({x, y});
    bar->SetProgress(progress);
    return bar;
  }
  // One frame stays open while a benchmark draws: what is measured is the bars' own work and the
  // batcher's, not the device's frame.
  void BeginFrame() { game_.Batcher().BeginFrame(); }
  void EndFrame() {
    game_.Batcher().EndFrame();
    grEndFrame(nullptr, nullptr);
  }
  void Draw(const std::vector<Handle<Game::ProgressBar>>& bars) {
    for (const Handle<Game::ProgressBar>& bar : bars) bar->Draw(game_.Batcher());
    game_.Batcher().Flush();
  }

 private:
  RecordingGame game_;
};

void BM_DrawWorkBars(benchmark::State& state) {
  BarScene scene;
  if (!scene.Ok()) {
    state.SkipWithError("no device");
    return;
  }
  std::vector<Handle<Game::ProgressBar>> bars;
  for (int i = 0; i < kBars; ++i) {
    bars.push_back(scene.MakeBar(static_cast<float>(i % 8 * 120), static_cast<float>(i / 8 * 30),
                                 static_cast<float>(i) / kBars));
  }
  scene.BeginFrame();
  for (auto _ : state) scene.Draw(bars);
  scene.EndFrame();
  state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_DrawWorkBars)->Unit(benchmark::kMicrosecond);

void BM_DrawLabelledBar(benchmark::State& state) {
  BarScene scene;
  if (!scene.Ok()) {
    state.SkipWithError("no device");
    return;
  }
  const std::vector<Handle<Game::ProgressBar>> bars = {scene.MakeBar(362.0f, 675.0f, 0.4f)};
  bars[0]->ShowLabel = 1;
  bars[0]->Glow = 1.0f;
  scene.BeginFrame();
  for (auto _ : state) scene.Draw(bars);
  scene.EndFrame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawLabelledBar)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
