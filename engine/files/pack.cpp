#include "engine/files/pack.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr uint64_t kMaxPackSize = 0xFFFFFFFFu;  // positions and sizes are 32-bit: no zip64

// The zip records read here (all numbers little-endian).
constexpr uint32_t kEndSignature = 0x06054b50;      // end of central directory, 22 bytes + comment
constexpr uint32_t kCentralSignature = 0x02014b50;  // central directory entry, 46 bytes + name, extra, comment
constexpr uint32_t kLocalSignature = 0x04034b50;    // local header, 30 bytes + name, extra
constexpr size_t kEndBytes = 22;
constexpr size_t kCentralBytes = 46;
constexpr size_t kLocalBytes = 30;
constexpr size_t kMaxCommentBytes = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// ---- keys, eight bytes at a time

[[gnu::always_inline]] inline uint64_t LoadWord(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The last `left` (1 to 7) bytes of a text of `size` bytes that end at `end`, as the low bytes of
// a word whose other bytes are zero (little-endian order, as LoadWord reads).
[[gnu::always_inline]] inline uint64_t LoadTail(const char* end, size_t left, size_t size) {
  if (size >= 8) return LoadWord(end - 8) >> (8 * (8 - left));  // one load that overlaps the words before
  const char* p = end - left;
  uint64_t word = 0;
  for (size_t i = left; i-- > 0;) word = (word << 8) | static_cast<unsigned char>(p[i]);
  return word;
}

// The eight bytes of a word folded as keys are: ASCII case folded (strFoldAsciiWord), '/' to '\'.
[[gnu::always_inline]] inline uint64_t FoldWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = kOnes * 0x80;
  word = strFoldAsciiWord(word);
  const uint64_t x = word ^ (kOnes * '/');
  const uint64_t slash = ~(((x & ~kHigh) + ~kHigh) | x) & kHigh;  // exactly the bytes that were '/'
  return word ^ ((slash >> 7) * ('/' ^ '\\'));
}

[[gnu::always_inline]] inline uint64_t Mix(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

size_t WholeWords(size_t bytes) { return (bytes + 7) & ~size_t{7}; }

// Folds a name into its key at `out` and returns the key's hash. The key is written a word at a
// time: `out` holds WholeWords(name's size) bytes, and those past the key are zero.
uint64_t FoldKey(char* out, std::string_view name) {
  constexpr uint64_t kSeed0 = 0xa0761d6478bd642full;
  constexpr uint64_t kSeed1 = 0xe7037ed1a0b428dbull;
  const char* p = name.data();
  const size_t size = name.size();
  uint64_t hash = kSeed0 ^ size;
  size_t done = 0;
  for (; size - done >= 8; done += 8) {
    const uint64_t word = FoldWord(LoadWord(p + done));
    std::memcpy(out + done, &word, 8);
    hash = Mix(word ^ kSeed1, hash ^ kSeed0);
  }
  if (done < size) {
    const uint64_t tail = FoldWord(LoadTail(p + size, size - done, size));
    std::memcpy(out + done, &tail, 8);
    hash = Mix(tail ^ kSeed1, hash ^ kSeed0);
  }
  return Mix(hash, kSeed1);
}

// A key of the index against a key of the same size as FoldKey writes it (zeros past its end),
// a word at a time (keys are short: no call to memcmp).
bool SameKey(const char* key, const char* folded, size_t size) {
  size_t left = size;
  for (; left >= 8; key += 8, folded += 8, left -= 8) {
    if (LoadWord(key) != LoadWord(folded)) return false;
  }
  return left == 0 || LoadTail(key + left, left, size) == LoadWord(folded);
}

// Two entry names that are one name: the same bytes, '/' and '\' alike.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '/' ? '\\' : a[i];
    const char y = b[i] == '/' ? '\\' : b[i];
    if (x != y) return false;
  }
  return true;
}

void Refuse(std::string_view pack, std::string_view name, const char* why) {
  kqLog("files", "pack \"%.*s\": entry \"%.*s\" refused: %s", static_cast<int>(pack.size()), pack.data(),
        static_cast<int>(std::min<size_t>(name.size(), 512)), name.data(), why);
}

void PackLog(std::string_view pack, const char* what) {
  kqLog("files", "pack \"%.*s\"%s", static_cast<int>(pack.size()), pack.data(), what);
}

