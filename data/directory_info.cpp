#include "data/directory_info.h"

#include <string>
#include <vector>

#include "data/directory_info_testing.h"
#include "runtime/error.h"
#include "runtime/globals.h"
#include "runtime/log.h"

namespace {

// The root, once it has been read.
constinit Global<Array<DirectoryInfo::DirectoryNode>> gTree;
KQ_EXIT_STEP(directory_tree) { gTree.Reset(); }

// A list that would cost too much to keep is not read at all.
[[noreturn]] void Refuse(const XmlBinReader& reader, const std::string& reason) {
  kqLog("directories", "%s: %s; the folder list is not read", reader.Source().CStr(), reason.c_str());
  ThrowGameError("directories: %s: %s", reader.Source().CStr(), reason.c_str());
}

}  // namespace

void DirectoryInfo::DirectoryDataReader::OnName(const String& name, int32_t id) {
  if (name == "directory") directoryId = id;
  if (name == "file") fileId = id;
  if (name == "name") nameId = id;
}

void DirectoryInfo::ReadTree(DirectoryDataReader& reader, DirectoryNode& root) {
  // Built apart and handed over only once the list is read whole.
  DirectoryNode tree;
  // The open folders, innermost last, each with the prefix of its children's paths. Only the
  // innermost one grows, so the pointers to the others stay valid.
  struct Open {
    DirectoryNode* node;
    String prefix;
  };
  std::vector<Open> open = {{&tree, String()}};
  while (reader.NextNode()) {
    Open& current = open.back();
    const int32_t id = reader.ElementId();
    if (reader.IsElementStart() && id == reader.directoryId && reader.AttributeCount() > 0) {
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId != reader.nameId) continue;  // only the first "name" counts
        const String name = value->AsString().ToString();
        if (static_cast<int32_t>(open.size()) > kMaxDepth) {
          Refuse(reader, "folders nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        if (current.prefix.Length() + name.Length() > kMaxPathLength) {
          Refuse(reader, "a folder path longer than " + std::to_string(kMaxPathLength) + " characters");
        }
        DirectoryNode child;
        child.path = current.prefix + name.View();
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
  root = std::move(tree);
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
