/*
 * Checks how cached objects are found, shared and released, using a small named resource and the
 * global map grid cache. Entries sit in key order; a lookup gives a position, and a separate
 * comparison decides whether the key is really there. GetOrLoad calls its maker on a miss and
 * stores the result after the maker has returned, so a throw leaves no entry. Reference counts
 * show who still holds an object once the cache lets go.
 */
#include "presentation/resource_cache.h"

#include <gtest/gtest.h>

#include "presentation/resource_caches.h"
#include "runtime/error.h"

namespace {

class Thing final : public ResourceObject {
 public:
  explicit Thing(const String& n) : name(n) {}
  String name;
};

SecondRef<Thing> MakeThing(const String& name) { return MakeResource<Thing>(name); }

TEST(ResourceCache, FindGivesTheLowerBoundAndInsertKeepsTheKeysSortedAndUnique) {
  ResourceCache<Thing> cache;
  EXPECT_EQ(cache.Find("b"), -1) << "empty";
  cache.Insert("m", MakeThing("M"));
  cache.Insert("c", MakeThing("C"));
  cache.Insert("x", MakeThing("X"));
  // With keys c, m, x the result is the place where a key belongs, not proof of a hit: "d" gives
  // 1, the slot of "m", and "z" gives 3, one past the end. FindRef adds the equality check.
  EXPECT_EQ(cache.Find("a"), 0);
  EXPECT_EQ(cache.Find("c"), 0);
  EXPECT_EQ(cache.Find("d"), 1);
  EXPECT_EQ(cache.Find("m"), 1);
  EXPECT_EQ(cache.Find("z"), 3);
  SecondRef<Thing> found;
  EXPECT_FALSE(cache.FindRef("d", found));
  EXPECT_FALSE(found);
  ASSERT_TRUE(cache.FindRef("x", found));
  EXPECT_EQ(found->name, "X");
  EXPECT_THROW(cache.Insert("m", MakeThing("again")), GameError);
  EXPECT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.EntryAt(1).value->name, "M");
  cache.Clear();
  EXPECT_EQ(cache.Count(), 0);
  EXPECT_EQ(found->name, "X") << "a caller's reference outlives the cache's";
}

TEST(ResourceCache, GetOrLoadMakesOnceUnderTheFirstSpellingAndCachesNothingWhenMakingFails) {
  ResourceCache<Thing> cache;
  int made = 0;
  auto make = [&](const String& n) {
    ++made;
    return MakeThing(n);
  };
  SecondRef<Thing> a = cache.GetOrLoad("Data\\Pic", make);
  SecondRef<Thing> b = cache.GetOrLoad("DATA\\PIC", make);
  EXPECT_EQ(a, b);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a->name, "Data\\Pic");
  // The key is folded to lower case, which makes the second spelling a hit, while the maker
  // received the name as first written.
  EXPECT_EQ(cache.EntryAt(0).key, "data\\pic");
  // Held by a, b and the cache entry; RemoveAt below takes the cache's share away.
  EXPECT_EQ(ResourceRegistry::SecondCount(a->registryIndex), 3);

  // Taken before the failing load, so any object left behind by the throw would raise the count.
  const int32_t live = ResourceRegistry::liveCount;
  EXPECT_THROW(cache.GetOrLoad("broken", [](const String& n) -> SecondRef<Thing> {
    SecondRef<Thing> half = MakeThing(n);
    ThrowGameError("cannot load %s", n.CStr());
  }), GameError);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(ResourceRegistry::liveCount, live) << "the half-made object was released";
  cache.RemoveAt(0);
  EXPECT_EQ(ResourceRegistry::SecondCount(a->registryIndex), 2);
}

TEST(ResourceCache, AMapGridIsSharedByNamesInAnyCase) {
  SecondRef<MapGrid> grid = GetMapGrid("Data\\Images\\Levels\\level_-3.map");
  EXPECT_EQ(GetMapGrid("data\\images\\levels\\LEVEL_-3.MAP"), grid);
  EXPECT_NE(GetMapGrid("data\\images\\levels\\level_-4.map"), grid);
  EXPECT_EQ(gMapGridCache->Count(), 2);
  // The map grid cache is global, so it is emptied here; the count of 2 above also depends on
  // starting with an empty one.
  gMapGridCache->Clear();
  EXPECT_EQ(ResourceRegistry::SecondCount(grid->registryIndex), 1) << "only this test holds it";
}

}  // namespace
