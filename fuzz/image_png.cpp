// The PNG reader over arbitrary bytes.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzImageFile("fuzz.png", data, size);
  return 0;
}
