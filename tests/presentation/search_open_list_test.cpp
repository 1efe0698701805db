#include "presentation/search_open_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The order the search is defined by: a sorted list into which each entry goes before the equal
// keys already there, taken from the front.
struct SortedList {
  struct Entry {
    int32_t key, cell;
    uint32_t order;
  };
  std::vector<Entry> entries;
  void Push(int32_t cell, int32_t key, uint32_t order) {
    const auto at = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const Entry& e, int32_t k) { return e.key < k; });
    entries.insert(at, {key, cell, order});
  }
};

TEST(SearchOpenList, TakesSmallestKeysFirstAndTheNewestOfEqualKeys) {
  BucketOpenList<12> list;
  const int32_t keys[] = {50, 40, 50, 34, 40, 50};
  for (int32_t cell = 0; cell < 6; ++cell) EXPECT_EQ(list.Push(cell, keys[cell]), static_cast<uint32_t>(cell));
  const int32_t expected[] = {3, 4, 1, 5, 2, 0};
  for (int32_t want : expected) {
    int32_t cell = -1;
    uint32_t order = 0;
    ASSERT_TRUE(list.PopFirst(cell, order));
    EXPECT_EQ(cell, want);
    EXPECT_EQ(order, static_cast<uint32_t>(want));
  }
  int32_t cell = 0;
  uint32_t order = 0;
  EXPECT_FALSE(list.PopFirst(cell, order));
  EXPECT_TRUE(list.IsEmpty());
}

// A window of 8 keys sends most entries through the overflow heap, both above the window and below
// it, and moves the window back and forth; the order must not change.
TEST(SearchOpenList, KeepsTheSortedListsOrderWhateverTheSpreadOfKeys) {
  std::mt19937 random(7);
  BucketOpenList<3> small;
  BucketOpenList<12> large;
  for (int32_t round = 0; round < 200; ++round) {
    SortedList model;
    const int32_t spread = round % 3 == 0 ? 4 : round % 3 == 1 ? 40 : 100000;
    int32_t base = std::uniform_int_distribution<int32_t>(0, 1000)(random);
    for (int32_t step = 0; step < 300; ++step) {
      if (std::uniform_int_distribution<int32_t>(0, 2)(random) != 0 || model.entries.empty()) {
        const int32_t key = base + std::uniform_int_distribution<int32_t>(0, spread)(random);
        const uint32_t order = small.Push(step, key);
        ASSERT_EQ(large.Push(step, key), order);
        model.Push(step, key, order);
      } else {
        int32_t cell = -1, other = -1;
        uint32_t order = 0, otherOrder = 0;
        ASSERT_TRUE(small.PopFirst(cell, order));
        ASSERT_TRUE(large.PopFirst(other, otherOrder));
        ASSERT_EQ(cell, model.entries.front().cell) << "round " << round << " step " << step;
        ASSERT_EQ(order, model.entries.front().order);
        ASSERT_EQ(other, cell);
        base = model.entries.front().key - spread / 2;  // keys may go below the last taken
        base = std::max(base, 0);
        model.entries.erase(model.entries.begin());
      }
    }
    if (round % 2) {
      small.Empty();
      large.Empty();
    } else {
      for (const SortedList::Entry& e : model.entries) {
        int32_t cell = -1;
        uint32_t order = 0;
        ASSERT_TRUE(small.PopFirst(cell, order));
        ASSERT_EQ(cell, e.cell);
      }
    }
    EXPECT_TRUE(small.IsEmpty());
    int32_t cell = 0;
    uint32_t order = 0;
    EXPECT_FALSE(small.PopFirst(cell, order)) << "emptied";
    small.Empty();
    large.Empty();
    EXPECT_EQ(small.Push(1, 5), 0u) << "insertion numbers start again";
    small.Empty();
  }
  small.Free();
  EXPECT_TRUE(small.IsEmpty());
}

}  // namespace
