// Textures on the recording device: the library's names, device texture sizes, atlas pieces,
// the texture cache's budget, borders and dumps.

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/managed_resource.h"
#include "engine/platform/gfx.h"
#include "tests/engine/graphics/sprite_test_support.h"

namespace {

using sprite_test::Texel;
using testing_support::LogCapture;

class Textures : public sprite_test::SpriteGraphics {
 protected:
  const GrPixelFormat* Alpha() { return grGetPixelFormat(true, false); }
};

TEST_F(Textures, TheLibraryFindsATextureUnderAnyLetterCaseAndSlash) {
  CRegularTexture* t = grGetRegularTexture("Data/Images/Tree.PNG", 64, 32, Alpha(), true);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TextureLib.Find("data\\images\\tree.png"), t);
  EXPECT_EQ(TextureLib.Find("DATA/IMAGES/TREE.png"), t);
  EXPECT_EQ(t->refCount, 0) << "a new regular texture has no reference yet";
  // The lookup takes a reference, so the count goes from 0 to 1 and the single DropRef below
  // deletes the texture. After that t dangles, which is why the last check goes by name.
  EXPECT_EQ(grGetRegularTexture("data/images/TREE.png", 64, 32, Alpha(), true), t);
  EXPECT_EQ(t->refCount, 1) << "an existing one comes with one more reference";
  t->DropRef();
  EXPECT_EQ(TextureLib.Find("data/images/tree.png"), nullptr) << "the last reference deletes it";
}

TEST_F(Textures, ATextureOutsideTheLibraryStillFreesItsDeviceObject) {
  CSoftwareAtlasTexture* t = grCreateAtlasTexture(64, 64, Alpha());
  ASSERT_NE(t, nullptr);
  gfx::Texture* device = t->texture;
  // The test's own reference keeps the device object alive once the texture is deleted, so the
  // final Release can return the count that is left: 0 only if the texture gave up its own.
  device->AddRef();
  TextureLib.Erase(t);
  // A new texture starts at 0 references, so it takes this pair to reach the last DropRef and
  // delete it.
  t->AddRef();
  t->DropRef();
  EXPECT_EQ(device->Release(), 0u) << "the texture gave its device object back";
}

TEST_F(Textures, DeviceTexturesArePowersOfTwoWithinTheDeviceLimits) {
  // The table brackets the limits: sides of 2 and 2048 are made, 1 and 4096 are refused, and 100
  // fails as no power of two.
  struct Case {
    int w, h;
    bool made;
  } cases[] = {{2, 2, true}, {512, 64, true}, {2048, 2048, true}, {1, 2, false}, {100, 64, false},
               {4096, 2, false}, {0, 0, false}, {-2, 2, false}};
  for (const Case& c : cases) {
    gfx::Texture* t = grCreateDeviceTexture(c.w, c.h, Alpha());
    EXPECT_EQ(t != nullptr, c.made) << c.w << "x" << c.h;
    if (t) t->Release();
  }
  EXPECT_EQ(grGetRegularTexture("odd.png", 100, 100, Alpha(), true), nullptr);
  EXPECT_EQ(TextureLib.Find("odd.png"), nullptr);
}

TEST_F(Textures, RenderTargetTexturesAreListedUnderGeneratedNamesAndLeaveWithTheirTarget) {
  const size_t before = TextureLib.Size();
  CRenderTarget* rt = grCreateRenderTarget(64, 64);
  EXPECT_EQ(TextureLib.Size(), before + 3) << "colour texture, colour surface, depth surface";
  EXPECT_TRUE(TextureLib.Contains(rt->GetTexture()));
  grReleaseRenderTarget(rt);
  EXPECT_EQ(TextureLib.Size(), before);
}

