#pragma once
// DirectoryInfo: the data tree's own table of contents, "data\directories.xml": nested folders and
// the names of the files in each,
//
//   <directories>
//     <directory name="data">
//       <directory name="particles"><file name="fire.pyro"/></directory>
//     </directory>
//   </directories>
//
// read once into a tree of DirectoryNode records (either form of the file). The game's start-up
// collects every particle effect (".pyro") and keyframe animation (".anm2") from it:
//
//   FindFilesByExtension(node, ".pyro", list), then the same for each child, recursively.
//
// An element other than "directory" and "file" is looked through (its children count as standing
// where it stands). A "directory" without a "name" attribute opens no folder, and its end ends the
// enclosing folder early.
//
// Every folder keeps its whole path, so the tree costs the sum of its folders' path lengths: a list
// whose folders nest deeper than kMaxDepth, or whose folder paths grow longer than kMaxPathLength
// characters, is refused whole (one log line and a GameError), before it costs that much.

#include <cstdint>

#include "data/xml_bin_reader.h"
#include "runtime/array.h"
#include "runtime/string.h"

class DirectoryInfo {
 public:
  // Far beyond any data tree; a path that long opens on no file system.
  static constexpr int32_t kMaxDepth = 256;
  static constexpr int32_t kMaxPathLength = 4096;

  struct DirectoryNode {
    Array<DirectoryNode> children;  // in file order
    Array<String> files;            // file names of this folder, in file order
    String path;                    // "data\particles"; empty for the root
  };

  // The reader of the file: it learns the ids of "directory", "file" and "name".
  class DirectoryDataReader : public XmlBinReader {
   public:
    void OnName(const String& name, int32_t id) override;

    int32_t directoryId = -1;
    int32_t fileId = -1;
    int32_t nameId = -1;
  };

  // The tree of "data\\directories.xml", read on the first call (a missing file gives an empty
  // root); later calls return the same root. It is destroyed at exit. A call that fails
  // (GameError: a broken file) leaves no tree, and the next call reads the file again.
  static const DirectoryNode& GetTree();

  // Fills `root` from a loaded document: the building step of the tree. A refused list (GameError)
  // leaves `root` as it was.
  static void ReadTree(DirectoryDataReader& reader, DirectoryNode& root);

  // Appends to `list` every file name of `node` (not of its children) whose extension (from the
  // last '.' to the end) is `extension` exactly, letter case included.
  static void FindFilesByExtension(const DirectoryNode& node, const String& extension, Array<String>& list);
};
