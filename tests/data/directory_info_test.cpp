/*
 * Tests how a folder list becomes a tree of DirectoryNode, and what happens to lists that break
 * the rules. Read loads a document from memory and runs ReadTree on it, and Lines flattens the
 * tree into text, so that most tests compare plain lists of strings. Documents come either as XML
 * text or from XmlBinWriter, which can hold what text cannot show, such as two different values of
 * one repeated attribute. Refused or wrongly typed input is expected to surface as GameError.
 */
#include "data/directory_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "tests/support/test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using Node = DirectoryInfo::DirectoryNode;

// Errors from ReadTree pass straight through to the caller, which AWronglyTypedNameThrows relies
// on. The name given to LoadMemory is the one that log lines carry.
Node Read(const std::string& doc) {
  DirectoryInfo::DirectoryDataReader reader;
  reader.LoadMemory(doc.data(), doc.size(), "directories.xml");
  Node root;
  DirectoryInfo::ReadTree(reader, root);
  return root;
}

// The tree as lines "path: file file" in depth-first order.
void Lines(const Node& node, std::vector<std::string>& out) {
  // The root's path is empty, so its line starts with a bare ":"; a folder without files is just
  // its path and a colon.
  std::string line = node.path.Std() + ":";
  for (const String& f : node.files) line += " " + f.Std();
  out.push_back(line);
  for (const Node& child : node.children) Lines(child, out);
}
std::vector<std::string> Lines(const Node& root) {
  std::vector<std::string> out;
  Lines(root, out);
  return out;
}

TEST(DirectoryInfo, ReadsTheTree) {
  const std::string doc =
      "<directories><directory name=\"data\"><directory name=\"particles\"><file name=\"fire.pyro\"/></directory>"
      "<file name=\"a.txt\" name=\"b.txt\"/>"  // two names: two files (in text both show the last value)
      "<group><file name=\"looked-through.anm2\"/></group>"              // unknown elements are looked through
      "<directory name=\"x\" name=\"y\"><file name=\"in-y\"/></directory>"
      "</directory><file name=\"game.ini\"/></directories>";
  // Files of a folder stand on its own line, before its subfolders, wherever they came in the
  // document: "data" lists the file inside <group>, although "particles" was opened earlier. The
  // folder with two names appears as "y" because the text form shows the last value for both.
  const std::vector<std::string> expected = {":", "data: b.txt b.txt looked-through.anm2", "data\\particles: fire.pyro",
                                             "data\\y: in-y"};
  const Node root = Read(doc);
  std::vector<std::string> lines = Lines(root);
  EXPECT_EQ(lines.front(), ": game.ini");
  // The root's line is checked by itself and then replaced, so that the rest can be compared with
  // `expected` in one step.
  lines.front() = ":";
  EXPECT_EQ(lines, expected);

  // The binary form gives the same tree.
  XmlBinWriter writer("directories.xml");
  xml2bin::Convert(std::vector<uint8_t>(doc.begin(), doc.end()), "directories.xml", writer);
  const std::vector<uint8_t> bin = writer.ToBytes();
  // Compared with a fresh Lines(root), because the first entry of `lines` was overwritten above.
  EXPECT_EQ(Lines(Read(std::string(bin.begin(), bin.end()))), Lines(root));
}

// The binary form keeps repeated attributes apart, so the two rules become visible: the folder is
// called "x" and ignores "y", while the file element adds "a" and "b" and skips the attribute
// called "other".
TEST(DirectoryInfo, EveryNameOfAFileOnlyTheFirstOfAFolder) {
  XmlBinWriter writer("d");
  writer.BeginElement("directories");
  writer.BeginElement("directory");
  writer.WriteStringAttribute("name", u"x");
  writer.WriteStringAttribute("name", u"y");
  writer.BeginElement("file");
  writer.WriteStringAttribute("name", u"a");
  writer.WriteStringAttribute("other", u"-");
  writer.WriteStringAttribute("name", u"b");
  writer.EndElement();
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  EXPECT_EQ(Lines(Read(std::string(bin.begin(), bin.end()))), (std::vector<std::string>{":", "x: a b"}));
}

TEST(DirectoryInfo, ADirectoryWithoutANameOpensNoFolder) {
  const Node root = Read(
      "<directories><directory name=\"data\"><directory><file name=\"inner\"/></directory>"
      "<file name=\"after\"/></directory></directories>");
  // The nameless directory's file lands in "data", and its end ends "data" early: "after" is a
  // file of the root.
  EXPECT_EQ(Lines(root), (std::vector<std::string>{": after", "data: inner"}));
  // At the root level such an end ends the list.
  EXPECT_EQ(Lines(Read("<directory><file name=\"a\"/></directory><file name=\"b\"/>")),
            (std::vector<std::string>{": a"}));
  // An empty document is no error and leaves just the root.
  EXPECT_EQ(Lines(Read("")), (std::vector<std::string>{":"}));
}

