#pragma once
// The game layer's sequential file streams.
//
// A FileStream reads a data file found by the file manager (language folder, program folder,
// resource packs), a file in the user's folder, or a block already in memory (a zip member), so the
// readers of the data formats work the same on all three. A writer makes a file in the user's
// folder: it collects the bytes and, when closed, replaces the file atomically, so an interrupted
// save never leaves a torn file behind. Only Close saves: a writer destroyed without it (forgotten,
// or left by an exception) keeps the old file and says so in the log. Names are data names:
// relative, without "..".
//
// Every failure (an open that fails, a short read, reading past the end of a memory block, a save
// that cannot be made) throws GameError, the game layer's one failure; the stream keeps what it
// had. Main thread only.
//
// (The runtime keeps the game layer's other helpers; this one lives in the engine because it reads
// through the engine's file manager.)

#include <cstdint>
#include <string>

#include "engine/files/file_base.h"
#include "runtime/string.h"

class FileStream {
 public:
  FileStream() = default;
  // A stream over `size` bytes at `block`, which must outlive the stream.
  FileStream(const void* block, int32_t size);
  static FileStream FromMemory(const void* block, int32_t size) { return FileStream(block, size); }
  // Closes the stream; a writer that was not closed saves nothing (the old file stays).
  ~FileStream();
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Opens a data file, or with `inUserFolder` a file of the user's folder; returns its size.
  int32_t OpenRead(const String& name, bool inUserFolder);
  // Starts a file in the user's folder.
  void OpenWrite(const String& name);
  // Closes the file and forgets the memory block; a writer's file is saved now. A save that
  // cannot be made throws GameError (the old file stays, the stream is closed all the same). The
  // size stays as it was.
  void Close();

  // Reads n bytes; throws (advancing the position of a file by n) when fewer are there.
  void Read(void* buffer, int32_t n);
  uint8_t ReadByte();
  // The next line without its line break (LF, CR LF or a lone CR); "" at the end of the data.
  void ReadLine(String& out);
  String ReadLine();

  // Writes the text's bytes (without a terminator); WriteLine adds CR LF.
  void Write(const char* text);
  void WriteLine(const char* text);

  int32_t Size() const { return size_; }
  int32_t Position() const { return position_; }
  bool AtEnd() const { return position_ >= size_; }
  const String& Name() const { return name_; }

 private:
  FileHandle file_;
  int32_t size_ = 0;
  const uint8_t* memory_ = nullptr;
  String name_;
  int32_t position_ = 0;
  bool writing_ = false;
  std::string writePath_;
  std::string written_;
};
