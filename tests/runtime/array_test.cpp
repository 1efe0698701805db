/*
 * Tests the runtime containers: Array and FixedArray, the sorted StringMap and IntMap, and
 * SubViewList. Besides contents and capacity, the tests follow object lifetimes, reading reference
 * counts from HandleTable and letting small test classes record their own destruction. That shows
 * when a container gives up an element, not just that it does.
 */
#include "runtime/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/containers.h"
#include "runtime/error.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace {

// A counted object that adds one to the caller's counter when destroyed. The counter is not owned
// and must outlive the object; null turns the recording off.
class Item final : public BaseClass {
 public:
  explicit Item(int v = 0, int* destroyed = nullptr) : value(v), destroyed_(destroyed) {}
  ~Item() override {
    if (destroyed_) ++*destroyed_;
  }
  int value{};
  int* destroyed_{};
};

std::vector<int> Values(const Array<int>& a) { return std::vector<int>(a.begin(), a.end()); }

// A full array grows by its step, 16 unless set otherwise, so the 17th element takes the capacity
// from 16 to 32.
TEST(Array, GrowsByItsStepAndKeepsOrder) {
  Array<int> a;
  EXPECT_TRUE(a.HasNoStorage());
  EXPECT_EQ(a.GrowStep(), 16);
  for (int i = 0; i < 16; ++i) a.Append(i);
  EXPECT_EQ(a.Capacity(), 16);
  a.Append(16);  // the 17th element
  EXPECT_EQ(a.Capacity(), 32);
  // The insertions run in turn: 100 goes between 0 and 1, then 200 in front moves it to index 2,
  // where the removal below takes it out.
  a.InsertAt(1, 100);
  a.InsertAt(0, 200);
  EXPECT_EQ(Values(a), (std::vector<int>{200, 0, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  a.RemoveAt(2);
  EXPECT_EQ(a[2], 1);
  EXPECT_EQ(a.Capacity(), 32);  // removals never shrink

  Array<int> stepped;
  stepped.SetGrowStep(3);
  for (int i = 0; i < 4; ++i) stepped.Append(i);
  // With a step of 3, the fourth element takes the capacity from 3 to 6.
  EXPECT_EQ(stepped.Capacity(), 6);

  // Reserving makes room at once and keeps count, elements and step.
  stepped.Reserve(100);
  EXPECT_EQ(stepped.Capacity(), 100);
  EXPECT_EQ(Values(stepped), (std::vector<int>{0, 1, 2, 3}));
  stepped.Reserve(10);
  EXPECT_EQ(stepped.Capacity(), 100);
  for (int i = 4; i < 101; ++i) stepped.Append(i);
  // The 101st element finds the 100 reserved places full, and one step of 3 makes 103.
  EXPECT_EQ(stepped.Capacity(), 103);
}

TEST(Array, ReserveMakesRoomOnceAndKeepsTheElements) {
  Array<std::string> a;
  a.SetGrowStep(2);
  a.Append("x");
  a.Reserve(40);
  EXPECT_EQ(a.Capacity(), 40);
  // An unchanged address after the appends shows that the elements were never moved.
  const std::string* storage = a.Data();
  for (int i = 1; i < 40; ++i) a.Append(std::to_string(i));
  EXPECT_EQ(a.Data(), storage) << "no reallocation within the reserved room";
  EXPECT_EQ(a[0], "x");
  a.Reserve(10);
  EXPECT_EQ(a.Capacity(), 40) << "never shrinks";
  a.Append("41");
  EXPECT_EQ(a.Capacity(), 42) << "then grows by its step again";
}

// With one element, 1 is already out of range for At and RemoveAt. The insertion is tried at 2,
// which lies beyond even the end position.
TEST(Array, CheckedAccessThrows) {
  Array<int> a;
  a.Append(5);
  EXPECT_EQ(a.At(0), 5);
  EXPECT_THROW(a.At(-1), GameError);
  EXPECT_THROW(a.At(1), GameError);
  EXPECT_THROW(a.RemoveAt(1), GameError);
  EXPECT_THROW(a.InsertAt(2, 1), GameError);
  EXPECT_EQ(a.PopBack(), 5);
  EXPECT_THROW(a.PopBack(), GameError);
  EXPECT_THROW(FixedArray<int>().At(0), GameError);
}

TEST(Array, InsertingAnElementOfTheSameArray) {
  Array<String> a;
  for (const char* s : {"a", "b", "c"}) a.Append(String(s));
  a.InsertAt(0, a[2]);  // room left: the tail shifts under the argument
  EXPECT_EQ(a[0], "c");
  // A step of 2 makes the two appends fill the storage exactly, so the next insertion has to
  // reallocate.
  Array<String> full;
  full.SetGrowStep(2);
  full.Append(String("x"));
  full.Append(String("y"));
  full.InsertAt(1, full[0]);  // full: the storage moves under the argument
  EXPECT_EQ(full[1], "x");
  EXPECT_EQ(full.Count(), 3);
}

TEST(Array, HandleElementsAreCountedAndReleased) {
  int destroyed = 0;
  Array<Handle<Item>> a;
  a.Append(Create<Item>(1, &destroyed));
  a.Append(Create<Item>(2, &destroyed));
  const Handle<Item> kept = a[1];
  {
    Array<Handle<Item>> copy = a;  // copies count every handle
    // One count each for the element in `a`, for `kept` and for the element in `copy`. Leaving the
    // scope destroys the copy and brings the count back to 2.
    EXPECT_EQ(HandleTable::Count(kept.Index()), 3u);
    EXPECT_EQ(copy.Capacity(), a.Capacity());
    EXPECT_EQ(copy.IndexOf(kept), 1);
  }
  EXPECT_EQ(HandleTable::Count(kept.Index()), 2u);
  a.RemoveAt(0);
  // Nothing else held the first item, so removing its element destroys it. The second outlives
  // Clear() through `kept`.
  EXPECT_EQ(destroyed, 1);
  a.Clear();  // the array held one of two counts
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(a.HasNoStorage());
  EXPECT_EQ(a.GrowStep(), 16);
}

// Twenty elements exceed the first 16 places, so the handles also go through a reallocation. A
// count leaked there would leave the total below 20.
TEST(Array, ClearingTheOnlyHandlesDestroysTheObjects) {
  int destroyed = 0;
  Array<Handle<Item>> a;
  for (int i = 0; i < 20; ++i) a.Append(Create<Item>(i, &destroyed));
  a.Clear();
  EXPECT_EQ(destroyed, 20);
}

// An element whose destructor looks at the array it was removed from.
Array<Handle<BaseClass>>* g_watched = nullptr;
// -1 is a value no count can have, so it shows that no Watcher has been destroyed yet.
int g_countSeen = -1;
// The destructor reads g_watched without a null check, so the pointer must be set before a Watcher
// dies.
class Watcher final : public BaseClass {
 public:
  ~Watcher() override { g_countSeen = g_watched->Count(); }
};

TEST(Array, ElementDestructorsSeeAConsistentArray) {
  Array<Handle<BaseClass>> a;
  g_watched = &a;
  a.Append(Create<Watcher>());
  a.Append(Create<Item>());
  a.RemoveAt(0);
  // The count has already dropped from 2 to 1 when the destructor runs, so code called from there
  // does not see the removed element.
  EXPECT_EQ(g_countSeen, 1);
  a.InsertAt(0, Create<Watcher>());
  a.Clear();
  // Clear() likewise sets the count to 0 before it releases the elements.
  EXPECT_EQ(g_countSeen, 0);
  // The array is a local variable, and the global pointer would dangle after the test.
  g_watched = nullptr;
}

TEST(Array, QuickSortKeepsCountsBalanced) {
  Array<Handle<Item>> a;
  for (int v : {5, 3, 9, 1, 5, 7, 2, 8, 6, 4, 0}) a.Append(Create<Item>(v));
  // Both bounds are inclusive, hence Count() - 1. The comparison returns a negative, zero or
  // positive number, and the value 5 appears twice to cover the zero case.
  a.QuickSort(0, a.Count() - 1, [](const Handle<Item>& x, const Handle<Item>& y) { return x->value - y->value; });
  std::vector<int> sorted;
  // Iterating by reference adds no count, so exactly 1 means that the sort neither leaked nor lost
  // a handle.
  for (const Handle<Item>& h : a) {
    sorted.push_back(h->value);
    EXPECT_EQ(HandleTable::Count(h.Index()), 1u);
  }
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9}));
}

