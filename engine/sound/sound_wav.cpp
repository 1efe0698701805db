#include <algorithm>
#include <cstring>

#include "engine/files/file_manager.h"
#include "engine/sound/sound_file.h"
#include "runtime/byte_order.h"
#include "runtime/log.h"

namespace {

// Chunks are padded to an even size; the pad byte is not counted in the chunk's size.
uint64_t Padded(uint32_t size) { return static_cast<uint64_t>(size) + (size & 1u); }

}  // namespace

CFileWAV::~CFileWAV() { Close(0); }

int CFileWAV::Close(int value) {
  if (file_) fileClose(std::move(file_));
  return value;
}

int CFileWAV::Attach(FileHandle file, const char* name) {
  file_ = std::move(file);
  dataOffset_ = 0;
  dataSize_ = 0;
  position_ = 0;
  format_ = {};
  const auto refuse = [&](const char* why) {
    kqLog("sound", "%s: %s", name, why);
    Close(0);
    return 1;
  };

  uint8_t riff[12];
  if (file_->Read(riff, sizeof riff) != sizeof riff) return refuse("shorter than a RIFF header");
  if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return refuse("not a RIFF WAVE file");
  }
  // The chunks end where the RIFF size says, or where the file does when it was cut short.
  const uint64_t end = std::min<uint64_t>(8 + static_cast<uint64_t>(ReadLE32(riff + 4)), file_->GetSize());

  uint8_t fmt[24];
  if (file_->Read(fmt, sizeof fmt) != sizeof fmt) return refuse("no format chunk");
  const uint32_t fmtSize = ReadLE32(fmt + 4);
  if (std::memcmp(fmt, "fmt", 3) != 0 || fmtSize < 16) return refuse("the first chunk is not a format chunk");
  format_.formatTag = ReadLE16(fmt + 8);
  format_.channels = ReadLE16(fmt + 10);
  format_.samplesPerSec = ReadLE32(fmt + 12);
  format_.avgBytesPerSec = ReadLE32(fmt + 16);
  format_.blockAlign = ReadLE16(fmt + 20);
  format_.bitsPerSample = ReadLE16(fmt + 22);
  if (format_.formatTag != kAudioFormatPcm) return refuse("not integer PCM");
  if (format_.channels == 0 || format_.samplesPerSec == 0 || format_.avgBytesPerSec == 0 ||
      format_.blockAlign == 0 || format_.bitsPerSample == 0) {
    return refuse("the format has a zero field");
  }
  if (format_.bitsPerSample % 8 != 0 ||
      format_.blockAlign != static_cast<uint32_t>(format_.channels) * (format_.bitsPerSample / 8)) {
    return refuse("the block size does not match the channels and bits per sample");
  }
  uint64_t pos = 12 + 8 + Padded(fmtSize);  // an 18-byte format chunk's extra size is skipped here

  while (pos + 8 <= end) {
    uint8_t header[8];
    if (!file_->Seek(pos) || file_->Read(header, sizeof header) != sizeof header) break;
    const uint32_t size = ReadLE32(header + 4);
    if (std::memcmp(header, "data", 4) == 0) {
      dataOffset_ = pos + 8;
      const uint64_t held = file_->GetSize() - dataOffset_;
      if (size > held) {
        kqLog("sound", "%s: the data chunk is cut short (%u of %u bytes)", name, static_cast<unsigned>(held),
              size);
      }
      dataSize_ = static_cast<uint32_t>(std::min<uint64_t>(size, held));
      // Only whole frames play: a partial frame at the end (a file cut short leaves one) would
      // shift every later frame of a loop by its bytes.
      if (const uint32_t partial = dataSize_ % format_.blockAlign; partial != 0) {
        kqLog("sound", "%s: the data ends inside a frame; its last %u bytes are dropped", name,
              static_cast<unsigned>(partial));
        dataSize_ -= partial;
      }
      Rewind();
      return 0;
    }
    pos += 8 + Padded(size);
  }
  return refuse("no data chunk");
}

void CFileWAV::Rewind() {
  if (file_) file_->Seek(dataOffset_);
  position_ = 0;
}

uint32_t CFileWAV::Read(void* buffer, uint32_t length, bool loop) {
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t total = 0;
  bool rewound = false;
  while (file_ && total < length) {
    const uint32_t want = std::min(length - total, dataSize_ - position_);
    const uint32_t got = want ? static_cast<uint32_t>(file_->Read(out + total, want)) : 0;
    position_ += got;
    total += got;
    if (got > 0) rewound = false;
    if (total == length) break;
    // The data is used up (or the file ended under it). Looping starts it again, unless that has
    // just been done and gave nothing: a sound without data loops as silence.
    if (!loop || rewound) break;
    Rewind();
    rewound = true;
  }
  if (total < length) std::memset(out + total, 0, length - total);
  return total;
}
