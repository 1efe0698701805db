/*
 * Gives sound decoders one byte source over either a disk file or a caller's memory block. Both
 * readers track their own position, refuse seeks beyond the size given at construction, and return
 * short counts at the end.
 */
#include "engine/sound/sound_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/platform/sys_files.h"
#include "engine/platform/sys_folders.h"

namespace {

class DiskReader final : public SoundReader {
 public:
  DiskReader(FILE* file, uint64_t size) : file_(file), size_(size) {}
  ~DiskReader() override { std::fclose(file_); }

  size_t Read(void* buffer, size_t bytes) override {
    const size_t n = std::fread(buffer, 1, bytes, file_);
    position_ += n;
    return n;
  }
  bool Seek(uint64_t position) override {
    // fseeko can accept a target past the end, so the size is tested first; position_ changes only
    // after a successful seek.
    if (position > size_ || fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    position_ = position;
    return true;
  }
  uint64_t Tell() const override { return position_; }
  uint64_t Size() const override { return size_; }

 private:
  FILE* file_;
  uint64_t size_;
  uint64_t position_ = 0;
};

class MemoryReader final : public SoundReader {
 public:
  MemoryReader(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  size_t Read(void* buffer, size_t bytes) override {
    // position_ never exceeds size_, so the subtraction cannot wrap: with 10 bytes and position 8,
    // a request for 4 copies 2.
    const size_t n = std::min(bytes, size_ - position_);
    if (n > 0) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
  }
  bool Seek(uint64_t position) override {
    if (position > size_) return false;
    position_ = static_cast<size_t>(position);
    return true;
  }
  uint64_t Tell() const override { return position_; }
  uint64_t Size() const override { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace

std::unique_ptr<SoundReader> sndOpenReader(std::string_view name) {
  const std::string path = sysResolveDataName(sysGetProgramFolder(), name);
  if (path.empty()) return nullptr;
  FILE* file = sysOpenFile(path, "rb");
  if (!file) return nullptr;
  // The size is found by seeking to the end, and the file must then return to the start because
  // DiskReader begins at position 0. Until DiskReader owns the handle, a failing step has to close
  // it here.
  if (fseeko(file, 0, SEEK_END) != 0) {
    std::fclose(file);
    return nullptr;
  }
  const off_t size = ftello(file);
  if (size < 0 || fseeko(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<DiskReader>(file, static_cast<uint64_t>(size));
}

std::unique_ptr<SoundReader> sndMemoryReader(const void* data, size_t size) {
  return std::make_unique<MemoryReader>(data, size);
}