// The window of a stream, checked: its size (0 or past the end: to the end of the stream). False,
// logged, when it starts past the end or is larger than packs may be.
bool WindowOf(FILE* stream, uint64_t start, uint64_t& size, std::string_view shown) {
  struct stat st {};
  off_t length = -1;
  if (::fileno(stream) >= 0) {
    if (::fstat(::fileno(stream), &st) == 0) length = st.st_size;
  } else if (fseeko(stream, 0, SEEK_END) == 0) {
    length = ftello(stream);
  }
  if (length < 0 || start > static_cast<uint64_t>(length)) {
    PackLog(shown, ": its window starts past the end of the file");
    return false;
  }
  const uint64_t available = static_cast<uint64_t>(length) - start;
  if (size == 0 || size > available) size = available;
  if (size > kMaxPackSize) {
    PackLog(shown, " is larger than 4 GiB; such packs are not read");
    return false;
  }
  return true;
}

}  // namespace

// Fills and settles a pack index.
class PackIndexBuilder {
 public:
  // The bytes of a pack's window in its file.
  struct PackSource {
    FILE* stream = nullptr;
    uint64_t start = 0;  // of the window in the file
    uint64_t size = 0;   // of the window

    // Exactly `bytes` at a position in the window.
    bool Read(uint64_t at, void* out, size_t bytes) const {
      return at <= size && bytes <= size - at && fileReadAt(stream, start + at, out, bytes) == bytes;
    }
  };

  // Indexes the pack from its central directory (module comment of pack.h). False when the pack is
  // not a zip archive or holds no entries.
  static bool Build(const PackSource& source, std::string_view shown, PackIndex& index) {
    index.clear();
    if (source.size < kEndBytes) {
      PackLog(shown, " is not a zip archive");
      return false;
    }
    // The end of the file holds the end record and its comment, and often the whole directory.
    const size_t tailBytes = static_cast<size_t>(std::min<uint64_t>(source.size, kEndBytes + kMaxCommentBytes));
    const uint64_t tailAt = source.size - tailBytes;
    std::unique_ptr<uint8_t[]> tail(new uint8_t[tailBytes]);
    if (!source.Read(tailAt, tail.get(), tailBytes)) {
      PackLog(shown, " cannot be read");
      return false;
    }
    size_t end = tailBytes - kEndBytes;  // the last place an end record fits; the last one found counts
    while (Get32(tail.get() + end) != kEndSignature) {
      if (end-- == 0) {
        PackLog(shown, " is not a zip archive");
        return false;
      }
    }
    const uint8_t* record = tail.get() + end;
    const uint16_t entries = Get16(record + 10);
    const uint32_t directoryBytes = Get32(record + 12);
    const uint32_t directoryOffset = Get32(record + 16);
    if (Get16(record + 4) != 0 || Get16(record + 6) != 0 || Get16(record + 8) != entries) {
      PackLog(shown, " spans several disks; it is not read");
      return false;
    }
    if (entries == 0xFFFF || directoryBytes == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
      PackLog(shown, " holds zip64 records; such packs are not read");
      return false;
    }
    const uint64_t endAt = tailAt + end;
    if (uint64_t{directoryOffset} + directoryBytes > endAt) {
      PackLog(shown, " is not a zip archive");
      return false;
    }
    if (entries == 0) {
      PackLog(shown, " holds no readable entries");
      return false;
    }
    // Bytes before the archive (a pack after other data) move every position by the same amount.
    const uint64_t before = endAt - directoryOffset - directoryBytes;
    const uint64_t directoryAt = endAt - directoryBytes;
    const uint8_t* directory = tail.get() + (directoryAt >= tailAt ? directoryAt - tailAt : 0);
    std::unique_ptr<uint8_t[]> read;
    if (directoryAt < tailAt) {
      read.reset(new uint8_t[directoryBytes]);
      if (!source.Read(directoryAt, read.get(), directoryBytes)) {
        PackLog(shown, "'s directory cannot be read");
        return false;
      }
      directory = read.get();
    }

    PackIndexBuilder builder(index, entries, directoryBytes, shown);
    size_t at = 0;
    uint16_t walked = 0;
    for (; walked < entries; ++walked) {
      if (directoryBytes - at < kCentralBytes || Get32(directory + at) != kCentralSignature) break;
      const uint8_t* entry = directory + at;
      const size_t recordBytes = kCentralBytes + Get16(entry + 28) + Get16(entry + 30) + Get16(entry + 32);
      if (directoryBytes - at < recordBytes) break;
      if (!builder.Add(entry, source.size, before)) return true;  // a compressed entry ends the indexing
      at += recordBytes;
    }
    if (walked == 0) {
      PackLog(shown, " holds no readable entries");
      return false;
    }
    if (walked < entries) PackLog(shown, ": its directory is damaged; the entries after the damage are not indexed");
    return true;
  }

