// The quad batcher: the scene of bench/draw_scene.h (2,000 blended 64 x 64 quads per frame at
// 1024 x 768), each quad handed over by its own DrawImage, one image loaded through the sprite
// library.
//
// - BM_BatcherRecording: into the recording device (no GPU): what the batcher and the engine's
//   batch cost the main thread, as quads per millisecond (items per second / 1000); the tinted
//   variant (1) adds the colour multiply and a projective transform per vertex; the covered one (2)
//   has every quad go past three covers where a HUD's panels would be (a band along the bottom, two
//   panels at the top), which leave out or cut the quads under them.
// - BM_BatcherGl: on the OpenGL device, presented and finished; the same scene as
//   bench_gfx_batch's BM_Quads (the engine's own quad list) for comparison.
// Run headless (SDL_VIDEODRIVER=offscreen) with LP_NUM_THREADS=2 as the tests do.

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/bench_main.h"
#include "bench/draw_scene.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/gfx_recording.h"
#include "engine/platform/gfx_window_testing.h"
#include "presentation/quad_batcher.h"

namespace {

using namespace draw_scene;

void DrawScene(benchmark::State& state, bool finish) {
  grInstallSpriteLibrary();
  QuadBatcher batcher;
  ResourceRef<Image> image = MakeResource<Image>();
  image->LoadFromFile("quad.png");
  const bool tinted = state.range(0) == 1;
  const bool covered = state.range(0) == 2;
  const int owner = 0;
  const std::vector<Placement> scene = Scene();
  const Matrix4 game =
      Matrix4::Scaling(2.0f / kWidth, 2.0f / kHeight, 1) * Matrix4::TranslationXYZ(-1, -1, 0) * Matrix4::Scaling(1, -1, 1);
  for (auto _ : state) {
    if (auto* system = gfx::LastRecordingSystem(); system && system->LastDevice()) system->LastDevice()->ClearCalls();
    batcher.BeginFrame();
    batcher.SetTransform(game);
    if (tinted) {
      batcher.tint = Color{255, 255, 255, 200};
      batcher.projection = Matrix3::Translation({1, 2});
    }
    if (covered) {
      batcher.Cover(&owner, {-171, 716, 1366, 52});
      batcher.Cover(&owner, {97, 0, 464, 42});
      batcher.Cover(&owner, {796, 0, 310, 42});
    }
    for (const Placement& p : scene) {
      const Color c{static_cast<uint8_t>(p.argb >> 16), static_cast<uint8_t>(p.argb >> 8), static_cast<uint8_t>(p.argb),
                    static_cast<uint8_t>(p.argb >> 24)};
      batcher.DrawImage(image, {p.x, p.y, kSize, kSize}, {0, 0, 1, 1}, c);
    }
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    if (finish) glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kQuads);
  image.Release();
  batcher.Destroy();
}

// The picture as "quad.png" in the program folder.
class QuadFolder {
 public:
  QuadFolder() { folder_.Write("quad.png", kSize, kSize, Picture()); }

 private:
  PictureFolder folder_{"bench_quad_batcher"};
};

void BM_BatcherRecording(benchmark::State& state) {
  QuadFolder folder;
  StandInWindow window;
  gfxSetMainWindow(&window);
  gfx::UseRecordingBackend(gfx::RecordingConfig{});
  if (grInit(kWidth, kHeight, 32, 0, 0, nullptr) != kGrInitOk) {
    state.SkipWithError("no device");
  } else {
    DrawScene(state, false);
  }
  grDone(false);
  gfx::SetSystemFactory(nullptr);
  gfxSetMainWindow(nullptr);
}

void BM_BatcherGl(benchmark::State& state) {
  QuadFolder folder;
  GlScreen screen(state);
  if (screen.Ok()) DrawScene(state, true);
}

BENCHMARK(BM_BatcherRecording)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BatcherGl)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
