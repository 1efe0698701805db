// The engine's draw batch and OpenGL device against SDL_Renderer's OpenGL geometry path, on the
// same scene: 2,000 blended 64 x 64 textured quads per frame at 1024 x 768, each handed over by
// its own call, presented and finished. Run headless (SDL_VIDEODRIVER=offscreen) with the same
// LP_NUM_THREADS for both.

#include <SDL.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_main.h"
#include "bench/draw_scene.h"
#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/platform/gfx.h"

namespace {

using draw_scene::GlScreen;
using draw_scene::kHeight;
using draw_scene::kSize;
using draw_scene::kWidth;
using draw_scene::Picture;
using draw_scene::Placement;
using draw_scene::Scene;

SDL_Window* OpenWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
}

void CloseWindow(SDL_Window* w) {
  if (w) SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void BM_EngineBatch(benchmark::State& state) {
  GlScreen screen(state);
  if (!screen.Ok()) return;
  gfx::Texture* t = nullptr;
  grGetDevice()->CreateTexture(kSize, kSize, 1, 0, gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t);
  gfx::LockedRect lr;
  t->LockRect(0, &lr, nullptr, 0);
  const std::vector<uint32_t> pic = Picture();
  for (int y = 0; y < kSize; ++y)
    std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &pic[static_cast<size_t>(y) * kSize], kSize * 4);
  t->UnlockRect(0);
  auto* texture = new CBitmapTexture(kSize, kSize);
  texture->texture = t;
  texture->AddRef();

  const GrStateBlock block = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};  // texture x colour, alpha blended
  const std::vector<Placement> scene = Scene();
  for (auto _ : state) {
    grBeginFrame();
    for (const Placement& p : scene) {
      const sVertexXYZDST2 v[4] = {{p.x, p.y, 0, p.argb, 0, 0, 0, 0, 0},
                                   {p.x + kSize, p.y, 0, p.argb, 0, 1, 0, 0, 0},
                                   {p.x, p.y + kSize, 0, p.argb, 0, 0, 1, 0, 0},
                                   {p.x + kSize, p.y + kSize, 0, p.argb, 0, 1, 1, 0, 0}};
      grDrawVertices(v, kGrQuadList, 1, block, texture, nullptr);
    }
    grEndFrame(nullptr, nullptr);
    glFinish();
  }
  texture->DropRef();
}

void BM_SdlRendererGeometry(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Window* sdl = OpenWindow();
  SDL_Renderer* r = sdl ? SDL_CreateRenderer(sdl, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!r || SDL_GetRendererInfo(r, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0) {
    state.SkipWithError("no OpenGL SDL_Renderer");
    if (r) SDL_DestroyRenderer(r);
    CloseWindow(sdl);
    return;
  }
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
  const std::vector<uint32_t> pic = Picture();
  SDL_UpdateTexture(tex, nullptr, pic.data(), kSize * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  const int indices[6] = {0, 1, 2, 2, 1, 3};
  const std::vector<Placement> scene = Scene();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Placement& p : scene) {
      const SDL_Color c{static_cast<Uint8>(p.argb >> 16), static_cast<Uint8>(p.argb >> 8),
                        static_cast<Uint8>(p.argb), static_cast<Uint8>(p.argb >> 24)};
      const SDL_Vertex v[4] = {{{p.x, p.y}, c, {0, 0}},
                               {{p.x + kSize, p.y}, c, {1, 0}},
                               {{p.x, p.y + kSize}, c, {0, 1}},
                               {{p.x + kSize, p.y + kSize}, c, {1, 1}}};
      SDL_RenderGeometry(r, tex, v, 4, indices, 6);
    }
    SDL_RenderPresent(r);
    glFinish();
  }
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  CloseWindow(sdl);
}

BENCHMARK(BM_EngineBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_SdlRendererGeometry)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) { return bench_main::Run(argc, argv); }
