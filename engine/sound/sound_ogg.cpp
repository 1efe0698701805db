/*
 * Decodes Ogg Vorbis to 16-bit PCM through vorbisfile, which fetches its bytes by callbacks over
 * an engine file handle. Attach opens the stream and fixes its format and byte length; Read then
 * hands out PCM, with position_ counting decoded bytes against dataSize_. Rewind only marks a
 * seek, which the next Read carries out.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/files/file_manager.h"
#include "engine/sound/sound_file.h"
#include "runtime/log.h"

struct CFileOGG::Stream {
  OggVorbis_File vf;
};

namespace {

// vorbisfile's I/O over the decoder's reader.
size_t ReadCallback(void* out, size_t size, size_t count, void* source) {
  // vorbisfile expects a count of items, as from fread, so the bytes are divided by size; a zero
  // size must return before that.
  if (size == 0) return 0;
  return static_cast<cFileBase*>(source)->Read(out, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<cFileBase*>(source);
  int64_t base = 0;
  if (whence == SEEK_CUR) {
    base = static_cast<int64_t>(file->Tell());
  } else if (whence == SEEK_END) {
    base = static_cast<int64_t>(file->GetSize());
  } else if (whence != SEEK_SET) {
    return -1;
  }
  const int64_t target = base + offset;
  return target >= 0 && file->Seek(static_cast<uint64_t>(target)) ? 0 : -1;
}

long TellCallback(void* source) { return static_cast<long>(static_cast<cFileBase*>(source)->Tell()); }

}  // namespace

CFileOGG::CFileOGG() : stream_(std::make_unique<Stream>()) {}

CFileOGG::~CFileOGG() { Close(0); }

int CFileOGG::Close(int value) {
  // ov_clear may run only on a stream that opened, and must come before the file is closed, since
  // the stream still refers to it.
  if (open_) ov_clear(&stream_->vf);
  open_ = false;
  if (file_) fileClose(std::move(file_));
  return value;
}

int CFileOGG::Attach(FileHandle file, const char* name) {
  file_ = std::move(file);
  dataSize_ = 0;
  position_ = 0;
  format_ = {};
  // The null close callback stops ov_clear from closing the file, which Close does itself.
  const ov_callbacks callbacks = {ReadCallback, SeekCallback, nullptr, TellCallback};
  const int opened = ov_open_callbacks(file_.get(), &stream_->vf, nullptr, 0, callbacks);
  if (opened < 0) {
    kqLog("sound", "%s: not an Ogg Vorbis stream (vorbisfile error %d)", name, opened);
    Close(0);
    return 2;
  }
  open_ = true;
  const vorbis_info* info = ov_info(&stream_->vf, 0);
  const ogg_int64_t samples = ov_pcm_total(&stream_->vf, 0);
  const char* why = nullptr;
  if (!info || info->channels <= 0 || info->channels > 255 || info->rate <= 0 || info->rate > INT_MAX) {
    why = "the stream has no usable format";
  } else if (samples < 0) {
    why = "the stream's length cannot be found";
  } else if (static_cast<uint64_t>(samples) * 2u * static_cast<unsigned>(info->channels) > UINT32_MAX) {
    why = "the stream is too long";
  }
  if (why) {
    kqLog("sound", "%s: %s", name, why);
    Close(0);
    return 2;
  }
  format_ = audioPcmFormat(static_cast<uint32_t>(info->rate), static_cast<uint16_t>(info->channels));
  // Two bytes per sample and channel: 44,100 stereo samples give 176,400 bytes. The length check
  // above keeps this within 32 bits.
  dataSize_ = static_cast<uint32_t>(samples * 2 * info->channels);
  Rewind();
  return 0;
}

void CFileOGG::Rewind() {
  position_ = 0;
  seekPending_ = open_;
}

void CFileOGG::SeekIfPending() {
  if (!seekPending_) return;
  ov_pcm_seek(&stream_->vf, 0);
  seekPending_ = false;
}

uint32_t CFileOGG::Read(void* buffer, uint32_t length, bool loop) {
  auto* out = static_cast<char*>(buffer);
  if (!open_) {
    std::memset(out, 0, length);
    return 0;
  }
  SeekIfPending();
  uint32_t total = 0;
  bool rewound = false;
  // Each pass reads up to the end of the data. Looping over 1,000 bytes with a request for 2,500
  // takes passes of 1,000, 1,000 and 500, leaving position_ at 500.
  for (;;) {
    uint32_t got = 0;
    while (total < length && position_ < dataSize_) {
      // ov_read takes an int length and may return less than asked, hence the clamp and the inner
      // loop.
      const uint32_t want = std::min({length - total, dataSize_ - position_, uint32_t{INT_MAX}});
      int link = 0;
      const long n = ov_read(&stream_->vf, out + total, static_cast<int>(want), 0, 2, 1, &link);
      // A fault in the stream, its end, or a chained stream's next part (whose format may differ)
      // ends the data.
      if (n <= 0 || link != 0) break;
      position_ += static_cast<uint32_t>(n);
      total += static_cast<uint32_t>(n);
      got += static_cast<uint32_t>(n);
    }
    if (total == length) return total;
    // Looping starts the data again, unless that has just been done and gave nothing: a stream
    // that decodes to nothing loops as silence.
    if (!loop || (rewound && got == 0)) break;
    Rewind();
    SeekIfPending();
    rewound = true;
  }
  std::memset(out + total, 0, length - total);
  // A one-shot read reports the full length, padding included, so its result does not reveal the
  // end; a looping read falls short only when a fresh pass yields nothing.
  return loop ? total : length;
}
