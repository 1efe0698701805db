// The data tree's directory list, in either form: any bytes give a tree or GameError, never a
// crash, however deep the folders nest.
#include <cstddef>
#include <cstdint>

#include "data/directory_info.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DirectoryInfo::DirectoryDataReader reader;
  DirectoryInfo::DirectoryNode root;
  try {
    reader.LoadMemory(data, size, "fuzz");
    DirectoryInfo::ReadTree(reader, root);
  } catch (const GameError&) {
    return 0;
  }
  Array<String> found;
  DirectoryInfo::FindFilesByExtension(root, ".pyro", found);
  return 0;
}
