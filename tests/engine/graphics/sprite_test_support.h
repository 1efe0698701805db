#pragma once
// Fixtures of the texture and sprite tests: the graphics on the recording device with the sprite
// library installed, a folder of picture files (the program folder, so pictures load by data
// name), and reading texels back from textures.

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/sprite.h"
#include "engine/graphics/texture_lib.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace sprite_test {

// A picture whose every pixel tells its place: red = x, green = y (both < 256), blue 0x40, opaque.
imagegen::Picture Positions(int width, int height);

class SpriteGraphics : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Starts the graphics again with another configuration (a 16-bit desktop, a smaller device).
  void Restart(const gfx::RecordingConfig& config);

  // Writes a file under the folder and returns its data name.
  std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes);
  std::string Write(const std::string& relative, const std::string& text);
  // The data name of a file in the folder (as given: the folder is the program folder).
  std::string Path(const std::string& relative) const { return relative; }
  // Its full path on disk.
  std::string DiskPath(const std::string& relative) const { return env.program() + "/" + relative; }

  testing_support::EngineEnv env;
};

// The texel at (x, y) of a 32-bit texture, as ARGB.
uint32_t Texel(CBaseTexture* texture, int x, int y);
// The texel that shows picture pixel (x, y) of a loaded sprite's frame 0, found through its parts.
uint32_t SpritePixel(CBaseSprite* sprite, int x, int y);

}  // namespace sprite_test
