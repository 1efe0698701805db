// Images: file images with their hit masks, render-target images and what a lost surface does to
// them, and the hit-mask arithmetic.

#include "presentation/image.h"

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/managed_resource.h"
#include "engine/graphics/sprite.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/gr_test_support.h"
#include "tools/imagegen/imagegen.h"

namespace {

TEST(ImageMask, NamesSizesAndBits) {
  EXPECT_EQ(Image::HitMaskName("data\\images\\ring.png"), "data\\images\\ring.alpha");
  EXPECT_EQ(Image::HitMaskName("data\\images\\ring"), "data\\images\\ring.alpha");
  EXPECT_EQ(Image::HitMaskName("data\\v1.2\\ring"), "data\\v1.alpha") << "the last '.' wherever it is";
  // Nine pixels need nine bits, which round up to 2 bytes. Rows are not padded: the bit index is y
  // * width + x.
  EXPECT_EQ(Image::HitMaskSize(3, 3), 2);
  EXPECT_EQ(Image::HitMaskSize(8, 1), 1);
  EXPECT_EQ(Image::HitMaskSize(0, 5), 0);

  ResourceRef<Image> image = MakeResource<Image>();
  image->width = image->height = 3;
  // Bits count from the lowest of each byte. At width 3, pixel (2, 1) is bit 1 * 3 + 2 = 5 of byte
  // 0.
  const uint8_t mask[2] = {0b0010'0001, 0b0000'0001};  // pixels (0, 0), (2, 1) and (2, 2)
  FileStream stream(mask, 2);
  image->ReadHitMask(stream);
  ASSERT_EQ(image->hitMaskBytes, 2);
  EXPECT_TRUE(image->HitMaskBit(0, 0));
  EXPECT_TRUE(image->HitMaskBit(2, 1));
  EXPECT_TRUE(image->HitMaskBit(2, 2)) << "bit 8: bit 0 of byte 1";
  // Pixel (1, 2) is bit 7, the last of byte 0 and clear. Its neighbour (2, 2) is already in the
  // next byte.
  EXPECT_FALSE(image->HitMaskBit(1, 2));
  EXPECT_FALSE(image->HitMaskBit(-1, 0));

  testing_support::LogCapture log;
  image->width = 4;  // needs 2 bytes still, 3 x 4 = 12 bits
  image->height = 5;  // 20 bits: 3 bytes, more than the file holds
  FileStream shorter(mask, 2);
  image->ReadHitMask(shorter);
  // The mask read earlier is gone as well: a failed read leaves the image without a mask, not with
  // the old one.
  EXPECT_FALSE(image->hitMask);
  EXPECT_TRUE(log.Contains("shorter than 3 bytes"));
}

class Images : public gr_test::RecordingGraphics {
 protected:
  void SetUp() override {
    RecordingGraphics::SetUp();
    // The sprite library is installed only after the device has started. A failed start ends SetUp
    // here.
    ASSERT_EQ(Start(gfx::RecordingConfig{}, 1024, 768, 0), kGrInitOk);
    grInstallSpriteLibrary();
  }
  void WritePicture(const std::string& name, int w, int h) {
    // A failed ASSERT returns only from this helper, so the calling test runs on and fails again
    // at its load.
    ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/" + name, imagegen::PngBytes(imagegen::TestPattern(w, h, true))));
  }
  testing_support::EngineEnv env;
};

TEST_F(Images, AFileImageTakesItsSpritesSizeAndItsMask) {
  WritePicture("data/images/ring.png", 256, 128);
  // The mask takes 4,096 bytes. In 0xF0 the low four bits are clear, so of each eight pixels the
  // first four miss and the last four hit, which is why x 3 and x 4 are checked below.
  env.WriteProgramFile("data/images/ring.alpha", std::string(256 * 128 / 8, '\xF0'));
  WritePicture("data/images/odd.png", 200, 128);
  // A 200 x 128 mask needs 3,200 bytes. The short file costs the image its mask but does not make
  // the load fail.
  env.WriteProgramFile("data/images/odd.alpha", "too short");

  ResourceRef<Image> ring = MakeResource<Image>();
  ring->LoadFromFile("data\\images\\ring.png");
  ASSERT_NE(ring->sprite, nullptr);
  EXPECT_EQ(ring->width, 256);
  EXPECT_EQ(ring->height, 128);
  EXPECT_EQ(ring->powerOfTwo, 1);
  EXPECT_EQ(ring->isRenderTarget, 0);
  EXPECT_EQ(ring->GetSprite(), ring->sprite);
  EXPECT_FALSE(ring->HitMaskBit(3, 0));
  EXPECT_TRUE(ring->HitMaskBit(4, 0));

  ResourceRef<Image> odd = MakeResource<Image>();
  odd->LoadFromFile("data\\images\\odd.png");
  EXPECT_EQ(odd->powerOfTwo, 0);
  EXPECT_FALSE(odd->hitMask);

  ResourceRef<Image> missing = MakeResource<Image>();
  EXPECT_THROW(missing->LoadFromFile("data\\images\\none.png"), GameError);
  ring.Release();
  odd.Release();
  // The image whose load threw is still alive here, so the empty library also shows that the
  // failed load left no sprite behind.
  EXPECT_EQ(SpriteLib.Size(), 0u) << "the sprites went with the images";
}

TEST_F(Images, ARenderTargetLostWithItsSurfaceIsMadeAgainAtItsNextUse) {
  const int targets = gResman::Count();
  ResourceRef<Image> target = Image::NewRenderTarget(64, 32);
  EXPECT_EQ(target->isRenderTarget, 1);
  EXPECT_EQ(target->width, 64);
  EXPECT_FALSE(target->powerOfTwo == 0);
  EXPECT_EQ(gResman::Count(), targets + 1);
  CBaseSprite* sprite = target->GetSprite();
  EXPECT_EQ(sprite, target->sprite) << "a live target keeps its sprite";
  const int32_t index = target->registryIndex;
  // A second target, listed behind the first, so that finding the first one's target last again
  // later proves that it was newly made.
  ResourceRef<Image> later = Image::NewRenderTarget(16, 16);
  ASSERT_EQ(gResman::List().back(), later->renderTarget);

  grDone(true);  // the device and every device object go: the sprite finds no texture
  EXPECT_EQ(grGetSpriteFrameCount(target->sprite), 0);
  // Asking for the sprite is what triggers the rebuild; the loss alone does not make a new target.
  target->GetSprite();
  EXPECT_EQ(gResman::List().back(), target->renderTarget) << "a new target, listed after the other";
  EXPECT_EQ(target->renderTarget->width, 64);
  // The image keeps its registry slot. Only its target is replaced, so references to the image
  // stay good.
  EXPECT_EQ(target->registryIndex, index);
  EXPECT_EQ(target->width, 64);
  EXPECT_EQ(gResman::Count(), targets + 2) << "the old target was given back";
  later.Release();
  target.Release();
  EXPECT_EQ(gResman::Count(), targets);
}

}  // namespace
