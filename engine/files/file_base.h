#pragma once
// Open files of the file manager: a disk file or a read-only view of one resource-pack entry,
// behind one interface.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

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

// Reads up to `bytes` at an absolute position of a stream without moving a position that others
// share: pread on the stream's descriptor, or a seek and a read for a stream without one (a memory
// stream). Returns how many bytes were read.
size_t fileReadAt(FILE* stream, uint64_t position, void* buffer, size_t bytes);

// One open pack file, shared by the entries read from it. Reads go to positions (pread), so
// entries read on several threads never move each other's place. A stream without a descriptor (a
// memory stream, in tests) is read with a seek and a read and belongs to one reader.
class cPackFile {
 public:
  explicit cPackFile(FILE* stream) : stream_(stream) {}  // takes the stream over
  ~cPackFile();
  cPackFile(const cPackFile&) = delete;
  cPackFile& operator=(const cPackFile&) = delete;

  FILE* Stream() const { return stream_; }
  size_t ReadAt(uint64_t position, void* buffer, size_t bytes) const {
    return fileReadAt(stream_, position, buffer, bytes);
  }

 private:
  FILE* stream_;
};

// A read-only view of one pack entry: the shared pack file, the absolute start of the entry's
// bytes, its size and the position in it. Reads stop at the entry's end; a position past the end
// is refused, so a read never gets a negative size.
class cFileArchive final : public cFileBase {
 public:
  cFileArchive(std::shared_ptr<const cPackFile> pack, uint64_t start, uint32_t size)
      : pack_(std::move(pack)), start_(start), size_(size) {}
  // A view on a stream of its own (which it closes).
  cFileArchive(FILE* pack, uint64_t start, uint32_t size)
      : cFileArchive(pack ? std::make_shared<cPackFile>(pack) : nullptr, start, size) {}
  ~cFileArchive() override { cFileArchive::Close(); }

  void Close() override { pack_.reset(); }
  size_t Read(void* buffer, size_t bytes) override;
  size_t Write(const void*, size_t) override { return 0; }
  uint64_t GetSize() override { return size_; }
  bool Seek(uint64_t position) override;
  uint64_t Tell() override { return position_; }
  bool IsEof() override { return position_ >= size_; }
  void Flush() override {}

 private:
  std::shared_ptr<const cPackFile> pack_;
  uint64_t start_;
  uint32_t size_;
  uint32_t position_ = 0;
};
