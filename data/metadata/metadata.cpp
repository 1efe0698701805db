#include "data/metadata/metadata.h"

#include "data/metadata/metadata_reader.h"
#include "runtime/error.h"

namespace MetadataNative {

Global<Metadata> gMetadata;

KQ_EXIT_STEP(metadata) { gMetadata.Reset(); }

namespace {

// Loads `path` and reads its top element into `record`. The record's read (and so its reset) runs
// even when the document has no element at all.
template <class R>
void ReadDocument(const String& path, R& record) {
  MetadataReader reader;
  reader.LoadFile(path, false);  // a broken binary file is logged and refused here
  try {
    reader.SeekFirstElement();
    record.Read(reader);
  } catch (const GameError& e) {
    // The caller reports it once, with the file named.
    ThrowGameError("metadata: %s: %s; reading stopped", path.CStr(), e.what());
  }
  reader.ClearDepthStack();
}

}  // namespace

}  // namespace MetadataNative

void LoadGlobalMetadata() {
  using MetadataNative::gMetadata;
  MetadataNative::ReadDocument("Data\\settings\\metadata.bin", *gMetadata);
  gMetadata->Level.node.valid = 0;
}

String LevelMetadataPath(int32_t level) {
  return String("data\\settings\\levels\\level_metadata_") + String::FromInt(level, 2).View() + ".bin";
}

void LoadLevelMetadata(int32_t level) {
  using MetadataNative::gMetadata;
  MetadataNative::ReadDocument(LevelMetadataPath(level), gMetadata->Level);
  gMetadata->Level.node.valid = 1;
}

void ForgetLevelMetadata() { MetadataNative::gMetadata->Level.node.valid = 0; }
