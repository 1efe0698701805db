/*
 * Hashes a text four bytes at a time, then folds in the remaining bytes and mixes the result.
 * Reading the words as little-endian keeps the hash equal across byte orders.
 */
#include "engine/app/app_hash.h"

#include "runtime/byte_order.h"

uint32_t strMurmurHash2(std::string_view text, uint32_t seed) {
  if (text.empty()) return 0;
  constexpr uint32_t m = 0x5BD1E995;
  constexpr int r = 24;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  size_t length = text.size();
  uint32_t h = seed ^ static_cast<uint32_t>(length);
  while (length >= 4) {
    uint32_t k = ReadLE32(data);
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    data += 4;
    length -= 4;
  }
  // Seven bytes make one round above and leave three, which fall through all cases and share one
  // multiplication.
  switch (length) {
    case 3: h ^= static_cast<uint32_t>(data[2]) << 16; [[fallthrough]];
    case 2: h ^= static_cast<uint32_t>(data[1]) << 8; [[fallthrough]];
    case 1:
      h ^= data[0];
      h *= m;
      break;
    default: break;
  }
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}
