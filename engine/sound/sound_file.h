#pragma once
// Sound file decoders: they deliver a file's PCM in pieces, from the start or looping.
//
// CFileSND is the base: after Open it knows the wave format, the size of the PCM data in bytes and
// its read position. CFileWAV reads RIFF WAVE files with integer PCM; CFileOGG decodes Ogg Vorbis
// to 16-bit PCM through vorbisfile. Both read their file through the file manager, so sounds come
// from the data folders or a resource pack. Files that are not what they claim are refused at Open
// with a log line ("sound: <name>: <why>"). A decoder is used by one voice, on one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/files/file_base.h"
#include "engine/platform/audio.h"

class CFileSND {
 public:
  virtual ~CFileSND() = default;

  // Opens the data file `name` through the file manager: 0 on success, non-zero when it is missing,
  // refused (an absolute name: sound names come from data files) or cannot be read as this
  // decoder's kind (1; 2 for an Ogg stream vorbisfile refuses).
  int Open(const char* name);
  // The same over an open file the decoder takes over; `name` is only for the log.
  int OpenFrom(FileHandle file, const char* name);

  virtual void Rewind() {}
  // Fills `length` bytes from the read position and moves it on. When the data ends first: with
  // `loop` reading goes on from the start of the data; without it the rest is silence. Returns
  // the bytes of data delivered (the Ogg decoder counts the silence of a non-looping read too).
  virtual uint32_t Read(void* buffer, uint32_t length, bool loop);
  virtual int Close(int value) { return value; }

  const AudioFormat& Format() const { return format_; }
  uint32_t DataSize() const { return dataSize_; }
  uint32_t Position() const { return position_; }

 protected:
  virtual int Attach(FileHandle file, const char* name);

  AudioFormat format_{};
  uint32_t dataSize_ = 0;
  uint32_t position_ = 0;
};

class CFileWAV final : public CFileSND {
 public:
  ~CFileWAV() override;
  void Rewind() override;
  uint32_t Read(void* buffer, uint32_t length, bool loop) override;
  int Close(int value) override;

 protected:
  int Attach(FileHandle file, const char* name) override;

 private:
  FileHandle file_;
  uint64_t dataOffset_ = 0;
};

class CFileOGG final : public CFileSND {
 public:
  CFileOGG();
  ~CFileOGG() override;
  void Rewind() override;
  uint32_t Read(void* buffer, uint32_t length, bool loop) override;
  int Close(int value) override;

 protected:
  int Attach(FileHandle file, const char* name) override;

 private:
  void SeekIfPending();

  struct Stream;  // the vorbisfile state
  std::unique_ptr<Stream> stream_;
  FileHandle file_;
  bool open_ = false;
  // The seek to the start is left to the first read: a decoder opened only for its format and
  // length (every voice of the sound script, at start-up) never pays for it.
  bool seekPending_ = false;
};

// A read-only file over memory that the caller keeps alive while the file is used (fuzzing and
// tests feed the decoders with it).
FileHandle sndMemoryFile(const void* data, size_t size);

// A decoder for the file's kind by its extension ("wav" or "ogg", any letter case), not opened
// yet; nullptr for any other name.
std::unique_ptr<CFileSND> sndOpenDecoder(const char* name);