  // Reads the entry's local header and settles where its bytes start; a header that does not
  // repeat its directory entry, or bytes that then run past the end, refuse the entry for good.
  static bool Check(const PackSource& source, std::string_view shown, PackIndex& index, PackEntry& entry) {
    if (entry.state != PackIndex::kUnchecked) return entry.state == PackIndex::kReady;
    uint8_t header[kLocalBytes];
    const char* why = nullptr;
    uint64_t data = 0;
    if (!source.Read(entry.header, header, kLocalBytes) || Get32(header) != kLocalSignature) {
      why = "its local header is missing";
    } else if (Get16(header + 8) != kStored || Get16(header + 26) != entry.keySize ||
               ((Get16(header + 6) & 8) == 0 &&
                (Get32(header + 14) != entry.crc || !SizeMatches(Get32(header + 18), entry.size) ||
                 !SizeMatches(Get32(header + 22), entry.size)))) {
      why = "its local header does not repeat its directory entry";
    } else {
      data = uint64_t{entry.header} + kLocalBytes + entry.keySize + Get16(header + 28);
      if (data > source.size || entry.size > source.size - data) why = "its bytes lie past the end of the pack";
    }
    if (why) {
      Refuse(shown, index.KeyOf(entry), why);
      entry.state = PackIndex::kRefused;
      --index.live_;
      return false;
    }
    entry.offset = static_cast<uint32_t>(data);
    entry.state = PackIndex::kReady;
    return true;
  }

  static void CheckAll(const PackSource& source, std::string_view shown, PackIndex& index) {
    for (PackEntry& entry : index.entries_) Check(source, shown, index, entry);
  }

 private:
  PackIndexBuilder(PackIndex& index, size_t entries, size_t directoryBytes, std::string_view shown)
      : index_(index), shown_(shown) {
    size_t slots = 16;
    while (slots < entries * 2) slots *= 2;  // at most half full
    index.slots_.assign(slots, 0);
    index.entries_.reserve(entries);
    index.keys_.reserve(directoryBytes > entries * kCentralBytes ? directoryBytes - entries * kCentralBytes : 0);
    names_.reserve(entries);
  }

  // A size in a local header matches its directory entry's, or is the zip64 marker.
  static bool SizeMatches(uint32_t local, uint32_t size) { return local == size || local == 0xFFFFFFFF; }

  // Indexes one directory entry (the refusals of pack.h); false when the indexing must stop.
  bool Add(const uint8_t* record, uint64_t windowSize, uint64_t before) {
    const std::string_view name(reinterpret_cast<const char*>(record + kCentralBytes), Get16(record + 28));
    const uint16_t method = Get16(record + 10);
    const uint32_t packed = Get32(record + 20);
    const uint32_t size = Get32(record + 24);
    const uint64_t header = uint64_t{Get32(record + 42)} + before;
    if (method == kDeflated) {
      kqLog("files", "Respack error: Respack %.*s must be an archive with NO COMPRESSION; its later entries are not read",
            static_cast<int>(shown_.size()), shown_.data());
      return false;
    }
    if (method != kStored) {
      Refuse(shown_, name, "it is compressed by a method that is not read");
      return true;
    }
    if (size == 0) return true;  // a folder or an empty file
    if (header > windowSize || windowSize - header < kLocalBytes + name.size()) {
      PackLog(shown_, ": an entry cannot be opened; skipped (its local header lies past the end)");
      return true;
    }
    if (packed != size) {
      Refuse(shown_, name, "a stored entry whose two sizes differ");
      return true;
    }
    if (size > windowSize - header - kLocalBytes - name.size()) {
      Refuse(shown_, name, "its bytes lie past the end of the pack");
      return true;
    }
    if (name.empty()) {
      Refuse(shown_, name, "it has no name");
      return true;
    }
    if (!sysIsSafeDataName(name)) return true;  // refused, with its own log line
    PackEntry entry;
    entry.size = size;
    entry.header = static_cast<uint32_t>(header);
    entry.crc = Get32(record + 16);
    Insert(name, entry);
    return true;
  }

  void Insert(std::string_view name, PackEntry entry) {
    folded_.resize(WholeWords(name.size()));
    const uint64_t hash = FoldKey(folded_.data(), name);
    const size_t at = index_.Probe(folded_.data(), name.size(), hash);
    if (at == index_.entries_.size()) {
      entry.keyAt = static_cast<uint32_t>(index_.keys_.size());
      entry.keySize = static_cast<uint16_t>(name.size());
      index_.keys_.append(folded_.data(), name.size());
      const size_t mask = index_.slots_.size() - 1;
      size_t i = hash & mask;
      while (index_.slots_[i] != 0) i = (i + 1) & mask;
      index_.slots_[i] = ((hash >> 32) << 32) | (at + 1);
      index_.entries_.push_back(entry);
      names_.push_back(name);
      ++index_.live_;
      index_.maxKey_ = std::max(index_.maxKey_, name.size());
      return;
    }
    if (!SameName(names_[at], name)) {
      Refuse(shown_, name, "another entry has the same name in another letter case");
      return;
    }
    PackEntry& earlier = index_.entries_[at];
    entry.keyAt = earlier.keyAt;
    entry.keySize = earlier.keySize;
    earlier = entry;  // the later entry of one name wins
    names_[at] = name;
  }