TEST_F(Textures, PiecesGoFirstFitOntoAtlasPagesAndGiveTheirCellsBack) {
  CSoftwareAtlasTexture* page = grCreateAtlasTexture(512, 512, Alpha());
  ASSERT_NE(page, nullptr);
  // 512 pixels give 64 x 64 cells, so a cell is 8 pixels wide.
  page->slotMap.Create(512);
  CBaseSprite sprite;
  ASSERT_EQ(page->PlacePiece(&sprite, 0, -1, {0, 0, 9, 9}, 0, 0, true), 1);
  // With a border of 1 the 7 x 7 piece needs 9 x 9 pixels, hence 2 x 2 cells. The first piece
  // fills cells 0 and 1 of the row, so this one starts at pixel 16; its border puts the picture at
  // 17, and 17 + 7 gives the right edge 24.
  ASSERT_EQ(page->PlacePiece(&sprite, 0, -1, {20, 30, 27, 37}, 1, 1, true), 1);
  ASSERT_EQ(sprite.frames.at(0).size(), 2u);
  const GrSpritePart& a = sprite.frames[0][0];
  const GrSpritePart& b = sprite.frames[0][1];
  EXPECT_EQ(a.texLeft, 0);
  EXPECT_EQ(a.texRight, 9);
  EXPECT_EQ(page->slotMap.FreeCells(), 64 * 64 - 4 - 4) << "9 x 9 takes 2 x 2 cells, 7 x 7 with its border too";
  EXPECT_EQ(b.texLeft, 17) << "beside the first piece, inside its border";
  EXPECT_EQ(b.texTop, 1);
  EXPECT_EQ(b.texRight, 24);
  EXPECT_EQ(b.destX, 20);
  EXPECT_EQ(b.destY, 30);
  EXPECT_EQ(b.padX, 1);
  EXPECT_EQ(b.texture, page);
  EXPECT_EQ(page->refCount, 2) << "each piece holds the page";
  const size_t textures = TextureLib.Size();
  sprite.loaded = true;
  sprite.Unload();
  EXPECT_EQ(TextureLib.Size(), textures - 1) << "the pieces gave the page its last reference";
}

TEST_F(Textures, ABudgetGivesUpTheLeastRecentlyUsedPicturesAndATouchLoadsThemAgain) {
  constexpr int kSide = 1024;  // 4 MB a texture: above the cache's 2 MB margin
  constexpr uint64_t kBytes = uint64_t{kSide} * kSide * 4;
  const std::vector<uint8_t> png = imagegen::PngBytes(sprite_test::Positions(kSide, kSide));
  const std::string paths[] = {Write("a.png", png), Write("b.png", png), Write("c.png", png)};
  CRegularTexture* t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = grGetRegularTexture(paths[i], kSide, kSide, Alpha(), false);
    ASSERT_NE(t[i], nullptr);
    // The test's reference keeps the three objects valid while their pictures come and go; the
    // DropRef at the end deletes them.
    t[i]->AddRef();
    EXPECT_EQ(t[i]->GetMemorySize(), 0u) << "not loaded yet";
  }
  // Budget 0: every texture stays.
  for (CRegularTexture* x : t) x->Touch();
  EXPECT_EQ(grTextureCounters().unloaded, 0u);
  EXPECT_EQ(grTextureCacheUsed(), 3 * kBytes);
  EXPECT_EQ(Texel(t[0], 5, 7), 0xFF050740u) << "loaded from its file";

  // 6 MB holds one 4 MB picture but not two. Touching a makes the order b, c, a with 12 MB in use:
  // giving up b leaves 8 MB, still too much, so c goes as well and 4 MB remain.
  grSetTextureCacheBudget(kBytes + kBytes / 2);
  const uint32_t loads = grTextureCounters().loaded;
  t[0]->Touch();  // the most recent now: shrinking gives up b and c, the least recently used
  EXPECT_TRUE(t[0]->loaded);
  EXPECT_FALSE(t[1]->loaded);
  EXPECT_FALSE(t[2]->loaded);
  EXPECT_EQ(grTextureCounters().unloaded, 2u);
  EXPECT_EQ(grTextureCounters().loaded, loads);
  EXPECT_EQ(grTextureCacheUsed(), kBytes);

  // Loading b again brings the use to 4 + 4 = 8 MB, over the 6 MB budget, so one picture has to go
  // and it must not be b itself.
  t[1]->Touch();
  EXPECT_TRUE(t[1]->loaded) << "used again: loaded again";
  EXPECT_EQ(grTextureCounters().loaded, loads + 1);
  EXPECT_FALSE(t[0]->loaded) << "and a, now the least recently used, made room";
  EXPECT_EQ(grTextureCacheOrder().back(), t[1]);
  EXPECT_EQ(Texel(t[1], 200, 3), 0xFFC80340u);
  for (CRegularTexture* x : t) x->DropRef();
}

