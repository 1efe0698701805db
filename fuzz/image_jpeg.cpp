// The JPEG reader over arbitrary bytes; and the size probe, fed the bytes whole and in small
// pieces, which must come to the same answer.
#include <cstdlib>

#include "engine/graphics/jpeg_size_probe.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageFile("fuzz.jpg", data, size);

  JpegSizeProbe whole, pieces;
  const JpegSizeProbe::Result once = whole.Feed(data, size);
  JpegSizeProbe::Result fed = JpegSizeProbe::Result::More;
  for (size_t at = 0; at < size && fed == JpegSizeProbe::Result::More; at += 7) {
    fed = pieces.Feed(data + at, size - at < 7 ? size - at : 7);
  }
  if (once != fed || whole.width != pieces.width || whole.height != pieces.height) std::abort();
  return 0;
}
