// The Ogg Vorbis path (vorbisfile over our reader) over arbitrary bytes.
#include "fuzz/sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFileOGG ogg;
  FuzzSoundFile(ogg, data, size);
  return 0;
}
