#pragma once
// Open files of the file manager: a disk file or a read-only view of one resource-pack entry,
// behind one interface.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class cFileBase {
 public:
  cFileBase() = default;
  cFileBase(const cFileBase&) = delete;
  cFileBase& operator=(const cFileBase&) = delete;
  virtual ~cFileBase() = default;

  virtual void Close() = 0;
  // Reads at most `bytes`; returns how many were read (0 at the end or on failure).
  virtual size_t Read(void* buffer, size_t bytes) = 0;
  // Returns how many bytes were written (0 for a pack entry).
  virtual size_t Write(const void* buffer, size_t bytes) = 0;
  virtual uint64_t GetSize() = 0;
  // Moves to an absolute position; false when the file is closed or the position is refused.
  virtual bool Seek(uint64_t position) = 0;
  bool SeekRelative(int64_t delta);
  virtual uint64_t Tell() = 0;
  virtual bool IsEof() = 0;
  virtual void Flush() = 0;
  // Closes and destroys the object.
  void CloseAndDelete();
};

// Deleter of an open file: closes it and destroys it.
struct FileCloser {
  void operator()(cFileBase* file) const {
    if (file) file->CloseAndDelete();
  }
};
using FileHandle = std::unique_ptr<cFileBase, FileCloser>;

// A disk file. Every write is flushed at once.
class cFileUsual final : public cFileBase {
 public:
  explicit cFileUsual(FILE* stream) : stream_(stream) {}
  ~cFileUsual() override { cFileUsual::Close(); }

  void Close() override;
  size_t Read(void* buffer, size_t bytes) override;
  size_t Write(const void* buffer, size_t bytes) override;
  uint64_t GetSize() override;  // measured; the position is kept
  bool Seek(uint64_t position) override;
  uint64_t Tell() override;  // 0 for a closed file
  bool IsEof() override;
  void Flush() override;

 private:
  FILE* stream_;
};

// A read-only view of one pack entry: its own stream on the pack file, the absolute start of the
// entry's bytes, its size and the position in it. Reads stop at the entry's end; a position past
// the end is refused, so a read never gets a negative size.
class cFileArchive final : public cFileBase {
 public:
  cFileArchive(FILE* pack, uint64_t start, uint32_t size) : stream_(pack), start_(start), size_(size) {}
  ~cFileArchive() override { cFileArchive::Close(); }

  void Close() override;
  size_t Read(void* buffer, size_t bytes) override;
  size_t Write(const void*, size_t) override { return 0; }
  uint64_t GetSize() override { return size_; }
  bool Seek(uint64_t position) override;
  uint64_t Tell() override { return position_; }
  bool IsEof() override { return position_ >= size_; }
  void Flush() override {}

 private:
  FILE* stream_;
  uint64_t start_;
  uint32_t size_;
  uint32_t position_ = 0;
};
