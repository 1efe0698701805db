#pragma once
// Resource packs: zip archives whose entries are stored without compression.
//
// A pack is indexed once when it opens: every entry's name, ASCII-lower-cased with '/' turned into
// '\', maps to the position of its stored bytes within the pack's window and its size, so a lookup
// is one hash-table probe and a read is a seek and a read in the pack file. The entries' positions
// come from their local headers and are checked against the pack; an entry that does not fit, a
// name that would leave the data folder (absolute, "..") and a second name that differs from an
// earlier one only in letter case are refused with a log line. Entries of size 0 (folders, empty
// files) are not indexed. Packs beyond 4 GiB (zip64) are not read. A compressed entry ends the
// indexing with a "Respack error" log line; the entries indexed before it stay.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/files/file_base.h"

struct PackEntry {
  uint32_t offset = 0;  // of the entry's stored bytes, from the start of the window
  uint32_t size = 0;
};

// The pack's key of a name: ASCII lower case, '/' as '\'.
std::string packKey(std::string_view name);

using PackIndex = std::unordered_map<std::string, PackEntry>;

// Indexes the archive in the window [start, start + size) of an open stream (size 0: to the end
// of the stream). `shownName` names the pack in messages. False when the archive cannot be opened
// or has no entries; `index` then holds what was indexed (possibly nothing).
bool packBuildIndex(FILE* stream, uint64_t start, uint64_t size, std::string_view shownName, PackIndex& index);

class cZipReader {
 public:
  // The pack path (absolute), the window (0, 0: the whole file) and the name as given.
  bool Open(std::string path, uint32_t windowStart, uint32_t windowSize, std::string_view shownName);
  void Clear();

  const PackEntry* Find(std::string_view relativeName) const;
  // A new stream on the pack file positioned on the entry; nullptr when the file cannot be opened.
  FileHandle OpenEntry(const PackEntry& entry) const;

  const std::string& GetPath() const { return path_; }
  uint32_t GetWindowStart() const { return windowStart_; }
  uint32_t GetWindowSize() const { return windowSize_; }
  size_t EntryCount() const { return index_.size(); }

 private:
  std::string path_;
  uint32_t windowStart_ = 0;
  uint32_t windowSize_ = 0;
  PackIndex index_;
};