TEST_F(Textures, AMissingPictureForARegularTextureShowsTheNotFoundBox) {
  // Creating the texture does not need the file; the missing picture shows only at the first
  // Touch, so the log capture starts just before it.
  CRegularTexture* t = grGetRegularTexture(Path("gone.png"), 8, 8, Alpha(), false);
  ASSERT_NE(t, nullptr);
  t->AddRef();
  LogCapture log;
  t->Touch();
  EXPECT_TRUE(log.Contains("file not found")) << "caption";
  EXPECT_TRUE(log.Contains("gone.png")) << "text";
  t->DropRef();
}

TEST_F(Textures, CopyBitmapWithBorderRepeatsTheEdgePixels) {
  CSoftwareAtlasTexture* page = grCreateAtlasTexture(8, 8, Alpha());
  ASSERT_NE(page, nullptr);
  page->AddRef();
  // 2 x 2 RGBA: red, green / blue, white.
  const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
  page->CopyBitmapWithBorder({1, 1, 3, 3}, 1, 1, pixels);
  // The 2 x 2 picture sits at 1..2 in both directions and each border texel repeats the nearest
  // edge pixel. The bytes are RGBA and Texel gives ARGB, so 255, 255, 255, 128 reads as
  // 0x80FFFFFF.
  const uint32_t want[4][4] = {{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00},
                               {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00},
                               {0xFF0000FF, 0xFF0000FF, 0x80FFFFFF, 0x80FFFFFF},
                               {0xFF0000FF, 0xFF0000FF, 0x80FFFFFF, 0x80FFFFFF}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Texel(page, x, y), want[y][x]) << x << "," << y;
  }
  page->DropRef();
}

TEST_F(Textures, ADumpWritesABottomUpTgaAndATextureWithoutFormatOnlyALogLine) {
  CSoftwareAtlasTexture* page = grCreateAtlasTexture(4, 2, Alpha());
  ASSERT_NE(page, nullptr);
  page->AddRef();
  // Counting bytes tell every position apart. The bottom row starts with 17, 18, 19, 20 (hex 11 12
  // 13 14) and is written with red and blue exchanged, as 13 12 11 14.
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                            17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
  page->CopyBitmapWithBorder({0, 0, 4, 2}, 0, 0, pixels);
  const std::string path = DiskPath("000.tga");
  page->Dump(path);
  const std::string file = testing_support::ReadFile(path);
  // 18 bytes of TGA header and 4 bytes for each of the 8 pixels, 50 in all.
  ASSERT_EQ(file.size(), 18u + 4 * 2 * 4);
  EXPECT_EQ(file[16], 32);
  EXPECT_EQ(file[17], 8) << "bottom-up";
  // The first stored row is the picture's bottom row, as blue, green, red, alpha.
  EXPECT_EQ(file.substr(18, 4), std::string("\x13\x12\x11\x14", 4));
  page->DropRef();

  CRenderTarget* rt = grCreateRenderTarget(16, 16);
  LogCapture log;
  rt->GetTexture()->Dump(DiskPath("001.tga"));
  EXPECT_TRUE(log.Contains("unable to dump the file, because format is unknown!"));
  EXPECT_FALSE(std::filesystem::exists(DiskPath("001.tga")));
  grReleaseRenderTarget(rt);
}

}  // namespace
