// A whole spreadsheet file from memory: the zip archive (through minizip over the block) and its
// "content.xml". A broken archive gives no sheets and a log line; nothing is read outside the data.
#include <cstddef>
#include <cstdint>

#include "data/ods_reader.h"
#include "fuzz/quiet_log.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  OdsReader reader;
  try {
    reader.OpenMemory(data, size, "fuzz.ods");
  } catch (const GameError&) {
  }
  return 0;
}
