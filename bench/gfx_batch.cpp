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

#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/platform/gfx.h"
#include "engine/platform/sys_window.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768, kQuads = 2000, kSize = 64;

struct Placement {
  float x, y;
  uint32_t argb;
};

// The same scene for both: quads spread over the screen, tinted, half of them translucent.
std::vector<Placement> Scene() {
  std::vector<Placement> s;
  uint32_t r = 12345;
  auto next = [&r] { return r = r * 214013u + 2531011u, (r >> 16) & 0x7FFF; };
  for (int i = 0; i < kQuads; ++i) {
    const float x = static_cast<float>(next() % (kWidth - kSize));
    const float y = static_cast<float>(next() % (kHeight - kSize));
    const uint32_t alpha = (i & 1) ? 0x80u : 0xFFu;
    s.push_back({x, y, alpha << 24 | (0x80u + next() % 0x80) << 16 | (0x80u + next() % 0x80) << 8 | 0xFFu});
  }
  return s;
}

// A 64 x 64 picture with a soft alpha edge, as ARGB.
std::vector<uint32_t> Picture() {
  std::vector<uint32_t> p(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - 32, dy = y - 32;
      const int d2 = dx * dx + dy * dy;
      const uint32_t a = d2 > 1024 ? 0 : static_cast<uint32_t>(255 - d2 * 255 / 1024);
      p[y * kSize + x] = a << 24 | static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x80u;
    }
  return p;
}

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
  SysWindowDesc desc;
  desc.title = "bench";
  desc.clientWidth = kWidth;
  desc.clientHeight = kHeight;
  if (!sysCreateWindow(desc)) {
    state.SkipWithError("no video");
    return;
  }
  if (grInit(kWidth, kHeight, 32, 0, 0, nullptr) != kGrInitOk) {
    state.SkipWithError("no device");
    return;
  }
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
  grDone(false);
  sysDestroyWindow();
  sysVideoDone();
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

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
