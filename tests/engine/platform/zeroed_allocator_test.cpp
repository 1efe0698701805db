#include "engine/platform/zeroed_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace {

using ZeroedBytes = std::vector<uint8_t, ZeroedAllocator<uint8_t>>;

bool AllZero(const ZeroedBytes& v, size_t from = 0) {
  return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(from), v.end(), [](uint8_t b) { return b == 0; });
}

// Blocks on both sides of the size from which they are mapped, grown across it and back: every
// new block reads as zeros, what was written moves with the vector, and each block goes back the
// way it came (a mapped block freed as a heap block, or the other way, fails under the sanitiser).
TEST(ZeroedAllocator, BlocksOnBothSidesOfTheMappedSizeStartAsZerosAndKeepWhatWasWritten) {
  constexpr size_t kEdge = ZeroedAllocator<uint8_t>::kMappedFrom;
  const size_t sizes[] = {1, kEdge - 1, kEdge, kEdge + 1, 4 * kEdge, 3};
  for (size_t size : sizes) {
    ZeroedBytes bytes(size);
    ASSERT_TRUE(AllZero(bytes)) << size;
    bytes.back() = 0x5A;
    bytes.front() = 0xA5;  // one byte: the front wins
    const size_t grown = 2 * size + 1;
    bytes.resize(grown);
    EXPECT_EQ(bytes[0], 0xA5) << size;
    EXPECT_EQ(bytes[size - 1], size == 1 ? 0xA5 : 0x5A) << size;
    EXPECT_TRUE(AllZero(bytes, size)) << size;
    bytes.resize(1);
    bytes.shrink_to_fit();
    EXPECT_EQ(bytes[0], 0xA5) << size;
  }
  std::vector<uint32_t, ZeroedAllocator<uint32_t>> words(kEdge);  // four times the bytes: mapped
  EXPECT_TRUE(std::all_of(words.begin(), words.end(), [](uint32_t w) { return w == 0; }));
}

TEST(ZeroedAllocator, ASizeNoBlockCanHaveIsRefused) {
  ZeroedAllocator<uint32_t> allocator;
  EXPECT_THROW(allocator.allocate(std::numeric_limits<size_t>::max() / 2), std::bad_alloc);
  EXPECT_THROW(allocator.allocate(std::numeric_limits<size_t>::max() / 8), std::bad_alloc);
}

}  // namespace
