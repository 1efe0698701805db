#pragma once
// What the draw benchmarks share, so that their numbers compare: the scene of 2,000 blended
// 64 x 64 textured quads spread over a 1024 x 768 screen, tinted, half of them translucent, all
// from one picture with a soft alpha edge; the hidden window with the engine's OpenGL device, and a
// stand-in window for the recording device; a temporary program folder holding pictures as PNG
// files, for draws that load them by name.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/gr_device.h"
#include "engine/platform/gfx_window.h"
#include "engine/platform/sys_folders_testing.h"
#include "engine/platform/sys_window.h"
#include "tools/imagegen/imagegen.h"

namespace draw_scene {

constexpr int kWidth = 1024, kHeight = 768, kQuads = 2000, kSize = 64;

struct Placement {
  float x, y;
  uint32_t argb;
};

inline std::vector<Placement> Scene() {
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

// The picture as ARGB, rows top-down.
inline std::vector<uint32_t> Picture() {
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

// The hidden window and the engine's OpenGL device at the scene's size, for as long as it lives.
// Without video or a device the benchmark is skipped and Ok() is false.
class GlScreen {
 public:
  explicit GlScreen(benchmark::State& state) {
    SysWindowDesc desc;
    desc.title = "bench";
    desc.clientWidth = kWidth;
    desc.clientHeight = kHeight;
    window_ = sysCreateWindow(desc);
    if (!window_) {
      state.SkipWithError("no video");
      return;
    }
    device_ = grInit(kWidth, kHeight, 32, 0, 0, nullptr) == kGrInitOk;
    if (!device_) state.SkipWithError("no device");
  }
  ~GlScreen() {
    if (!window_) return;
    grDone(false);
    sysDestroyWindow();
    sysVideoDone();
  }
  GlScreen(const GlScreen&) = delete;
  GlScreen& operator=(const GlScreen&) = delete;

  bool Ok() const { return device_; }

 private:
  bool window_ = false;
  bool device_ = false;
};

// A folder of its own under the temporary folder, the program folder while it lives, into which
// pictures (ARGB, rows top-down) are written as PNG files.
class PictureFolder {
 public:
  explicit PictureFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    sysSetProgramFolder(path_.string());
  }
  ~PictureFolder() {
    sysSetProgramFolder("");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;

  void Write(const std::string& file, int width, int height, const std::vector<uint32_t>& argb) const {
    imagegen::Picture p(width, height);
    for (int i = 0; i < width * height; ++i) p.Set(i % width, i / width, argb[i] << 8 | argb[i] >> 24);
    imagegen::WriteBytes(path_ / file, imagegen::PngBytes(p, true));
  }

 private:
  std::filesystem::path path_;
};

// A window with no screen behind it, for the recording device: the scene's size, no scaling.
class StandInWindow final : public gfx::Window {
 public:
  void Hide() override {}
  void ShowAndRaise() override {}
  void SetFullScreenStyle(bool) override {}
  void ResizeClient(int width, int height) override {
    w_ = width;
    h_ = height;
  }
  void GetClientSize(int* width, int* height) const override {
    *width = w_;
    *height = h_;
  }
  float GetDpiScale() const override { return 1.0f; }
  bool HasKeyboardFocus() const override { return true; }
  SDL_Window* GetSdlWindow() const override { return nullptr; }

 private:
  int w_ = kWidth, h_ = kHeight;
};

}  // namespace draw_scene