  PackIndex& index_;
  std::string_view shown_;
  std::vector<std::string_view> names_;  // each entry's name as the directory spells it
  std::string folded_;                   // the key being added
};

// ---- PackIndex

std::string packKey(std::string_view name) {
  std::string key(WholeWords(name.size()), '\0');
  FoldKey(key.data(), name);
  key.resize(name.size());
  return key;
}

const PackEntry* PackIndex::Find(std::string_view name) const {
  if (name.empty() || name.size() > maxKey_) return nullptr;
  char buffer[256];  // data names are shorter; a longer one is folded on the heap
  std::string longName;
  char* folded = buffer;
  if (WholeWords(name.size()) > sizeof buffer) {
    longName.resize(WholeWords(name.size()));
    folded = longName.data();
  }
  const uint64_t hash = FoldKey(folded, name);
  const size_t at = Probe(folded, name.size(), hash);
  return at == entries_.size() || entries_[at].state == kRefused ? nullptr : &entries_[at];
}

size_t PackIndex::Probe(const char* folded, size_t size, uint64_t hash) const {
  const uint32_t tag = static_cast<uint32_t>(hash >> 32);
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    if (slot == 0) return entries_.size();
    if (static_cast<uint32_t>(slot >> 32) != tag) continue;
    const size_t at = static_cast<uint32_t>(slot) - 1;
    const PackEntry& entry = entries_[at];
    if (entry.keySize == size && SameKey(keys_.data() + entry.keyAt, folded, size)) return at;
  }
}

const PackEntry& PackIndex::at(std::string_view name) const {
  const PackEntry* entry = Find(name);
  if (!entry) throw std::out_of_range("the pack has no entry \"" + std::string(name) + "\"");
  return *entry;
}

void PackIndex::clear() {
  entries_ = {};
  keys_ = {};
  slots_ = {};
  maxKey_ = 0;
  live_ = 0;
}

bool packBuildIndex(FILE* stream, uint64_t start, uint64_t size, std::string_view shown, PackIndex& index) {
  index.clear();
  if (!stream || !WindowOf(stream, start, size, shown)) return false;
  const PackIndexBuilder::PackSource source{stream, start, size};
  const bool ok = PackIndexBuilder::Build(source, shown, index);
  PackIndexBuilder::CheckAll(source, shown, index);
  return ok;
}

// ---- cZipReader

bool cZipReader::Open(std::string path, uint32_t windowStart, uint32_t windowSize, std::string_view shownName) {
  Clear();
  path_ = std::move(path);
  shown_ = std::string(shownName);
  windowStart_ = windowStart;
  FILE* stream = sysOpenFile(path_, "rb");
  if (!stream) {
    PackLog(shown_, " cannot be opened");
    return false;
  }
  file_ = std::make_shared<cPackFile>(stream);
  uint64_t size = windowSize;
  if (!WindowOf(stream, windowStart, size, shown_)) return false;
  windowSize_ = static_cast<uint32_t>(size);
  return PackIndexBuilder::Build(PackIndexBuilder::PackSource{stream, windowStart_, windowSize_}, shown_, index_);
}

void cZipReader::Clear() {
  index_.clear();
  file_.reset();
  path_.clear();
  shown_.clear();
  windowStart_ = 0;
  windowSize_ = 0;
}

FileHandle cZipReader::OpenEntry(const PackEntry& entry) {
  std::vector<PackEntry>& entries = index_.entries_;
  const std::less<const PackEntry*> less;
  if (!file_ || entries.empty() || less(&entry, entries.data()) || !less(&entry, entries.data() + entries.size())) {
    return nullptr;
  }
  PackEntry& settled = entries[static_cast<size_t>(&entry - entries.data())];
  const PackIndexBuilder::PackSource source{file_->Stream(), windowStart_, windowSize_};
  if (!PackIndexBuilder::Check(source, shown_, index_, settled)) return nullptr;
  return FileHandle(new cFileArchive(file_, uint64_t{windowStart_} + settled.offset, settled.size));
}
