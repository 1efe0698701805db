// The runtime atlas: its blank region, size keys, the order of its lists, shared placements and
// clearing.

#include "presentation/runtime_atlas.h"

#include <gtest/gtest.h>

#include "engine/graphics/managed_resource.h"
#include "tests/support/render_test_support.h"

namespace {

TEST(RuntimeAtlas, StartsWithTheBlankRegionOnlyAndNoPage) {
  RuntimeAtlas atlas;
  ASSERT_EQ(atlas.sizeList.Count(), 1);
  ASSERT_EQ(atlas.imageList.Count(), 1);
  EXPECT_EQ(atlas.sizeList[0].key, (RuntimeAtlas::SizeKey{1, 1}));
  EXPECT_EQ(atlas.imageList[0].imageIndex, -1);
  ASSERT_NE(atlas.blankRegion, nullptr);
  EXPECT_EQ(atlas.blankRegion, atlas.sizeList[0].record->placement);
  EXPECT_EQ(atlas.blankRegion->placed, 0);
  EXPECT_EQ(atlas.enabled, 0);
  EXPECT_FALSE(atlas.page) << "the 16 MB page is made only when asked for";
}

TEST(RuntimeAtlas, SizeKeysRoundHalvesDown) {
  ResourceRef<Image> image = MakeResource<Image>();
  image->width = 100;
  image->height = 40;
  struct Case {
    float du, dv;
    RuntimeAtlas::SizeKey key;
  };
  for (const Case& c : {Case{0.125f, 1, {12, 40}}, Case{0.126f, 0.5f, {13, 20}}, Case{-0.5f, -0.25f, {50, 10}}}) {
    EXPECT_EQ(RuntimeAtlas::MakeSizeKey(image.Get(), {0, 0, c.du, c.dv}), c.key) << c.du;
  }
  EXPECT_EQ(RuntimeAtlas::MakeSizeKey(nullptr, {0, 0, 5, 5}), (RuntimeAtlas::SizeKey{1, 1}));
}

TEST(RuntimeAtlas, ListsKeepTheirOrderAndOneImageAndRectangleShareAPlacementFreedOnce) {
  RuntimeAtlas atlas;
  ResourceRef<Image> a = MakeResource<Image>(), b = MakeResource<Image>();
  a->width = a->height = b->width = b->height = 64;
  AtlasPlacement *p1 = nullptr, *p2 = nullptr, *p3 = nullptr, *p4 = nullptr;
  // The atlas remembers the address of the caller's pointer and writes null through it on Clear,
  // so that pointer must stay alive while it is registered.
  atlas.GetRegion(a, {0, 0, 0.5f, 0.5f}, &p1);   // 32 x 32
  atlas.GetRegion(b, {0, 0, 1, 0.25f}, &p2);     // 64 x 16
  atlas.GetRegion(a, {0, 0, 0.5f, 0.5f}, &p3);   // shares p1
  atlas.GetRegion(b, {0.5f, 0, 0.5f, 0.5f}, &p4);  // 32 x 32, another image
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p3, p1);
  EXPECT_NE(p4, p1);
  EXPECT_NE(p2, p1);

  std::vector<RuntimeAtlas::SizeKey> keys;
  for (const auto& e : atlas.sizeList) keys.push_back(e.key);
  // Three requests of 32 x 32 give three entries, even though two share one placement. Taller
  // comes first, then wider, so 64 x 16 follows 32 x 32 and the blank region is last.
  EXPECT_EQ(keys, (std::vector<RuntimeAtlas::SizeKey>{{32, 32}, {32, 32}, {32, 32}, {64, 16}, {1, 1}}));
  EXPECT_EQ(atlas.FindSizeSlot({32, 32}), 0);
  // Same height as 64 x 16 but wider, so it belongs in front of it at slot 3. By the same rule {1,
  // 99} goes to the front for its height, and {0, 0} gives the end, 5.
  EXPECT_EQ(atlas.FindSizeSlot({100, 16}), 3);
  EXPECT_EQ(atlas.FindSizeSlot({2, 1}), 4);
  EXPECT_EQ(atlas.FindSizeSlot({0, 0}), 5);
  EXPECT_EQ(atlas.FindSizeSlot({1, 99}), 0);
  for (int i = 1; i < atlas.imageList.Count(); ++i) {
    EXPECT_LE(atlas.imageList[i - 1].imageIndex, atlas.imageList[i].imageIndex);
  }

  // The index is kept because a is empty after Release, and the registry entry is the way left to
  // see whether the image still exists.
  const int32_t aIndex = a->registryIndex;
  a.Release();
  EXPECT_NE(ResourceRegistry::entries[aIndex].object, nullptr) << "the atlas holds the image";
  // Clear(1) drops the blank region and the list storage too; Clear(0) further down leaves the
  // atlas ready for use, with a new blank region. The shared placement must be freed once although
  // p1 and p3 both point to it.
  atlas.Clear(1);
  EXPECT_EQ(p1, nullptr);
  EXPECT_EQ(p3, nullptr);
  EXPECT_EQ(atlas.blankRegion, nullptr);
  EXPECT_EQ(atlas.sizeList.Count(), 0);
  EXPECT_TRUE(atlas.imageList.HasNoStorage());
  EXPECT_EQ(ResourceRegistry::entries[aIndex].object, nullptr) << "released by the clear";
  atlas.Clear(0);
  EXPECT_NE(atlas.blankRegion, nullptr);
  EXPECT_EQ(atlas.sizeList.Count(), 1);
}

// Making the page needs a running graphics device, which the earlier atlas tests do without.
class RuntimeAtlasPage : public render_test::RecordingBatcher {};

TEST_F(RuntimeAtlasPage, ThePageIsA2048RenderTargetMadeOnRequest) {
  RuntimeAtlas atlas;
  const int before = gResman::Count();
  ResourceRef<Image> page = atlas.GetPageImage();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->isRenderTarget, 1);
  EXPECT_EQ(page->width, 2048);
  EXPECT_EQ(page->powerOfTwo, 1);
  EXPECT_EQ(gResman::Count(), before + 1);
  EXPECT_EQ(atlas.GetPageImage(), page) << "one page";
  // The test's own reference goes first, so that ReleasePage gives up the last one and the page
  // leaves the resource manager.
  page.Release();
  atlas.ReleasePage();
  EXPECT_EQ(gResman::Count(), before);
}

}  // namespace