TEST(Array, ResizeZeroedAndFixedArrays) {
  Array<int> a;
  a.Append(9);
  a.ResizeZeroed(3);
  // The old 9 is gone too: resizing this way does not keep the elements.
  EXPECT_EQ(Values(a), (std::vector<int>{0, 0, 0}));
  FixedArray<String> row;
  row.AllocateZeroed(2);
  row[1] = String("cell");
  const FixedArray<String> copy = row;
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.At(1), "cell");
  EXPECT_TRUE(copy.At(0).IsEmpty());
}

// LowerBound gives the index of the first key not less than the one sought. With b, d, f stored,
// "c" gives 1 and "g" gives 3, one past the end. An empty map gives -1 rather than 0.
TEST(SortedMaps, LowerBound) {
  StringMap<int> map;
  EXPECT_EQ(map.LowerBound("m"), -1);
  for (const char* key : {"d", "b", "f"}) map.Insert(key, 0);
  struct Case {
    const char* key;
    int32_t expected;
  };
  for (const Case& c : {Case{"a", 0}, Case{"b", 0}, Case{"c", 1}, Case{"d", 1}, Case{"f", 2}, Case{"g", 3}}) {
    EXPECT_EQ(map.LowerBound(c.key), c.expected) << c.key;
  }
  map.Insert("\xE9", 0);  // a signed byte orders before every ASCII key
  EXPECT_EQ(map.EntryAt(0).key, "\xE9");
  EXPECT_THROW(map.EntryAt(4), GameError);

  // The same search on int keys (the editor registry's type map).
  IntMap<int> ints;
  EXPECT_EQ(ints.LowerBound(3), -1);
  // Each value is ten times its key, so finding 30 under 3 later proves that the refused 99 did
  // not overwrite it.
  for (int32_t key : {5, 1, 3}) ints.Insert(key, key * 10);
  struct IntCase {
    int32_t key;
    int32_t expected;
  };
  for (const IntCase& c : {IntCase{0, 0}, IntCase{1, 0}, IntCase{3, 1}, IntCase{4, 2}, IntCase{5, 2}, IntCase{6, 3}}) {
    EXPECT_EQ(ints.LowerBound(c.key), c.expected) << c.key;
  }
  EXPECT_THROW(ints.Insert(3, 99), GameError);
  EXPECT_EQ(ints.Count(), 3) << "a refused insertion changes nothing";
  EXPECT_EQ(*ints.Find(3), 30);
}

