// The WAV reader over arbitrary bytes.
#include "fuzz/sound_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFileWAV wav;
  FuzzSoundFile(wav, data, size);
  return 0;
}
