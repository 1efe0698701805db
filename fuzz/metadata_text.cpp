// The metadata reader over XML text: any bytes that are not a binary document (those are
// fuzz_metadata's), read as the global file and as a level's file (fuzz/metadata_fuzz.h): the
// names lower-cased as they are interned, the "xml" declaration's encoding honoured, the values
// converted from text. A parse error ends the walk; the records keep what was read before it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/metadata_fuzz.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  if (size > 3 && std::memcmp(data, "BIN", 3) == 0) return 0;
  if (size > (1u << 22)) return 0;
  metadata_fuzz::ReadAsBoth(data, size);
  return 0;
}
