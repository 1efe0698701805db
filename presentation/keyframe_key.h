#pragma once
// The parts of a keyframe animation that are not nodes: keys and how values arrive at them, the
// play tracks of the track list, image masks, and the bounded reader the files are read with.
//
// Files are little-endian; int32 is signed, floats are IEEE single precision, strings are 8-bit and
// not terminated. A string of length 0 or less is no string: an empty std::string stands for it.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "presentation/keyframe_list.h"
#include "runtime/color.h"

// Reads a file held in memory. Every read is checked against the bytes left; a read past the end,
// or a count that the bytes left cannot hold, throws Anm2ReadError naming the file and the offset.
class Anm2Stream {
 public:
  Anm2Stream(const uint8_t* data, size_t size, std::string name)
      : data_(data), size_(size), name_(std::move(name)) {}

  int32_t ReadInt();
  float ReadFloat();
  uint8_t ReadByte();
  void ReadBytes(void* out, size_t n);
  // `length` bytes as a string; nothing is read for a length of 0 or less, which gives "".
  std::string ReadString(int32_t length);
  void Skip(size_t n);

  size_t Remaining() const { return size_ - position_; }
  size_t Position() const { return position_; }
  const std::string& Name() const { return name_; }

  // Refuses a negative count, and a count of records of at least `minBytes` each that the bytes
  // left cannot hold.
  void CheckCount(int32_t count, size_t minBytes, const char* what) const;
  [[noreturn]] void Fail(const char* what) const;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  std::string name_;
};

class Anm2ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a value arrives at a key from the previous key: 0 linear, 1 step, any other kind eased along
// a Hermite curve whose time and value slopes are below.
struct C_FilterDesc {
  int32_t kind = 0;
  float arrivalTimeSlope = 1.0f;
  float arrivalValueSlope = 0.0f;
  float departureTimeSlope = 1.0f;
  float departureValueSlope = 0.0f;

  // The value between v (s = 0) and w (s = 1); with the default slopes 3s^2 - 2s^3 of the way.
  float Interpolate(float v, float w, float s) const;
};

// One key of a channel.
class N_Key {
 public:
  virtual ~N_Key() = default;

  static constexpr size_t kMinFileBytes = 40;  // a key record without name bytes

  void Read(Anm2Stream& in);
  N_Key* Clone() const { return new N_Key(*this); }

  float value = 0.0f;      // after instantiation: base value plus the random offset
  float baseValue = 0.0f;  // the value as read
  float randomRange = 0.0f;
  float time = 0.0f;       // seconds from the start of the node's time line
  std::string name;        // the sound of a sound key
  Color colour{};          // a colour key's red, green, blue in file order, and a fourth byte
  C_FilterDesc filter;
};

// A track of the track list. The player uses the start time only; the rest is kept.
class PlayTrack {
 public:
  virtual ~PlayTrack() = default;

  static constexpr size_t kMinFileBytes = 20;

  void Read(Anm2Stream& in);
  PlayTrack* Clone() const { return new PlayTrack(*this); }

  std::string names[3];
  float startTime = -1.0f;
  float endTime = -1.0f;
};

// Reads a track list (int32 count, then the tracks), appending to `out`; throws Anm2ReadError on
// a damaged list, leaving what was appended for the caller to delete.
void ReadPlayTracks(Anm2Stream& in, PtrList<PlayTrack>& out);

// The one-bit mask beside an image: width x height x frame count bits, the frames stacked.
class C_MaskDesc {
 public:
  C_MaskDesc(std::string file, int32_t width, int32_t height, int32_t frameCount)
      : fileName(std::move(file)), width(width), height(height), totalHeight(height * static_cast<int64_t>(frameCount)),
        frameCount(frameCount) {}
  virtual ~C_MaskDesc() = default;

  static constexpr size_t kMaxBytes = 64u << 20;

  // floor(width x height x frames / 8) + 1 (0 for sizes that cannot be).
  size_t ByteCount() const;
  // Reads the file into the bits; a shorter file leaves the rest zero. A mask larger than
  // kMaxBytes, or of a negative size, is refused with a log line (no bits).
  bool LoadBits();

  std::string fileName;
  std::vector<uint8_t> bits;  // empty until loaded
  int32_t width;
  int32_t height;
  int64_t totalHeight;
  int32_t period = 1000;
  int32_t frameCount;
};
