#pragma once
// Resource packs: zip archives whose entries are stored without compression.
//
// Opening a pack reads its end-of-central-directory record with the end of the file, then its
// whole central directory in one read (none when it lies in that end already), and indexes it in
// memory. Every entry's name, ASCII-lower-cased with '/' turned into '\', is a key of a flat
// open-addressed hash table whose keys sit in one buffer; a lookup folds the asked name eight
// bytes at a time while it hashes and compares it, so it allocates nothing and costs the same
// whatever the pack's size. The pack keeps one read-only descriptor for the run: an open entry
// reads its bytes with pread at its place, so any number of open entries (on any thread) share
// it and the pack path is resolved once. An entry's local header is read and checked against its
// directory entry on its first open only; one that does not match, or whose bytes then run past
// the end, is refused with a log line and stays refused.
//
// Refused with a log line while indexing: an entry whose bytes lie past the end of the pack (as
// far as its directory entry tells), whose two sizes differ, whose local header would lie past the
// end, that has no name, whose name would leave the data folder (absolute, "..", NUL bytes), or
// that is compressed by a method other than deflate. A deflated entry ends the indexing with a
// "Respack error" log line; the entries indexed before it stay. Entries of size 0 (folders,
// empty files) are not indexed. Packs beyond 4 GiB and zip64 records are not read; neither is a
// directory whose records run past its end (the entries before the damage stay).
//
// Two entries of one name: an exact duplicate (the same bytes, '/' and '\' alike) replaces the
// earlier entry, so the later one wins, as when an updated file is appended to a pack; a name
// that differs from an earlier one only in letter case is refused and the first one kept.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/files/file_base.h"

struct PackEntry {
  uint32_t offset = 0;  // of the entry's stored bytes, from the start of the window (once checked)
  uint32_t size = 0;
  // What the first open checks: where the local header lies and what it must repeat.
  uint32_t header = 0;  // of the local header, from the start of the window
  uint32_t crc = 0;
  uint32_t keyAt = 0;  // of the key in the index's key buffer
  uint16_t keySize = 0;
  uint8_t sizesAfterData = 0;  // zip flag bit 3: the local header need not repeat crc and sizes
  uint8_t state = 0;           // PackIndex::kUnchecked, kReady or kRefused
};

// The pack's key of a name: ASCII lower case, '/' as '\'.
std::string packKey(std::string_view name);

// The index of one pack: keys to entries.
class PackIndex {
 public:
  static constexpr uint8_t kUnchecked = 0;  // the local header is read on the first open
  static constexpr uint8_t kReady = 1;      // `offset` holds the place of the stored bytes
  static constexpr uint8_t kRefused = 2;    // the local header did not match; never found again

  // The entry of a name in any letter case, with '/' or '\'; nullptr when there is none.
  const PackEntry* Find(std::string_view name) const;
  size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  size_t count(std::string_view name) const { return Find(name) ? 1 : 0; }
  // The entry of a name; throws std::out_of_range when there is none.
  const PackEntry& at(std::string_view name) const;
  std::string_view KeyOf(const PackEntry& entry) const { return {keys_.data() + entry.keyAt, entry.keySize}; }
  void clear();

  // Walks the entries found by name, in directory order, as (key, entry) pairs.
  class const_iterator {
   public:
    using value_type = std::pair<std::string, PackEntry>;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    const_iterator(const PackIndex* index, size_t at) : index_(index), at_(at) { Skip(); }
    value_type operator*() const {
      const PackEntry& e = index_->entries_[at_];
      return {std::string(index_->KeyOf(e)), e};
    }
    const_iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ < index_->entries_.size() && index_->entries_[at_].state == kRefused) ++at_;
    }
    const PackIndex* index_;
    size_t at_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, entries_.size()}; }

 private:
  friend class PackIndexBuilder;
  friend class cZipReader;

  // The place in entries_ of a folded key (as FoldKey writes it) with its hash; entries_.size()
  // when there is none.
  size_t Probe(const char* folded, size_t size, uint64_t hash) const;

  std::vector<PackEntry> entries_;
  std::string keys_;             // every key, one after the other
  std::vector<uint64_t> slots_;  // the hash's high half << 32 | entry index + 1; 0: empty
  size_t maxKey_ = 0;
  size_t live_ = 0;
};

// Indexes the archive in the window [start, start + size) of an open stream (size 0: to the end
// of the stream) and checks the local header of every entry at once. `shownName` names the pack
// in messages. False when the archive cannot be opened or has no entries; `index` then holds what
// was indexed (possibly nothing).
bool packBuildIndex(FILE* stream, uint64_t start, uint64_t size, std::string_view shownName, PackIndex& index);

class cZipReader {
 public:
  // The pack path (absolute), the window (0, 0: the whole file) and the name as given.
  bool Open(std::string path, uint32_t windowStart, uint32_t windowSize, std::string_view shownName);
  void Clear();

  // The entry of a name relative to the program folder; nullptr when there is none.
  const PackEntry* Find(std::string_view relativeName) const { return index_.Find(relativeName); }
  // A read-only view of the entry on the pack's descriptor; its local header is checked on the
  // first open. nullptr when the pack is closed or the header is refused.
  FileHandle OpenEntry(const PackEntry& entry);

  const std::string& GetPath() const { return path_; }
  uint32_t GetWindowStart() const { return windowStart_; }
  uint32_t GetWindowSize() const { return windowSize_; }
  size_t EntryCount() const { return index_.size(); }

 private:
  std::string path_;
  std::string shown_;
  uint32_t windowStart_ = 0;
  uint32_t windowSize_ = 0;
  std::shared_ptr<const cPackFile> file_;
  PackIndex index_;
};
