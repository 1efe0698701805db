#pragma once
// Names in the XML readers: the hash and the comparison of names (with or without String::ToLower
// folded in, read a word at a time), and XmlNameIndex, the hash index of a document's names.
//
// XmlNameIndex maps a key's hash to an entry number of its owner's own list and asks the owner,
// through a predicate, whether an entry holds the key, so it stores no keys itself. Open
// addressing with linear probing; the table doubles when it is half full. A lookup or an insertion
// takes constant time on average, and Clear takes constant time too (a stamp tells the live slots
// from the old ones).

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "runtime/text.h"

namespace xml_name {

inline uint64_t Load8(const unsigned char* at) {
  uint64_t w;
  std::memcpy(&w, at, 8);
  return w;
}

inline uint64_t Load4(const unsigned char* at) {
  uint32_t w;
  std::memcpy(&w, at, 4);
  return w;
}

// The last 1 to 8 bytes of a name as one word, read without a loop: two words of four that may
// overlap, or three bytes that may repeat. Two tails of the same length are equal exactly when
// their words are.
inline uint64_t Tail(const unsigned char* p, size_t n) {
  if (n >= 4) return Load4(p) << 32 | Load4(p + n - 4);
  if (n > 0) return static_cast<uint64_t>(p[0]) << 16 | static_cast<uint64_t>(p[n >> 1]) << 8 | p[n - 1];
  return 0;
}

template <bool kLower>
uint64_t Fold(uint64_t w) {
  return kLower ? strFoldAsciiWord(w) : w;  // String::ToLower, eight bytes at a time
}

}  // namespace xml_name

// A hash of a name's bytes (with kLower, of the name after String::ToLower), taken a word at a
// time: names are short, so a few loads and multiplies.
template <bool kLower = false>
uint32_t XmlNameHash(std::string_view key) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  size_t n = key.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
  for (; n > 8; p += 8, n -= 8) {
    h = (h ^ xml_name::Fold<kLower>(xml_name::Load8(p))) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  h = (h ^ xml_name::Fold<kLower>(xml_name::Tail(p, n))) * 0xC4CEB9FE1A85EC53ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

// a == b (with kLower, b taken after String::ToLower), compared a word at a time like the hash.
template <bool kLower = false>
bool XmlSameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(a.data());
  const auto* q = reinterpret_cast<const unsigned char*>(b.data());
  size_t n = a.size();
  for (; n > 8; p += 8, q += 8, n -= 8) {
    if (xml_name::Load8(p) != xml_name::Fold<kLower>(xml_name::Load8(q))) return false;
  }
  return xml_name::Tail(p, n) == xml_name::Fold<kLower>(xml_name::Tail(q, n));
}

class XmlNameIndex {
 public:
  // The entry for which `holds(entry)` is true among those inserted with `hash`, or -1.
  template <class Holds>
  int32_t Find(uint32_t hash, Holds holds) const {
    if (slots_.empty()) return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.stamp != stamp_) return -1;
      if (s.hash == hash && holds(s.entry)) return s.entry;
    }
  }

  // Adds an entry (not present yet) under `hash`.
  void Insert(uint32_t hash, int32_t entry) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Place(hash, entry);
    ++count_;
  }

  void Clear() {
    count_ = 0;
    if (++stamp_ == 0) {  // the stamps wrapped: forget every slot for real
      for (Slot& s : slots_) s.stamp = 0;
      stamp_ = 1;
    }
  }

 private:
  struct Slot {
    uint32_t stamp = 0;
    uint32_t hash = 0;
    int32_t entry = 0;
  };

  void Place(uint32_t hash, int32_t entry) {
    const size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].stamp == stamp_) i = (i + 1) & mask;
    slots_[i] = Slot{stamp_, hash, entry};
  }

  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    const uint32_t oldStamp = stamp_;
    stamp_ = 1;
    for (const Slot& s : old) {
      if (s.stamp == oldStamp) Place(s.hash, s.entry);
    }
  }

  std::vector<Slot> slots_;
  uint32_t stamp_ = 1;
  size_t count_ = 0;
};
