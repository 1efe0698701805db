// The data tree's directory list, in either form: any bytes give a tree within the depth and path
// bounds, or GameError, never a crash, however deep the folders nest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/directory_info.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Node = DirectoryInfo::DirectoryNode;
  DirectoryInfo::DirectoryDataReader reader;
  Node root;
  try {
    reader.LoadMemory(data, size, "fuzz");
    DirectoryInfo::ReadTree(reader, root);
  } catch (const GameError&) {
    return 0;
  }
  std::vector<std::pair<const Node*, int32_t>> pending{{&root, 0}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > DirectoryInfo::kMaxDepth || node->path.Length() > DirectoryInfo::kMaxPathLength) std::abort();
    for (const Node& child : node->children) pending.push_back({&child, depth + 1});
  }
  Array<String> found;
  DirectoryInfo::FindFilesByExtension(root, ".pyro", found);
  return 0;
}
