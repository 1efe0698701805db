/*
 * Serves sequential reads from a memory block or an open file, and collects written text in a
 * buffer that goes to the file manager only in Close. Read tries memory_ first and file_ second,
 * so both opens clear memory_. The line reader rests on ReadByte and that on Read, so the checks
 * for missing data sit in one place.
 */
#include "engine/files/file_stream.h"

#include <cstring>
#include <limits>

#include "engine/files/file_manager.h"
#include "engine/files/file_settings.h"
#include "engine/platform/sys_files.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/text.h"

// A negative size counts as 0, so the stream is at its end at once. A null block leaves memory_
// null, and Read then reports a stream that is not open.
FileStream::FileStream(const void* block, int32_t size)
    : size_(size < 0 ? 0 : size), memory_(static_cast<const uint8_t*>(block)) {}

FileStream::~FileStream() {
  if (writing_) {
    kqLog("files", "\"%s\" was not saved: its writer was not closed; the old file is kept", writePath_.c_str());
    // Cleared before Close, which then skips the save and so cannot throw a failed save out of the
    // destructor.
    writing_ = false;
  }
  Close();
}

int32_t FileStream::OpenRead(const String& name, bool inUserFolder) {
  name_ = name;
  if (!sysIsSafeDataName(name.View())) ThrowGameError("cannot open \"%s\": not a data name", name.CStr());
  FileHandle file = inUserFolder ? fileOpenPath(pathJoin(fileSettings().userFolder(), name.View()), kFileRead)
                                 : fileOpen(name.View(), kFileRead);
  if (!file) ThrowGameError("cannot open \"%s\"", name.CStr());
  const uint64_t size = file->GetSize();
  if (size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    ThrowGameError("\"%s\" is too large to read", name.CStr());
  }
  // Reached only after the checks, so a failed open leaves the earlier source and position in
  // place; name_ alone has changed by then.
  file_ = std::move(file);
  memory_ = nullptr;
  size_ = static_cast<int32_t>(size);
  position_ = 0;
  return size_;
}

void FileStream::OpenWrite(const String& name) {
  name_ = name;
  if (!sysIsSafeDataName(name.View())) ThrowGameError("cannot write \"%s\": not a data name", name.CStr());
  std::string path = pathJoin(fileSettings().userFolder(), name.View());
  if (sysResolveWritePath(path).empty()) ThrowGameError("cannot write \"%s\": its folder is missing", path.c_str());
  writing_ = true;
  writePath_ = std::move(path);
  written_.clear();
  file_.reset();
  memory_ = nullptr;
  size_ = 0;
  position_ = 0;
}

void FileStream::Close() {
  bool saved = true;
  if (writing_) {
    saved = cFileManager::Instance()->SaveFile(writePath_, written_.data(), written_.size()) == written_.size();
    writing_ = false;
    written_.clear();
    written_.shrink_to_fit();
  }
  file_.reset();
  memory_ = nullptr;
  position_ = 0;
  name_ = String();
  if (!saved) ThrowGameError("\"%s\" was not saved; the old file is kept", writePath_.c_str());
}

void FileStream::Read(void* buffer, int32_t n) {
  if (n < 0) ThrowGameError("read of %d bytes", n);
  if (memory_) {
    // Compared with what is left, since position_ + n could overflow. With size_ 100 and position_
    // 90, a read of 20 exceeds the 10 left and throws before position_ moves.
    if (n > size_ - position_) ThrowGameError("read of %d bytes past the end of a memory block", n);
    std::memcpy(buffer, memory_ + position_, static_cast<size_t>(n));
    position_ += n;
    return;
  }
  if (!file_) ThrowGameError("read from a stream that is not open");
  const size_t got = fileRead(file_.get(), buffer, static_cast<size_t>(n));
  position_ += n;
  if (got < static_cast<size_t>(n)) ThrowGameError("short read of \"%s\"", name_.CStr());
}

uint8_t FileStream::ReadByte() {
  uint8_t byte = 0;
  Read(&byte, 1);
  return byte;
}

void FileStream::ReadLine(String& out) {
  out = String();
  while (position_ < size_) {
    const uint8_t c = ReadByte();
    if (c == '\n') break;
    if (c == '\r') {
      // In "a\rb" the byte read after the CR is 'b', so position_ goes back from 3 to 2. A file
      // handle keeps its own position and must be moved back too; a memory block is read by
      // position_ alone.
      if (position_ < size_ && ReadByte() != '\n') {
        --position_;  // the byte after a lone CR starts the next line
        if (!memory_ && !fileSeek(file_.get(), static_cast<uint64_t>(position_))) {
          ThrowGameError("cannot seek in \"%s\"", name_.CStr());
        }
      }
      break;
    }
    out.AppendChar(static_cast<char>(c));
  }
}

String FileStream::ReadLine() {
  String line;
  ReadLine(line);
  return line;
}

void FileStream::Write(const char* text) {
  if (!writing_) ThrowGameError("write to a stream that is not open for writing");
  const size_t n = text ? std::strlen(text) : 0;
  written_.append(text ? text : "", n);
  position_ += static_cast<int32_t>(n);
  size_ += static_cast<int32_t>(n);
}

void FileStream::WriteLine(const char* text) {
  Write(text);
  Write("\r\n");
}
