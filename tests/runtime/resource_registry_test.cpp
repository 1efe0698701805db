/*
 * Checks the registry that keeps a resource alive through two separate counts. MakeResource
 * returns a SecondRef, which holds the second count as a cache would, while a ResourceRef made
 * from it holds the first count. The object is destroyed and its entry freed when both have
 * reached zero, whichever goes first. The registry is shared, so the fixture compares its live
 * count before and after a test.
 */
#include "runtime/resource_registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/error.h"

namespace {

int g_destroyed = 0;

class Picture : public ResourceObject {
 public:
  ~Picture() override { ++g_destroyed; }
  int width{};
};

// Throws after its ResourceObject base has been built, so the registration has to be undone during
// unwinding.
class Failing final : public ResourceObject {
 public:
  Failing() { ThrowGameError("cannot load"); }
};

class ResourceRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    HandleTable::Init();
    g_destroyed = 0;
    live_ = ResourceRegistry::liveCount;
  }
  void TearDown() override { EXPECT_EQ(ResourceRegistry::liveCount, live_) << "a test leaked resources"; }
  int32_t live_ = 0;
};

TEST_F(ResourceRegistryTest, AnObjectLivesWhileEitherCountIsAboveZero) {
  SecondRef<Picture> cacheEntry = MakeResource<Picture>();  // what a cache keeps
  const int32_t index = cacheEntry->registryIndex;
  ASSERT_GT(index, 0);
  EXPECT_EQ(ResourceRegistry::SecondCount(index), 1);
  EXPECT_EQ(ResourceRegistry::FirstCount(index), 0);

  // Converting between the two kinds of reference adds to the first count and leaves the second as
  // it was.
  ResourceRef<Picture> field = cacheEntry;  // an object copies the getter's result into a field
  EXPECT_EQ(ResourceRegistry::FirstCount(index), 1);

  cacheEntry.Release();  // the cache is cleared: the object stays for the field
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_FALSE(cacheEntry);
  EXPECT_EQ(field->registryIndex, index);

  field.Release();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(ResourceRegistry::entries[index].object, nullptr);
}

TEST_F(ResourceRegistryTest, TheFieldGoingFirstLeavesTheCachedObject) {
  SecondRef<Picture> cacheEntry = MakeResource<Picture>();
  {
    ResourceRef<Picture> field = cacheEntry;
    ResourceRef<Picture> other;
    other = field;
    other = other;  // self-assignment changes no count
    // One count for field and one for other; both end with the scope, and the second count alone
    // keeps the picture.
    EXPECT_EQ(ResourceRegistry::FirstCount(cacheEntry->registryIndex), 2);
  }
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(ResourceRegistry::FirstCount(cacheEntry->registryIndex), 0);
  ResourceRef<Picture> none;
  none.Release();  // a null reference does nothing
}

TEST_F(ResourceRegistryTest, AFreedIndexIsReusedByTheNextRegistration) {
  int32_t index = 0;
  {
    SecondRef<Picture> picture = MakeResource<Picture>();
    index = picture->registryIndex;
  }
  EXPECT_EQ(g_destroyed, 1);
  SecondRef<Picture> next = MakeResource<Picture>();
  EXPECT_EQ(next->registryIndex, index);
  // A reused entry starts with fresh counts: just the new SecondRef's own.
  EXPECT_EQ(ResourceRegistry::FirstCount(index), 0);
  EXPECT_EQ(ResourceRegistry::SecondCount(index), 1);
}

TEST_F(ResourceRegistryTest, AFullRegistryRefusesTheNextObjectUnchanged) {
  std::vector<SecondRef<Picture>> pictures;
  while (ResourceRegistry::liveCount < ResourceRegistry::kEntryCount) pictures.push_back(MakeResource<Picture>());
  // Remembered because a refused registration must not move the search position.
  const int32_t cursor = ResourceRegistry::cursor;
  EXPECT_THROW(MakeResource<Picture>(), GameError);
  EXPECT_EQ(ResourceRegistry::liveCount, ResourceRegistry::kEntryCount);
  EXPECT_EQ(ResourceRegistry::cursor, cursor);
  // No Picture destructor ran, so the refusal neither evicted a registered picture nor finished
  // building the new one.
  EXPECT_EQ(g_destroyed, 0);
}

TEST_F(ResourceRegistryTest, AFailingConstructorUnregistersItsObject) {
  EXPECT_THROW(MakeResource<Failing>(), GameError);
  EXPECT_EQ(ResourceRegistry::liveCount, live_);
}

}  // namespace
