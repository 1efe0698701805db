// The engine's drawing against SDL_Renderer's OpenGL geometry path, in one program: each side on
// its own hidden 1024 x 768 window and OpenGL context, every frame cleared, drawn, presented and
// finished (glFinish), so that the software rasteriser's threads have done the frame's work before
// the clocks are read.
//
// - BM_Sprites: the game's case. Tinted 32 x 32 sprites from 256 x 256 atlas pages (64 pictures
//   each), at random places, 1,000, 10,000 and 50,000 a frame, all from one page or each from one
//   of four pages at random (a texture change every few sprites). The engine draws them through
//   the quad batcher (QuadBatcher::DrawImage, one call a sprite), SDL through SDL_RenderGeometry
//   (four vertices and six indices a sprite).
// - BM_Quads: 2,000 blended 64 x 64 quads (bench/draw_scene.h), the engine's own quad list
//   (grDrawVertices) against SDL_RenderGeometry.
//
// The two sides draw in turns, frame about (which goes first alternates), so that whatever else
// the machine does weighs on both alike; SDL's window is made with SDL's own defaults, and the C
// library's allocator keeps what is freed, so that neither side's set-up or frees change what the
// other's frames cost. Each run reports per side the median over its frames of
// the main thread's CPU time (eng_main, sdl_main, ms), of the whole process's (eng_proc, sdl_proc:
// the rasteriser's threads added) and their ratios (main_ratio, proc_ratio: engine / SDL_Renderer,
// below 1 the engine is cheaper), and the main thread's page faults in an engine frame
// (eng_faults). At the end a table gives per case the medians over the runs. Compare with
// several repetitions:
//   bench_gfx_batch --benchmark_repetitions=5
// A smoke run (--benchmark_min_time=0.001: one pair of frames a case) checks that both sides
// still draw; the program ends with 1 when a case could not run. Run headless
// (SDL_VIDEODRIVER=offscreen) with the same LP_NUM_THREADS for both sides.

#include <SDL.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/draw_scene.h"
#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/graphics/sprite.h"
#include "engine/platform/gfx.h"
#include "presentation/quad_batcher.h"

