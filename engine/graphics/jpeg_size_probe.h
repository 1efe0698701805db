#pragma once
// The size of a JPEG picture without decoding it: the markers are walked from the start of the
// file to the frame header (SOF0 to SOF15, the arithmetic and lossless ones too), skipping every
// other segment by its length, so metadata of any size before the frame (EXIF, ICC profiles,
// thumbnails) is passed over. Bytes are fed in pieces as they are read; the walk needs no more
// memory than the frame header's five bytes and ends at the frame header, at the first scan or at
// the end of the picture. As the decoder does, it passes fill bytes (0xFF) and stray bytes
// between segments.

#include <cstddef>
#include <cstdint>

class JpegSizeProbe {
 public:
  enum class Result { More, Found, NotFound };

  // The next bytes of the file. More: the size is not known yet; Found: width and height are set;
  // NotFound: this is no JPEG picture with a size (no start marker, a broken segment length, a
  // scan or the end before any frame header, a width or height of 0).
  Result Feed(const uint8_t* data, size_t size);

  int32_t width = 0;
  int32_t height = 0;

 private:
  enum class Step : uint8_t { Start, StartCode, Marker, Code, Length, Skip, Frame };
  Step step_ = Step::Start;
  bool frame_ = false;     // the segment being read is a frame header
  uint32_t count_ = 0;     // bytes of the length read, of the segment left, or of the frame read
  uint32_t value_ = 0;     // the length being read
  uint8_t fields_[5] = {};  // precision, height, width
};
