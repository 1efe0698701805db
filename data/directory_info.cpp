#include "data/directory_info.h"

#include <vector>

#include "data/directory_info_testing.h"
#include "runtime/globals.h"

namespace {

// The root, once it has been read.
constinit Global<Array<DirectoryInfo::DirectoryNode>> gTree;
KQ_EXIT_STEP(directory_tree) { gTree.Reset(); }

}  // namespace

void DirectoryInfo::DirectoryDataReader::OnName(const String& name, int32_t id) {
  if (name == "directory") directoryId = id;
  if (name == "file") fileId = id;
  if (name == "name") nameId = id;
}

void DirectoryInfo::ReadTree(DirectoryDataReader& reader, DirectoryNode& root) {
  // The open folders, innermost last, each with the prefix of its children's paths. Only the
  // innermost one grows, so the pointers to the others stay valid.
  struct Open {
    DirectoryNode* node;
    String prefix;
  };
  std::vector<Open> open = {{&root, String()}};
  while (reader.NextNode()) {
    Open& current = open.back();
    const int32_t id = reader.ElementId();
    if (reader.IsElementStart() && id == reader.directoryId && reader.AttributeCount() > 0) {
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId != reader.nameId) continue;  // only the first "name" counts
        DirectoryNode child;
        child.path = current.prefix + value->AsString().ToString().View();
        String prefix = child.path + "\\";
        open.push_back({current.node->children.Append(std::move(child)), std::move(prefix)});
        break;
      }
    } else if (reader.IsElementStart() && id == reader.fileId && reader.AttributeCount() > 0) {
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId == reader.nameId) current.node->files.Append(value->AsString().ToString());
      }
    } else if (reader.IsElementEnd() && id == reader.directoryId) {
      if (open.size() == 1) break;  // the end of the root's list
      open.pop_back();
    }
  }
}

const DirectoryInfo::DirectoryNode& DirectoryInfo::GetTree() {
  Array<DirectoryNode>& tree = *gTree;
  if (tree.IsEmpty()) {
    DirectoryNode root;
    {
      DirectoryDataReader reader;
      reader.LoadFile("data\\directories.xml", false);
      ReadTree(reader, root);
    }
    tree.Append(std::move(root));
  }
  return tree.ElementAt(0);
}

void ForgetDirectoryTree() { gTree.Reset(); }

void DirectoryInfo::FindFilesByExtension(const DirectoryNode& node, const String& extension, Array<String>& list) {
  for (const String& file : node.files) {
    if (file.Extension() == extension.View()) list.Append(file);
  }
}