namespace {

using draw_scene::GlScreen;
using draw_scene::kHeight;
using draw_scene::kSize;
using draw_scene::kWidth;
using draw_scene::Picture;
using draw_scene::Placement;
using draw_scene::Scene;

// ---- The sprite scene.

constexpr int kPageSize = 256, kSprite = 32, kCells = kPageSize / kSprite;  // 8 x 8 pictures a page
constexpr float kCell = 1.0f / kCells;

// An atlas page as ARGB, rows top-down: 64 soft-edged discs, each with colours of its own.
std::vector<uint32_t> AtlasPage(int page) {
  std::vector<uint32_t> p(static_cast<size_t>(kPageSize) * kPageSize);
  for (int y = 0; y < kPageSize; ++y)
    for (int x = 0; x < kPageSize; ++x) {
      const int cell = (y / kSprite) * kCells + x / kSprite;
      const int dx = x % kSprite - 16, dy = y % kSprite - 16;
      const int d2 = dx * dx + dy * dy;
      const uint32_t a = d2 >= 256 ? 0 : static_cast<uint32_t>(255 - d2 * 255 / 256);
      const auto r = static_cast<uint32_t>((cell * 37 + page * 60) & 0xFF);
      const auto g = static_cast<uint32_t>((x % kSprite) * 8);
      const auto b = static_cast<uint32_t>((y % kSprite) * 8);
      p[static_cast<size_t>(y) * kPageSize + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return p;
}

struct Sprite {
  float x, y;    // top-left, whole pixels
  float u, v;    // the picture's corner on its page
  int page;
  Color tint;
};

std::vector<Sprite> SpriteScene(int count, int pages) {
  std::vector<Sprite> s;
  s.reserve(static_cast<size_t>(count));
  uint32_t r = 2024;
  auto next = [&r] { return r = r * 214013u + 2531011u, (r >> 16) & 0x7FFF; };
  for (int i = 0; i < count; ++i) {
    Sprite sp;
    sp.x = static_cast<float>(next() % (kWidth - kSprite));
    sp.y = static_cast<float>(next() % (kHeight - kSprite));
    const uint32_t cell = next() % (kCells * kCells);
    sp.u = static_cast<float>(cell % kCells) * kCell;
    sp.v = static_cast<float>(cell / kCells) * kCell;
    sp.page = static_cast<int>(next() % static_cast<uint32_t>(pages));
    auto channel = [&next] { return static_cast<uint8_t>(0x80u + next() % 0x80); };
    sp.tint = Color{channel(), channel(), channel(), 255};
    s.push_back(sp);
  }
  return s;
}

std::string PageFile(int page) { return "page" + std::to_string(page) + ".png"; }

// ---- Clocks.

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Page faults of the main thread so far (fresh memory touched: each costs a kernel entry).
long MainThreadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One side's frames: the CPU time of each, main thread and process, in milliseconds.
struct Frames {
  std::vector<double> main, proc;
  long faults = 0;

  template <class Frame>
  void Time(Frame& frame) {
    const double thread = Seconds(CLOCK_THREAD_CPUTIME_ID), process = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const long f = MainThreadFaults();
    frame();
    main.push_back((Seconds(CLOCK_THREAD_CPUTIME_ID) - thread) * 1e3);
    proc.push_back((Seconds(CLOCK_PROCESS_CPUTIME_ID) - process) * 1e3);
    faults += MainThreadFaults() - f;
  }
};

// Draws the two sides' frames in turns: two pairs first, untimed (shaders are compiled, buffers
// grown, caches filled), then a pair each iteration, the side that goes first alternating. The
// medians per side and their ratios become the run's counters.
template <class EngineFrame, class SdlFrame>
void Compare(benchmark::State& state, EngineFrame& engineFrame, SdlFrame& sdlFrame) {
  for (int i = 0; i < 2; ++i) {
    engineFrame();
    sdlFrame();
  }
  Frames engine, sdl;
  bool engineFirst = true;
  for (auto _ : state) {
    if (engineFirst) {
      engine.Time(engineFrame);
      sdl.Time(sdlFrame);
    } else {
      sdl.Time(sdlFrame);
      engine.Time(engineFrame);
    }
    engineFirst = !engineFirst;
  }
  const double em = Median(engine.main), sm = Median(sdl.main), ep = Median(engine.proc), sp = Median(sdl.proc);
  state.counters["eng_main"] = em;
  state.counters["sdl_main"] = sm;
  state.counters["main_ratio"] = sm > 0 ? em / sm : 0;
  state.counters["eng_proc"] = ep;
  state.counters["sdl_proc"] = sp;
  state.counters["proc_ratio"] = sp > 0 ? ep / sp : 0;
  const auto frames = static_cast<double>(std::max<size_t>(engine.main.size(), 1));
  state.counters["eng_faults"] = static_cast<double>(engine.faults) / frames;
}

// ---- The two sides.

// SDL's OpenGL renderer on a hidden window, for as long as it lives; the run is skipped without one.
class SdlScreen {
 public:
  explicit SdlScreen(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError("no video");
      return;
    }
    video_ = true;
    SDL_GL_ResetAttributes();  // SDL's own defaults, whatever the engine's window asked for
    window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || SDL_strcmp(info.name, "opengl") != 0) {
      state.SkipWithError("no OpenGL SDL_Renderer");
      if (renderer_) SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  ~SdlScreen() {
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  SDL_Renderer* Renderer() const { return renderer_; }

  // A blended, linearly filtered texture of an ARGB picture.
  SDL_Texture* Texture(int width, int height, const std::vector<uint32_t>& argb) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(t, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures_.push_back(t);
    return t;
  }

  // One textured rectangle as four vertices and six indices.
  void Quad(SDL_Texture* t, float x, float y, float size, float u, float v, float du, uint32_t argb) const {
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};
    const SDL_Color c{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                      static_cast<Uint8>(argb >> 24)};
    const SDL_Vertex q[4] = {{{x, y}, c, {u, v}},
                             {{x + size, y}, c, {u + du, v}},
                             {{x, y + size}, c, {u, v + du}},
                             {{x + size, y + size}, c, {u + du, v + du}}};
    SDL_RenderGeometry(renderer_, t, q, 4, kIndices, 6);
  }

  void Clear() const {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

 private:
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::vector<SDL_Texture*> textures_;
};

gfx::Texture* ManagedTexture(int width, int height, const std::vector<uint32_t>& argb) {
  gfx::Texture* t = nullptr;
  if (gfx::Failed(grGetDevice()->CreateTexture(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1, 0,
                                               gfx::FMT_A8R8G8B8, gfx::POOL_MANAGED, &t)))
    return nullptr;
  gfx::LockedRect lr;
  t->LockRect(0, &lr, nullptr, 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, &argb[static_cast<size_t>(y) * width],
                static_cast<size_t>(width) * 4);
  t->UnlockRect(0);
  return t;
}

// The engine's quad list against SDL_RenderGeometry on the scene of bench/draw_scene.h.
void BM_Quads(benchmark::State& state) {
  GlScreen screen(state);
  SdlScreen sdl(state);
  if (!screen.Ok() || !sdl.Renderer()) return;
  auto* texture = new CBitmapTexture(kSize, kSize);
  texture->texture = ManagedTexture(kSize, kSize, Picture());
  texture->AddRef();
  SDL_Texture* sdlTexture = sdl.Texture(kSize, kSize, Picture());

  const GrStateBlock block = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};  // texture x colour, alpha blended
  const std::vector<Placement> scene = Scene();
  auto engineFrame = [&] {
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
  };
  auto sdlFrame = [&] {
    sdl.Clear();
    for (const Placement& p : scene) sdl.Quad(sdlTexture, p.x, p.y, kSize, 0, 0, 1, p.argb);
    SDL_RenderPresent(sdl.Renderer());
    glFinish();
  };
  Compare(state, engineFrame, sdlFrame);
  texture->DropRef();
}

// The game's sprites: the quad batcher against SDL_RenderGeometry.
void BM_Sprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0)), pageCount = static_cast<int>(state.range(1));
  draw_scene::PictureFolder folder("bench_gfx_batch");
  for (int p = 0; p < pageCount; ++p) folder.Write(PageFile(p), kPageSize, kPageSize, AtlasPage(p));
  GlScreen screen(state);
  SdlScreen sdl(state);
  if (!screen.Ok() || !sdl.Renderer()) return;
  grInstallSpriteLibrary();
  QuadBatcher batcher;
  std::vector<ResourceRef<Image>> pages;
  std::vector<SDL_Texture*> sdlPages;
  for (int p = 0; p < pageCount; ++p) {
    pages.push_back(MakeResource<Image>());
    pages.back()->LoadFromFile(PageFile(p).c_str());
    sdlPages.push_back(sdl.Texture(kPageSize, kPageSize, AtlasPage(p)));
  }
  const std::vector<Sprite> scene = SpriteScene(count, pageCount);
  const Matrix4 game = Matrix4::Scaling(2.0f / kWidth, 2.0f / kHeight, 1) * Matrix4::TranslationXYZ(-1, -1, 0) *
                       Matrix4::Scaling(1, -1, 1);
  auto engineFrame = [&] {
    batcher.BeginFrame();
    batcher.SetTransform(game);
    for (const Sprite& s : scene)
      batcher.DrawImage(pages[static_cast<size_t>(s.page)], {s.x, s.y, kSprite, kSprite}, {s.u, s.v, kCell, kCell},
                        s.tint);
    batcher.EndFrame();
    grEndFrame(nullptr, nullptr);
    glFinish();
  };
  auto sdlFrame = [&] {
    sdl.Clear();
    for (const Sprite& s : scene)
      sdl.Quad(sdlPages[static_cast<size_t>(s.page)], s.x, s.y, kSprite, s.u, s.v, kCell, s.tint.ToArgb());
    SDL_RenderPresent(sdl.Renderer());
    glFinish();
  };
  Compare(state, engineFrame, sdlFrame);
  batcher.SetImage(ResourceRef<Image>());
  pages.clear();
  batcher.Destroy();
}

