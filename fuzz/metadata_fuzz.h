#pragma once
// The metadata readers over one document, as the start-up reads the global file and as a level's
// load reads a level's file: the document is taken in whole, then its first element is read as
// the top record of each. Bad input ends in GameError or in records left partly read, never in a
// read outside the data or a crash.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "data/metadata/metadata_reader.h"
#include "data/metadata/metadata_records.h"
#include "runtime/error.h"

namespace metadata_fuzz {

template <class R>
void Read(const uint8_t* data, size_t size) {
  auto record = std::make_unique<R>();
  MetadataNative::MetadataReader reader;
  try {
    reader.LoadMemory(data, size, "fuzz");
    reader.SeekFirstElement();
    record->Read(reader);
  } catch (const GameError&) {
  }
}

inline void ReadAsBoth(const uint8_t* data, size_t size) {
  Read<MetadataNative::Metadata>(data, size);
  Read<MetadataNative::Level>(data, size);
}

}  // namespace metadata_fuzz
