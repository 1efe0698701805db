// One frame of a screen with 2,000 objects (the scene of bench/draw_scene.h): the hover pass at a
// pointer that moves, the sort into draw order with 50 objects moved since the last frame (as
// walking workers do), and the draw of every object, one quad each plus the additive pass of the
// highlighted ones, into the recording device (no GPU).
//
// - BM_ScreenFrame: hover, sort and draw together, per frame.
// - BM_ScreenSortOnly: the sort alone on the same moves, to see its share.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_main.h"
#include "bench/draw_scene.h"
#include "bench/recording_game.h"
#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_recording.h"
#include "game/app/game.h"
#include "game/app/game_object.h"
#include "game/app/game_screen.h"
#include "presentation/quad_batcher.h"

namespace {

using namespace draw_scene;

constexpr int kMovedPerFrame = 50;

class Quad final : public Game::GameObject {
 public:
  explicit Quad(Color c) : colour(c) {
    acceptsInput = 1;
    highlightsOnHover = 1;
  }
  void Draw(QuadBatcher& batcher) override { batcher.DrawImage(nullptr, {x, y, width, height}, {0, 0, 1, 1}, colour); }
  Color colour;
};

// The recording device, the game object and a screen full of quads, every one updated once (so
// drawn), one in ten highlighted.
class ScreenScene {
 public:
  ScreenScene() {
    screen_ = Create<Game::GameScreen>();
    int i = 0;
    for (const Placement& p : Scene()) {
      Handle<Quad> q = Create<Quad>(Color{static_cast<uint8_t>(p.argb >> 16), static_cast<uint8_t>(p.argb >> 8),
                                          static_cast<uint8_t>(p.argb), static_cast<uint8_t>(p.argb >> 24)});
      q->x = p.x;
      q->y = p.y;
      q->width = q->height = kSize;
      q->highlight = i++ % 10 == 0 ? 0.5f : 0.0f;
      screen_->AddObject(q);
    }
    screen_->Update(0.0f);
  }
  bool Ok() const { return game_.Ok(); }

  // Moves kMovedPerFrame objects down or up by a pixel, as the frame's walkers do.
  void MoveSome() {
    for (int k = 0; k < kMovedPerFrame; ++k) {
      Game::GameObject& o = *screen_->objects[(frame_ * 37 + k * 41) % kQuads];
      o.y += (frame_ & 1) ? -1.0f : 1.0f;
    }
    ++frame_;
  }
  void Frame() {
    if (auto* system = gfx::LastRecordingSystem(); system && system->LastDevice()) system->LastDevice()->ClearCalls();
    screen_->OnHover({static_cast<float>(frame_ % kWidth), static_cast<float>((frame_ * 7) % kHeight)});
    game_.Batcher().BeginFrame();
    screen_->Draw(game_.Batcher());
    game_.Batcher().EndFrame();
    grEndFrame(nullptr, nullptr);
  }
  void Sort() { screen_->SortIntoDrawOrder(); }

 private:
  RecordingGame game_;
  Handle<Game::GameScreen> screen_;
  int frame_ = 0;
};

void BM_ScreenFrame(benchmark::State& state) {
  ScreenScene scene;
  if (!scene.Ok()) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    scene.MoveSome();
    scene.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_ScreenSortOnly(benchmark::State& state) {
  ScreenScene scene;
  for (auto _ : state) {
    scene.MoveSome();
    scene.Sort();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK(BM_ScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ScreenSortOnly)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
