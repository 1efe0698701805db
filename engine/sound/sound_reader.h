#pragma once
// The byte source a sound decoder reads: a data file opened by name, or a block of memory.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class SoundReader {
 public:
  virtual ~SoundReader() = default;
  virtual size_t Read(void* buffer, size_t bytes) = 0;  // bytes read; fewer at the end
  virtual bool Seek(uint64_t position) = 0;             // absolute; false past the end
  virtual uint64_t Tell() const = 0;
  virtual uint64_t Size() const = 0;
};

// Opens a data file for reading by its data name; nullptr when it is missing or refused.
std::unique_ptr<SoundReader> sndOpenReader(std::string_view name);

// A reader over memory the caller keeps alive while the reader is used.
std::unique_ptr<SoundReader> sndMemoryReader(const void* data, size_t size);
