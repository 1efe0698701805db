#pragma once
// Fixtures of the graphics tests: the engine's graphics started on the recording device (with a
// stand-in window) or on the OpenGL device (with a hidden window), and stand-in sprites.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/base_texture.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/platform/gfx_recording.h"
#include "tests/support/gfx_test_support.h"

namespace gr_test {

// A sprite as the draw calls see it: frames of parts. Pass it where a CBaseSprite* is asked for
// with AsSprite; InstallFakeSprites makes the draw calls read it.
struct FakeSprite {
  int width = 0, height = 0;
  uint32_t period = 0;
  std::vector<std::vector<GrSpritePart>> frames;
  int loads = 0;
};
inline CBaseSprite* AsSprite(FakeSprite* s) { return reinterpret_cast<CBaseSprite*>(s); }
void InstallFakeSprites();
// One frame of one part covering a w x h texture rectangle at (0, 0).
FakeSprite SinglePartSprite(CBaseTexture* texture, int w, int h);

// The graphics on the recording device, started windowed at 1024 x 768 unless a test starts them
// itself (Start). The main window is a FakeWindow.
class RecordingGraphics : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts with a configuration; returns grInit's status.
  int Start(const gfx::RecordingConfig& config, int width, int height, int fullScreen);
  gfx::RecordingDevice* Dev() const;

  gfx_test::FakeWindow window;
  gfx::RecordingConfig config;
};

// The graphics on the OpenGL device in a hidden window, windowed at the given game size.
class GlGraphics : public ::testing::Test {
 protected:
  // The window is made at the game size unless a window size is given.
  void StartGl(int width, int height, int windowWidth = 0, int windowHeight = 0);
  void TearDown() override;
  // The back buffer (or a target's colour surface) as ARGB, rows top-down.
  std::vector<uint32_t> ReadBackBuffer();
  std::vector<uint32_t> ReadTarget(CRenderTarget* target);
  void Save(const std::string& name, const std::vector<uint32_t>& px, int w, int h);
  // A managed A8R8G8B8 texture filled from a function of (x, y), wrapped for the batch.
  CBitmapTexture* MakeTexture(int w, int h, uint32_t (*texel)(int, int));

  std::unique_ptr<gfx_test::GlWindow> gl;
  std::vector<CBitmapTexture*> textures;
};

}  // namespace gr_test
