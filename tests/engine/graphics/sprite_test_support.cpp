/*
 * Starts the recording graphics with the sprite library for each test, tears both down with a leak
 * check, and reads single texels back. SetUp and Restart share one order: start the graphics
 * first, then install the library. SpritePixel turns a picture position into a texture position
 * through the sprite's parts and leaves the read to Texel; both answer 0xDEADBEEF when there is
 * nothing to read.
 */
#include "tests/engine/graphics/sprite_test_support.h"

#include <cstring>

#include "engine/graphics/gr_device.h"

namespace sprite_test {

imagegen::Picture Positions(int width, int height) {
  imagegen::Picture p(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red sits in the top byte: x = 5, y = 7 packs to 0x050740FF, which Texel reads back as
      // 0xFF050740.
      p.Set(x, y, static_cast<uint32_t>(x & 0xFF) << 24 | static_cast<uint32_t>(y & 0xFF) << 16 | 0x40FFu);
    }
  }
  return p;
}

void SpriteGraphics::SetUp() {
  RecordingGraphics::SetUp();
  ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
  grInstallSpriteLibrary();
}

void SpriteGraphics::TearDown() {
  grSetTextureCacheBudget(0);
  RecordingGraphics::TearDown();
  EXPECT_EQ(SpriteLib.Size(), 0u);
  EXPECT_EQ(TextureLib.Size(), 0u);
}

void SpriteGraphics::Restart(const gfx::RecordingConfig& c) {
  grDone(false);
  ASSERT_EQ(Start(c, 1024, 768, 0), kGrInitOk);
  grInstallSpriteLibrary();
}

std::string SpriteGraphics::Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
  EXPECT_TRUE(imagegen::WriteBytes(DiskPath(relative), bytes));
  return Path(relative);
}

std::string SpriteGraphics::Write(const std::string& relative, const std::string& text) {
  env.WriteProgramFile(relative, text);
  return Path(relative);
}

uint32_t Texel(CBaseTexture* texture, int x, int y) {
  int pitch = 0;
  const GrRect one{x, y, x + 1, y + 1};
  const uint8_t* bits = texture ? texture->Lock(&pitch, &one, true) : nullptr;
  if (!bits) return 0xDEADBEEF;
  uint32_t v = 0;
  std::memcpy(&v, bits, static_cast<size_t>(texture->format ? texture->format->bytesPerPixel : 4));
  texture->Unlock();
  return v;
}

uint32_t SpritePixel(CBaseSprite* sprite, int x, int y) {
  if (!sprite || sprite->frames.empty()) return 0xDEADBEEF;
  for (const GrSpritePart& p : sprite->frames[0]) {
    const int w = p.texRight - p.texLeft, h = p.texBottom - p.texTop;
    // Right and bottom are exclusive. With destX 20 and texLeft 17, picture column 22 is texel
    // column 19.
    if (x >= p.destX && x < p.destX + w && y >= p.destY && y < p.destY + h) {
      return Texel(p.texture, p.texLeft + x - p.destX, p.texTop + y - p.destY);
    }
  }
  return 0xDEADBEEF;
}

}  // namespace sprite_test
