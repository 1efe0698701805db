/*
 * Carries out the reads, writes and moves behind cFileBase. A cFileUsual leaves its position to
 * the C stream and, once closed, answers with 0, false or end of file. A cFileArchive keeps its
 * own position within the entry and adds the entry's start to get the pack offset, which cPackFile
 * hands to fileReadAt. The pack's stream is closed when its last holder lets go.
 */
#include "engine/files/file_base.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

bool cFileBase::SeekRelative(int64_t delta) {
  const uint64_t here = Tell();
  if (delta >= 0) return Seek(here + static_cast<uint64_t>(delta));
  // Negated as unsigned, since the lowest int64_t has no positive counterpart. A delta of -5 gives
  // 5; from position 3 that is refused rather than wrapped.
  const uint64_t back = 0 - static_cast<uint64_t>(delta);
  return back <= here && Seek(here - back);
}

void cFileBase::CloseAndDelete() {
  Close();
  delete this;
}

// ---- cFileUsual ----

void cFileUsual::Close() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
}

size_t cFileUsual::Read(void* buffer, size_t bytes) {
  return stream_ && bytes ? std::fread(buffer, 1, bytes, stream_) : 0;
}

size_t cFileUsual::Write(const void* buffer, size_t bytes) {
  if (!stream_ || !bytes) return 0;
  const size_t written = std::fwrite(buffer, 1, bytes, stream_);
  std::fflush(stream_);
  return written;
}

uint64_t cFileUsual::GetSize() {
  if (!stream_) return 0;
  // A regular file's size from the system: one call, and the stream's read buffer is kept (Write
  // flushes, so the file holds everything written).
  struct stat st{};
  if (::fstat(::fileno(stream_), &st) == 0 && S_ISREG(st.st_mode)) return static_cast<uint64_t>(st.st_size);
  // Other streams, such as memory streams, are measured by seeking to the end and back.
  const off_t here = ftello(stream_);
  if (here < 0 || fseeko(stream_, 0, SEEK_END) != 0) return 0;
  const off_t end = ftello(stream_);
  fseeko(stream_, here, SEEK_SET);
  return end < 0 ? 0 : static_cast<uint64_t>(end);
}

bool cFileUsual::Seek(uint64_t position) {
  if (!stream_ || position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return false;
  return fseeko(stream_, static_cast<off_t>(position), SEEK_SET) == 0;
}

uint64_t cFileUsual::Tell() {
  if (!stream_) return 0;
  const off_t here = ftello(stream_);
  return here < 0 ? 0 : static_cast<uint64_t>(here);
}

bool cFileUsual::IsEof() { return !stream_ || Tell() >= GetSize(); }

void cFileUsual::Flush() {
  if (stream_) std::fflush(stream_);
}

size_t fileReadAt(FILE* stream, uint64_t position, void* buffer, size_t bytes) {
  if (!stream || bytes == 0 || position > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
  const int fd = ::fileno(stream);
  if (fd < 0) {
    if (fseeko(stream, static_cast<off_t>(position), SEEK_SET) != 0) return 0;
    return std::fread(buffer, 1, bytes, stream);
  }
  size_t done = 0;
  while (done < bytes) {
    // pread may deliver less than asked, so the loop goes on from `done`; an interrupted call is
    // retried, while the end or another error returns what has arrived.
    const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, bytes - done, static_cast<off_t>(position + done));
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  return done;
}

cPackFile::~cPackFile() {
  if (stream_) std::fclose(stream_);
}

// ---- cFileArchive ----

size_t cFileArchive::Read(void* buffer, size_t bytes) {
  if (!pack_ || position_ >= size_ || bytes == 0) return 0;
  // With size 10 and position 8, a request for 5 bytes reads 2.
  const size_t left = size_ - position_;
  const size_t got = pack_->ReadAt(start_ + position_, buffer, bytes < left ? bytes : left);
  position_ += static_cast<uint32_t>(got);
  return got;
}

bool cFileArchive::Seek(uint64_t position) {
  // The position equal to the size is allowed, and the next Read there gives 0.
  if (!pack_ || position > size_) return false;
  position_ = static_cast<uint32_t>(position);
  return true;
}
