// The metadata reader over the binary XML reader: "BIN" and any bytes after it, read as the global
// file and as a level's file. Bad input ends in GameError or in records left partly read, never in a
// read outside the data or a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/metadata/metadata_reader.h"
#include "data/metadata/metadata_records.h"
#include "runtime/error.h"

namespace {

template <class R>
void Read(const std::vector<uint8_t>& doc) {
  auto record = std::make_unique<R>();
  MetadataNative::MetadataReader reader;
  try {
    reader.LoadMemory(doc.data(), doc.size(), "fuzz");
    reader.SeekFirstElement();
    record->Read(reader);
  } catch (const GameError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> doc = {'B', 'I', 'N'};
  doc.insert(doc.end(), data, data + size);
  Read<MetadataNative::Metadata>(doc);
  Read<MetadataNative::Level>(doc);
  return 0;
}
