#pragma once
// Sorted maps over Array<T>: StringMap<T> (keys ordered by String::Compare, bytes as signed
// values) and IntMap<T> (keys ordered as signed int32). Entries are stored sorted; lookups are
// binary searches and insertions shift the entries after the insertion point. With duplicates
// allowed, a new key equal to existing ones goes in front of them; without, inserting a present
// key throws GameError and leaves the map unchanged.

#include <cstdint>
#include <string_view>
#include <utility>

#include "runtime/array.h"
#include "runtime/error.h"
#include "runtime/string.h"

template <class K, class T>
struct MapEntry {
  K key{};
  T value{};
};

template <class T>
using StringMapEntry = MapEntry<String, T>;
template <class T>
using IntMapEntry = MapEntry<int32_t, T>;

struct StringKeyOrder {
  using Lookup = std::string_view;
  static int Compare(std::string_view a, std::string_view b) { return String::Compare(a, b); }
};

struct IntKeyOrder {
  using Lookup = int32_t;
  static int Compare(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }
};

template <class K, class T, class Order>
class SortedMap {
 public:
  using Entry = MapEntry<K, T>;
  using Lookup = typename Order::Lookup;

  constexpr SortedMap() noexcept = default;
  explicit SortedMap(bool allowDuplicatesKeys) : allowDuplicates(allowDuplicatesKeys) {}

  int32_t Count() const noexcept { return entries_.Count(); }
  bool IsEmpty() const noexcept { return entries_.IsEmpty(); }

  // -1 for an empty map; otherwise the first index whose key does not order before key (Count()
  // when every key does).
  int32_t LowerBound(Lookup key) const {
    const int32_t count = entries_.Count();
    if (count == 0) return -1;
    if (Order::Compare(entries_[0].key, key) > 0) return 0;
    if (Order::Compare(entries_[count - 1].key, key) < 0) return count;
    int32_t lo = 0;
    int32_t hi = count;
    for (;;) {
      const int32_t mid = lo + (hi - lo) / 2;
      if (Order::Compare(key, entries_[mid].key) > 0) {
        lo = mid + 1;
        if (lo == hi) return hi;
      } else {
        if (lo == mid) return mid;
        hi = mid;
      }
    }
  }

  // Inserts {key, value} in key order and returns the stored value.
  template <class V>
  T* Insert(const K& key, V&& value) {
    int32_t i = LowerBound(key);
    if (!allowDuplicates && i >= 0 && i < Count() && Order::Compare(entries_[i].key, key) == 0) {
      ThrowGameError("map: the key is present already");
    }
    if (i < 0) i = 0;
    return &InsertAt(i, Entry{key, T(std::forward<V>(value))})->value;
  }

  // The index of an entry with that key (the first of equal ones), or -1.
  int32_t IndexOf(Lookup key) const {
    const int32_t i = LowerBound(key);
    return i >= 0 && i < Count() && Order::Compare(entries_[i].key, key) == 0 ? i : -1;
  }
  // The value stored under key, or null.
  T* Find(Lookup key) {
    const int32_t i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[i].value;
  }
  const T* Find(Lookup key) const { return const_cast<SortedMap*>(this)->Find(key); }
  // true and the value copied to `out` when the key is present; false and `out` untouched otherwise.
  bool TryGet(Lookup key, T& out) const {
    const T* value = Find(key);
    if (value) out = *value;
    return value != nullptr;
  }

  // Checked entry access: GameError outside 0..Count()-1.
  Entry& EntryAt(int32_t i) { return entries_.At(i); }
  const Entry& EntryAt(int32_t i) const { return entries_.At(i); }
  // Stores an entry at index i as it is (the caller keeps the order).
  Entry* InsertAt(int32_t i, Entry entry) { return entries_.InsertAt(i, std::move(entry)); }
  void RemoveAt(int32_t i) { entries_.RemoveAt(i); }
  void Clear() noexcept { entries_.Clear(); }
  void Destroy() noexcept { entries_.Clear(); }

  Entry* begin() noexcept { return entries_.begin(); }
  Entry* end() noexcept { return entries_.end(); }
  const Entry* begin() const noexcept { return entries_.begin(); }
  const Entry* end() const noexcept { return entries_.end(); }

  bool allowDuplicates = false;

 private:
  Array<Entry> entries_;
};

template <class T>
using StringMap = SortedMap<String, T, StringKeyOrder>;
template <class T>
using IntMap = SortedMap<int32_t, T, IntKeyOrder>;
