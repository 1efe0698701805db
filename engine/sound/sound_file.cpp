/*
 * Opens sound files for the decoders and picks a decoder by file extension. Open and OpenFrom both
 * close what was open before, then hand the file to the virtual Attach, where a derived decoder
 * reads its format. A file over memory can take the place of one from the file manager.
 */
#include "engine/sound/sound_file.h"

#include <algorithm>
#include <cstring>

#include "engine/files/file_manager.h"
#include "engine/sound/sound_names.h"
#include "runtime/log.h"

namespace {

// Keeps position_ at or below size_, so the subtraction in Read cannot wrap.
class MemoryFile final : public cFileBase {
 public:
  MemoryFile(const void* data, size_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}

  // Drops the size as well, so later reads return 0 and IsEof is true.
  void Close() override { size_ = position_ = 0; }
  size_t Read(void* buffer, size_t bytes) override {
    const size_t n = std::min(bytes, size_ - position_);
    if (n > 0) std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
  }
  size_t Write(const void*, size_t) override { return 0; }
  uint64_t GetSize() override { return size_; }
  bool Seek(uint64_t position) override {
    // The end itself is allowed: with 10 bytes, 10 succeeds and 11 fails, leaving the position
    // alone.
    if (position > size_) return false;
    position_ = static_cast<size_t>(position);
    return true;
  }
  uint64_t Tell() override { return position_; }
  bool IsEof() override { return position_ >= size_; }
  void Flush() override {}

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

}  // namespace

int CFileSND::Open(const char* name) {
  Close(0);
  if (!name) return 1;
  if (fileIsAbsolutePath(name)) {  // a sound's name comes from a data file: it stays in the data folders
    kqLog("sound", "%s: refused: absolute names are not data names", name);
    return 1;
  }
  FileHandle file = fileOpen(name, kFileRead);
  if (!file) return 1;
  return Attach(std::move(file), name);
}

int CFileSND::OpenFrom(FileHandle file, const char* name) {
  Close(0);
  if (!file) return 1;
  return Attach(std::move(file), name ? name : "");
}

uint32_t CFileSND::Read(void*, uint32_t, bool) { return 0; }

// The base class refuses every file.
int CFileSND::Attach(FileHandle, const char*) { return 1; }

FileHandle sndMemoryFile(const void* data, size_t size) { return FileHandle(new MemoryFile(data, size)); }

std::unique_ptr<CFileSND> sndOpenDecoder(const char* name) {
  if (strFindExtension(name, "wav")) return std::make_unique<CFileWAV>();
  if (strFindExtension(name, "ogg")) return std::make_unique<CFileOGG>();
  return nullptr;
}
