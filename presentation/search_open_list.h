#pragma once
// The path search's open list: cells waiting to be expanded, taken smallest key first and, among
// equal keys, the latest insertion first. That is the order of a sorted list into which each entry
// goes before the equal keys already there, which the walk grid's search is defined by.
//
// Keys are integers (path cost plus estimate, never negative) that mostly lie close together, so
// the list is a bucket queue: a ring of 2^WindowBits buckets, one per key of the window
// [low, low + 2^WindowBits) that the bucketed entries span, each bucket a stack (newest on top). An
// entry whose key would stretch the window past its size (a long spline link, say) goes to an
// overflow heap ordered by key and then by newest insertion, and each take compares the two. Pushing
// is constant time; taking scans forward over empty buckets, at most the window once.
//
// An improved cell is pushed again with its new key; its older entry is the caller's to skip (the
// insertion number that Push returns tells them apart). Empty keeps the storage, so a search
// allocates nothing once the list has grown to its largest. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

template <int WindowBits>
class BucketOpenList {
 public:
  static constexpr int32_t kWindow = 1 << WindowBits;

  constexpr BucketOpenList() = default;

  // Room for `entries` insertions before the storage grows (the first Push makes the buckets).
  void Reserve(size_t entries) {
    entries_.reserve(entries);
    overflow_.reserve(entries / 8);
  }

  // Inserts a cell with a key (0 or more); returns the entry's insertion number, 0 for the first
  // since the list was emptied.
  uint32_t Push(int32_t cell, int32_t key) {
    if (heads_.empty()) heads_.assign(kWindow, -1);
    const int32_t order = static_cast<int32_t>(entries_.size());
    entries_.push_back(Entry{cell, -1});
    if (bucketed_ == 0) low_ = high_ = key;
    const bool fits = key >= low_ ? static_cast<int64_t>(key) - low_ < kWindow
                                  : static_cast<int64_t>(high_) - key < kWindow;
    if (fits) {
      low_ = std::min(low_, key);
      high_ = std::max(high_, key);
      int32_t& head = heads_[static_cast<size_t>(key & (kWindow - 1))];
      entries_.back().next = head;
      head = order;
      ++bucketed_;
    } else {
      overflow_.push_back(static_cast<uint64_t>(static_cast<uint32_t>(key)) << 32 | (UINT32_MAX - static_cast<uint32_t>(order)));
      std::push_heap(overflow_.begin(), overflow_.end(), std::greater<>());
    }
    return static_cast<uint32_t>(order);
  }

  // Takes the first entry off; false when the list is empty.
  bool PopFirst(int32_t& cell, uint32_t& order) {
    int32_t bucketed = -1;
    if (bucketed_ > 0) {
      while (heads_[static_cast<size_t>(low_ & (kWindow - 1))] < 0) ++low_;
      bucketed = heads_[static_cast<size_t>(low_ & (kWindow - 1))];
    }
    if (!overflow_.empty()) {
      const int32_t key = static_cast<int32_t>(overflow_.front() >> 32);
      const int32_t latest = static_cast<int32_t>(UINT32_MAX - static_cast<uint32_t>(overflow_.front()));
      if (bucketed < 0 || key < low_ || (key == low_ && latest > bucketed)) {
        std::pop_heap(overflow_.begin(), overflow_.end(), std::greater<>());
        overflow_.pop_back();
        return Take(latest, cell, order);
      }
    }
    if (bucketed < 0) return false;
    heads_[static_cast<size_t>(low_ & (kWindow - 1))] = entries_[static_cast<size_t>(bucketed)].next;
    --bucketed_;
    return Take(bucketed, cell, order);
  }

  bool IsEmpty() const { return bucketed_ == 0 && overflow_.empty(); }

  // Drops every entry and keeps the storage.
  void Empty() {
    if (bucketed_ > 0) {
      for (int64_t key = low_; key <= high_; ++key) heads_[static_cast<size_t>(key & (kWindow - 1))] = -1;
    }
    bucketed_ = 0;
    entries_.clear();
    overflow_.clear();
  }
  // Drops every entry and frees the storage.
  void Free() {
    Empty();
    std::vector<Entry>().swap(entries_);
    std::vector<int32_t>().swap(heads_);
    std::vector<uint64_t>().swap(overflow_);
  }

 private:
  struct Entry {
    int32_t cell;
    int32_t next;  // the entry below in its bucket, -1 for none
  };

  bool Take(int32_t entry, int32_t& cell, uint32_t& order) const {
    cell = entries_[static_cast<size_t>(entry)].cell;
    order = static_cast<uint32_t>(entry);
    return true;
  }

  std::vector<Entry> entries_;     // by insertion number
  std::vector<int32_t> heads_;     // the top entry of each bucket, -1 for an empty one
  std::vector<uint64_t> overflow_; // min-heap of key << 32 | (UINT32_MAX - insertion number)
  int32_t low_ = 0;                // every bucketed key lies in [low_, high_]
  int32_t high_ = 0;
  int32_t bucketed_ = 0;
};
