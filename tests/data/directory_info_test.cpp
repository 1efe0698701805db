#include "data/directory_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using Node = DirectoryInfo::DirectoryNode;

Node Read(const std::string& doc) {
  DirectoryInfo::DirectoryDataReader reader;
  reader.LoadMemory(doc.data(), doc.size(), "directories.xml");
  Node root;
  DirectoryInfo::ReadTree(reader, root);
  return root;
}

// The tree as lines "path: file file" in depth-first order.
void Lines(const Node& node, std::vector<std::string>& out) {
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
  const std::vector<std::string> expected = {":", "data: b.txt b.txt looked-through.anm2", "data\\particles: fire.pyro",
                                             "data\\y: in-y"};
  const Node root = Read(doc);
  std::vector<std::string> lines = Lines(root);
  EXPECT_EQ(lines.front(), ": game.ini");
  lines.front() = ":";
  EXPECT_EQ(lines, expected);

  // The binary form gives the same tree.
  XmlBinWriter writer("directories.xml");
  xml2bin::Convert(std::vector<uint8_t>(doc.begin(), doc.end()), "directories.xml", writer);
  const std::vector<uint8_t> bin = writer.ToBytes();
  EXPECT_EQ(Lines(Read(std::string(bin.begin(), bin.end()))), Lines(root));
}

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
  EXPECT_EQ(Lines(Read("")), (std::vector<std::string>{":"}));
}

TEST(DirectoryInfo, FindFilesByExtensionIsExact) {
  Node node;
  for (const char* f : {"a.pyro", "b.PYRO", "c.anm2", "d.pyro.bak", "pyro", "e.pyro"}) node.files.Append(String(f));
  Array<String> found;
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
  writer.WriteIntAttribute("name", 5);
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  EXPECT_THROW(Read(std::string(bin.begin(), bin.end())), GameError);
}

}  // namespace
