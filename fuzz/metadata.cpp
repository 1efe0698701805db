// The metadata reader over the binary XML reader: "BIN" and any bytes after it, read as the global
// file and as a level's file (fuzz/metadata_fuzz.h).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/metadata_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> doc = {'B', 'I', 'N'};
  doc.insert(doc.end(), data, data + size);
  metadata_fuzz::ReadAsBoth(doc.data(), doc.size());
  return 0;
}