TEST(SortedMaps, DuplicatesRefusedOrKeptNewerFirst) {
  StringMap<int> unique;
  unique.Insert("k", 1);
  EXPECT_THROW(unique.Insert("k", 2), GameError);
  EXPECT_EQ(unique.Count(), 1);
  int out = 0;
  EXPECT_TRUE(unique.TryGet("k", out));
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(unique.TryGet("x", out));

  // Passing true allows equal keys. A newer entry goes before older ones with its key, so the
  // order is -7, 5 "new", 5 "old", and Find returns the newest.
  IntMap<String> multi(true);
  multi.Insert(5, String("old"));
  multi.Insert(-7, String("negative"));
  multi.Insert(5, String("new"));
  EXPECT_EQ(multi.Count(), 3);
  EXPECT_EQ(multi.EntryAt(0).key, -7);
  EXPECT_EQ(*multi.Find(5), "new");
  EXPECT_EQ(multi.EntryAt(2).value, "old");
  EXPECT_EQ(multi.Find(6), nullptr);
}

TEST(SortedMaps, HandleValuesAreReleasedWithTheirEntries) {
  int destroyed = 0;
  StringMap<Handle<Item>> map;
  map.Insert("a", Create<Item>(1, &destroyed));
  map.Insert("b", Create<Item>(2, &destroyed));
  Handle<Item> out;
  // TryGet copies the handle, which gives the second item a count apart from the map's.
  ASSERT_TRUE(map.TryGet("b", out));
  EXPECT_EQ(out->value, 2);
  map.RemoveAt(0);
  EXPECT_EQ(destroyed, 1);
  map.Clear();
  EXPECT_EQ(destroyed, 1);  // `out` still holds the second
}

// Sync takes the number of views and a stamp. With the stamp still 7, the view filled in by hand
// survives; when it moves to 8, the list is rebuilt with 3 empty handles and the old view is
// dropped.
TEST(SubViewList, RebuildsOnlyWhenTheStampMoves) {
  SubViewList<Item> list;
  list.Sync(2, 7);
  ASSERT_EQ(list.views.Count(), 2);
  list.views[1] = Create<Item>(4);
  list.Sync(2, 7);
  EXPECT_TRUE(list.views[1]);
  list.Sync(3, 8);
  EXPECT_EQ(list.views.Count(), 3);
  for (const Handle<Item>& view : list.views) EXPECT_FALSE(view);
}

}  // namespace
