// The resource-pack index over arbitrary bytes: central directories that are truncated or lie,
// sizes and offsets past the end, hostile names (absolute, "..", '\'), names that differ only in
// letter case. Every entry the index keeps must lie inside the pack, and reading it stays inside.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/files/file_base.h"
#include "engine/files/pack.h"
#include "fuzz/quiet_log.h"

namespace {

// A key (lower case, '\'-separated) that cannot leave the data folder: relative, no ".." part.
bool InsideTheDataFolder(const std::string& key) {
  if (key.empty() || key[0] == '\\' || (key.size() > 1 && key[1] == ':')) return false;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string::npos) end = key.size();
    if (key.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  if (size == 0) return 0;
  FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!stream) return 0;
  PackIndex index;
  packBuildIndex(stream, 0, 0, "fuzz.zip", index);
  std::fclose(stream);

  int reads = 0;
  for (const auto& [name, entry] : index) {
    if (uint64_t{entry.offset} + entry.size > size || entry.size == 0) std::abort();
    if (!InsideTheDataFolder(name)) std::abort();
    if (reads++ < 4) {  // read a few through the archive view, past its end too
      cFileArchive file(fmemopen(const_cast<uint8_t*>(data), size, "rb"), entry.offset, entry.size);
      std::string bytes(entry.size + 8, '\0');
      if (file.Read(bytes.data(), bytes.size()) != entry.size) std::abort();
      if (file.Seek(uint64_t{entry.size} + 1)) std::abort();
    }
  }
  return 0;
}