// `depth` folders nested in one another, each named `name`, the innermost holding "f.pyro".
std::string Nested(int depth, const std::string& name) {
  // The file sits after all the opening tags, so it belongs to the innermost folder.
  std::string doc = "<directories>";
  for (int i = 0; i < depth; ++i) doc += "<directory name=\"" + name + "\">";
  doc += "<file name=\"f.pyro\"/>";
  for (int i = 0; i < depth; ++i) doc += "</directory>";
  return doc + "</directories>";
}

TEST(DirectoryInfo, AListTooDeepOrWithTooLongAPathIsRefusedWhole) {
  constexpr int kDepth = DirectoryInfo::kMaxDepth;
  constexpr int kLength = DirectoryInfo::kMaxPathLength;
  // With the limit of 4096 that the refusal text names, half is 2047 characters, and 2047 + 1 +
  // 2048 is exactly 4096. One more 'n' crosses the limit.
  const std::string half(kLength / 2 - 1, 'n');  // two levels: half + "\\" + half + "n"
  struct Case {
    const char* what;
    std::string doc;
    const char* refusal;     // null: read
    int32_t deepestPath = 0;  // when read: the length of the innermost folder's path
  };
  const Case cases[] = {
      {"deepest", Nested(kDepth, "a"), nullptr, 2 * kDepth - 1},
      {"one deeper", Nested(kDepth + 1, "a"), "folders nested deeper than 256 levels"},
      {"far deeper", Nested(100000, ""), "folders nested deeper than 256 levels"},
      {"longest path", "<directory name=\"" + half + "\"><directory name=\"" + half + "n\"/></directory>", nullptr,
       kLength},
      {"one longer", "<directory name=\"" + half + "\"><directory name=\"" + half + "nn\"/></directory>",
       "a folder path longer than 4096 characters"},
      {"one long name", "<directory name=\"" + std::string(kLength + 1, 'n') + "\"/>",
       "a folder path longer than 4096 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DirectoryInfo::DirectoryDataReader reader;
    reader.LoadMemory(c.doc.data(), c.doc.size(), "directories.xml");
    Node root;
    // An entry from before the read, so that a refused list can be shown to leave the node as it
    // was, neither filled in part nor cleared.
    root.files.Append(String("before"));
    testing_support::LogCapture log;
    if (c.refusal) {
      // A refusal is reported twice: as an exception for the caller and as a log line that names
      // the document and the reason.
      EXPECT_THROW(DirectoryInfo::ReadTree(reader, root), GameError);
      EXPECT_TRUE(log.Contains(std::string("directories.xml: ") + c.refusal + "; the folder list is not read"));
      // Nothing of the list is kept.
      EXPECT_EQ(Lines(root), (std::vector<std::string>{": before"}));
      continue;
    }
    DirectoryInfo::ReadTree(reader, root);
    // Documents that are read here form a single chain of folders, so following the first child
    // ends at the innermost one.
    const Node* deepest = &root;
    while (!deepest->children.IsEmpty()) deepest = &deepest->children.ElementAt(0);
    EXPECT_EQ(deepest->path.Length(), c.deepestPath);
  }
}

TEST(DirectoryInfo, FindFilesByExtensionIsExact) {
  Node node;
  for (const char* f : {"a.pyro", "b.PYRO", "c.anm2", "d.pyro.bak", "pyro", "e.pyro"}) node.files.Append(String(f));
  Array<String> found;
  // Matches are appended to what the array already holds: "kept" stays at index 0 and the two hits
  // follow it. The extension must end the name in the same letter case, dot included, which rules
  // out "b.PYRO", "d.pyro.bak" and "pyro".
  found.Append(String("kept"));
  DirectoryInfo::FindFilesByExtension(node, ".pyro", found);
  ASSERT_EQ(found.Count(), 3);
  EXPECT_EQ(found[1], "a.pyro");
  EXPECT_EQ(found[2], "e.pyro");
}

TEST(DirectoryInfo, AWronglyTypedNameThrows) {
  XmlBinWriter writer("d");
  writer.BeginElement("directories");
  writer.BeginElement("file");
  // Stored as an integer, where ReadTree needs a string; the value is not converted to the text
  // "5".
  writer.WriteIntAttribute("name", 5);
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  EXPECT_THROW(Read(std::string(bin.begin(), bin.end())), GameError);
}

}  // namespace
