// The ".alpha" hit-mask reader over arbitrary bytes, for a picture size taken from the first four
// bytes. A mask is read only when the file holds enough bytes, and every bit of it can be tested.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/quiet_log.h"
#include "presentation/image.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  if (size < 4 || size > 1 << 20) return 0;
  SecondRef<Image> image = MakeResource<Image>();
  image->width = data[0] | data[1] << 8;
  image->height = data[2] | data[3] << 8;
  FileStream stream(data + 4, static_cast<int32_t>(size - 4));
  try {
    image->ReadHitMask(stream);
  } catch (const GameError&) {
    std::abort();  // a long enough file is always read whole
  }
  if (image->hitMask) {
    if (image->hitMaskBytes != Image::HitMaskSize(image->width, image->height)) std::abort();
    for (int32_t y = -1; y <= image->height; ++y) image->HitMaskBit(image->width - 1, y);
  }
  return 0;
}