// ---- The table.

// The console table as usual, then per case the medians over its runs of both sides' CPU times per
// frame and of their ratios.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      failed_ = failed_ || r.error_occurred;
      if (r.run_type != Run::RT_Iteration || r.error_occurred || !r.counters.count("main_ratio")) continue;
      std::map<std::string, std::vector<double>>& c = cases_[Case(r)];
      for (const char* name : kColumns) c[name].push_back(r.counters.at(name).value);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    if (cases_.empty()) return;
    std::printf("\nCPU per frame, ms (medians); ratio = engine / SDL_Renderer, below 1 the engine is cheaper\n");
    std::printf("%-28s %10s %10s %7s   %10s %10s %7s\n", "case", "main: eng", "SDL", "ratio", "proc: eng", "SDL",
                "ratio");
    for (auto& [name, c] : cases_)
      std::printf("%-28s %10.3f %10.3f %7.2f   %10.3f %10.3f %7.2f\n", name.c_str(), Median(c["eng_main"]),
                  Median(c["sdl_main"]), Median(c["main_ratio"]), Median(c["eng_proc"]), Median(c["sdl_proc"]),
                  Median(c["proc_ratio"]));
    std::fflush(stdout);
  }

  bool Failed() const { return failed_; }

 private:
  static constexpr const char* kColumns[] = {"eng_main", "sdl_main", "main_ratio",
                                             "eng_proc", "sdl_proc", "proc_ratio"};

  // The case a run measures: the sprites' arguments, or the quads.
  static std::string Case(const Run& r) {
    return r.run_name.args.empty() ? "quads 64px x 2000" : r.run_name.args;
  }

  std::map<std::string, std::map<std::string, std::vector<double>>> cases_;
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // The allocator keeps what is freed, for both sides alike: else what one side frees decides
  // whether the other's next frame pays for fresh pages (the drivers free and take megabytes a frame).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  benchmark::internal::Benchmark* sprites = benchmark::RegisterBenchmark("BM_Sprites", &BM_Sprites);
  sprites->ArgNames({"sprites", "pages"})->Unit(benchmark::kMillisecond)->UseRealTime();
  for (int pages : {1, 4})
    for (int count : {1000, 10000, 50000}) sprites->Args({count, pages});
  benchmark::RegisterBenchmark("BM_Quads", &BM_Quads)->Unit(benchmark::kMillisecond)->UseRealTime();
  RatioReporter reporter;
  const int status = bench_main::Run(argc, argv, &reporter);
  return status != 0 || reporter.Failed() ? 1 : 0;
}
