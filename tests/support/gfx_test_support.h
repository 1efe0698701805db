#pragma once
// What the graphics tests share: a hidden SDL window with an OpenGL context for the real device,
// a stand-in window for the recording device, and a PNG writer to look at read-back frames.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/gfx.h"
#include "engine/platform/gfx_window.h"

namespace gfx_test {

// A windowed device's parameters for a back buffer of width x height in X8R8G8B8 on `window`,
// without depth; a test sets its swap effect and depth over them.
gfx::PresentParameters WindowedParams(gfx::Window* window, int width, int height);

// The shell's main window, hidden, for the OpenGL device to draw into. ok() is false when the
// machine has no video at all (the tests then skip).
class GlWindow {
 public:
  GlWindow(int width, int height);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  bool ok() const { return window_ != nullptr; }
  gfx::Window* window() const { return window_; }

 private:
  gfx::Window* window_ = nullptr;
};

// A window with no screen behind it: sizes, DPI and focus as the test sets them; every call the
// graphics make on it is listed.
class FakeWindow final : public gfx::Window {
 public:
  float dpiScale = 1.0f;
  bool focus = true;
  int clientWidth = 0, clientHeight = 0;
  std::vector<std::string> calls;

  void Hide() override { calls.push_back("Hide"); }
  void ShowAndRaise() override { calls.push_back("Show"); }
  void SetFullScreenStyle(bool fullScreen) override {
    calls.push_back(fullScreen ? "FullScreenStyle" : "WindowedStyle");
  }
  void ResizeClient(int width, int height) override {
    calls.push_back("Resize(" + std::to_string(width) + "," + std::to_string(height) + ")");
    clientWidth = width;
    clientHeight = height;
  }
  void GetClientSize(int* width, int* height) const override {
    *width = clientWidth;
    *height = clientHeight;
  }
  float GetDpiScale() const override { return dpiScale; }
  bool HasKeyboardFocus() const override { return focus; }
  SDL_Window* GetSdlWindow() const override { return nullptr; }
};

// Writes 32-bit ARGB pixels (rows top-down) as an RGBA PNG; false when it cannot.
bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint32_t>& argb);

// Where tests leave pictures for a person to look at: <build>/test_output/<name>.png.
std::filesystem::path OutputPath(const std::string& name);

}  // namespace gfx_test
