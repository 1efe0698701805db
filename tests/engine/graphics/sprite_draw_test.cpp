// Sprites drawn on the OpenGL device and read back: pictures from files land texel for pixel,
// whether they have a texture of their own, sit on an atlas page with a border, are cut into
// tiles, or are frames and mirrored parts of a description.

#include <gtest/gtest.h>

#include "engine/graphics/sprite.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
const GrStateBlock kSpriteBlock = {{1, 1, 0, 0}, 4, 4, 1, 0x65, 0x0F};

// Opaque colours that tell the picture position: red = 4x, green = 4y, blue 0x80.
uint32_t Colour(int x, int y) { return 0xFF000080u | static_cast<uint32_t>(x * 4 & 0xFF) << 16 | static_cast<uint32_t>(y * 4 & 0xFF) << 8; }

imagegen::Picture Picture(int w, int h) {
  imagegen::Picture p(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t c = Colour(x, y);
      p.Set(x, y, (c & 0xFFFFFF) << 8 | 0xFF);
    }
  }
  return p;
}

class SpriteDraw : public gr_test::GlGraphics {
 protected:
  bool Start(int w, int h) {
    StartGl(w, h);
    grInstallSpriteLibrary();
    return !IsSkipped() && !HasFatalFailure();
  }
  // Writes a picture into the program folder and returns its data name.
  std::string File(const std::string& name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(imagegen::WriteBytes(env.program() + "/" + name, bytes));
    return name;
  }
  testing_support::EngineEnv env;
};

TEST_F(SpriteDraw, SpritesFromPicturesLandTexelForPixel) {
  if (!Start(96, 64)) return;
  CBaseSprite* own = grLoadSprite(File("own.png", imagegen::PngBytes(Picture(16, 8))), {});
  CBaseSprite* packed = grLoadSprite(File("packed.tga", imagegen::TgaBytes(Picture(13, 11), {})), {});
  ASSERT_NE(own, nullptr);
  ASSERT_NE(packed, nullptr);
  ASSERT_EQ(packed->frames.at(0).at(0).padX, 1) << "a picture of odd size sits on an atlas page";
  grBeginFrame();
  grDrawSpriteRect(kSpriteBlock, 10, 5, 16, 8, own, 0, 0, 16, 8, 0xFFFFFFFF, 0);
  grDrawSpriteRect(kSpriteBlock, 40, 20, 13, 11, packed, 0, 0, 13, 11, 0xFFFFFFFF, 0);
  // Mirrored horizontally: a negative width covers the same columns, read backwards.
  grDrawSpriteRect(kSpriteBlock, 70, 40, -13, 11, packed, 0, 0, 13, 11, 0xFFFFFFFF, 0);
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("sprite_draw_pictures", px, 96, 64);
  const auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 96 + x]; };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(at(10 + x, 5 + y), Colour(x, y)) << x << "," << y;
  }
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 13; ++x) {
      ASSERT_EQ(at(40 + x, 20 + y), Colour(x, y)) << x << "," << y;
      ASSERT_EQ(at(82 - x, 40 + y), Colour(x, y)) << "mirrored " << x << "," << y;
    }
  }
  EXPECT_EQ(at(9, 5), kBlack);
  EXPECT_EQ(at(26, 5), kBlack);
  EXPECT_EQ(at(40, 31), kBlack);
  EXPECT_EQ(at(53, 20), kBlack);
  grReleaseSprite(own);
  grReleaseSprite(packed);
}

TEST_F(SpriteDraw, TilesAndFramesJoinWithoutSeams) {
  if (!Start(128, 96)) return;
  // 600 x 40 is cut into tiles of 510 at a 512 page; draw the stretch around the cut 1:1.
  CBaseSprite* wide = grLoadSprite(File("wide.png", imagegen::PngBytes(Picture(600, 40))), {});
  ASSERT_NE(wide, nullptr);
  ASSERT_EQ(wide->frames.at(0).size(), 2u);
  // Four frames of 10 rows; frame 2 is shown at a frame time of 2.5 / 4 of the period.
  CBaseSprite* strip = grLoadSprite(File("strip.png", imagegen::PngBytes(Picture(12, 40))), {});
  ASSERT_NE(strip, nullptr);
  grSetSpriteFrames(strip, 400, 4);
  grBeginFrame();
  grDrawSpriteRect(kSpriteBlock, 0, 0, 100, 40, wide, 460, 0, 100, 40, 0xFFFFFFFF, 0);
  grDrawSpriteRect(kSpriteBlock, 100, 50, 12, 10, strip, 0, 0, 12, 10, 0xFFFFFFFF, 250);
  grEndFrame(nullptr, nullptr);
  const auto px = ReadBackBuffer();
  Save("sprite_draw_tiles_frames", px, 128, 96);
  const auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 128 + x]; };
  for (int y = 0; y < 40; y += 3) {
    for (int x = 0; x < 100; ++x) ASSERT_EQ(at(x, y), Colour(460 + x, y)) << x << "," << y;
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) ASSERT_EQ(at(100 + x, 50 + y), Colour(x, 20 + y)) << x << "," << y;
  }
  grReleaseSprite(wide);
  grReleaseSprite(strip);
}

}  // namespace
