/*
 * Follows sheet data from tab-separated text to a spreadsheet archive, and a folder tree to its
 * XML list. The writers are first tested alone against exact text and bytes. The last test then
 * runs the whole sample-data build and loads its output through OdsReader and DirectoryInfo, which
 * shows that the written and the read formats agree. Output has to depend on the sources alone, so
 * archive dates and list order are fixed.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <vector>

#include "data/directory_info.h"
#include "data/ods_reader.h"
#include "tests/support/test_support.h"
#include "tools/dirlist/dirlist.h"
#include "tools/odswriter/ods_writer.h"
#include "tools/sampledata/sampledata.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(OdsWriter, TabSeparatedText) {
  using Rows = std::vector<std::vector<std::string>>;
  // A carriage return before the newline is dropped, and a trailing tab adds an empty last cell. A
  // blank line is a row with one empty cell, while empty text has no rows at all.
  EXPECT_EQ(odswriter::ParseTsv("a\tb\r\n\tc\t\n\nlast"), (Rows{{"a", "b"}, {"", "c", ""}, {""}, {"last"}}));
  EXPECT_EQ(odswriter::ParseTsv(""), Rows{});
}

TEST(OdsWriter, ContentIsOpenDocument) {
  // The rows cover a gap of two empty cells before a filled one, runs of spaces with quotes, and a
  // row without cells, which must still leave the XML well formed.
  const std::string content = odswriter::ContentXml({{"s", {{"table_start", "", "", "x"}, {"  a  b \"q\" "}, {}}}});
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(content.c_str())) << content;
  const pugi::xml_node table = doc.child("office:document-content").child("office:body").child("office:spreadsheet").child("table:table");
  EXPECT_STREQ(table.attribute("table:name").value(), "s");
  // Neighbouring empty cells are merged into one element with a repeat count; here the two between
  // "table_start" and "x".
  EXPECT_NE(content.find("<table:table-cell table:number-columns-repeated=\"2\"/>"), std::string::npos) << content;
  // Spaces as the format keeps them: leading ones and the rest of a run as <text:s/>.
  EXPECT_NE(content.find("<text:p><text:s text:c=\"2\"/>a <text:s/>b &quot;q&quot; </text:p>"), std::string::npos)
      << content;
}

TEST(OdsWriter, ArchiveLayoutIsFixed) {
  TempDir dir;
  ASSERT_TRUE(odswriter::WriteOds({{"s", {{"table_start"}}}}, dir.path() / "a.ods"));
  const std::string zip = ReadFile(dir.path() / "a.ods");
  // The first entry: "mimetype", stored, dated 1980-01-01 00:00, no extra field, then its text.
  ASSERT_GT(zip.size(), 90u);
  // These offsets are those of a zip local file header, whose fixed part is 30 bytes long. The
  // name starts at 30, and with no extra field the 46 bytes of stored text follow directly at 30 +
  // 8 = 38.
  EXPECT_EQ(zip.substr(0, 4), "PK\x03\x04");
  // The length is passed explicitly because a string built from the literal alone would end at its
  // first zero byte.
  EXPECT_EQ(zip.substr(8, 2), std::string("\0\0", 2));                  // stored
  // A zip date packs years since 1980, month and day as year * 512 + month * 32 + day, so
  // 1980-01-01 is 33, or 0x21, stored low byte first.
  EXPECT_EQ(zip.substr(10, 4), std::string("\0\0\x21\0", 4));           // time 0, date 1980-01-01
  EXPECT_EQ(zip.substr(28, 2), std::string("\0\0", 2));                 // no extra field
  EXPECT_EQ(zip.substr(30, 8 + 46), "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");
  EXPECT_NE(zip.find("META-INF/manifest.xml"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "a.ods.tmp"));
}

TEST(DirList, ListsTheTreeSorted) {
  TempDir dir;
  dir.Write("tree/data/particles/fire.pyro", "");
  dir.Write("tree/data/b.txt", "");
  dir.Write("tree/data/a \"q\".txt", "");
  dir.Write("tree/game.ini", "");
  ASSERT_TRUE(dirlist::WriteList(dir.path() / "tree", dir.path() / "tree/data/directories.xml"));
  // Writing it again does not list the list itself.
  ASSERT_TRUE(dirlist::WriteList(dir.path() / "tree", dir.path() / "tree/data/directories.xml"));
  // Files and folders share one name order at each level: "particles" comes after "b.txt", yet the
  // folder "data" comes before "game.ini". Quotes in names are escaped to keep the attribute
  // intact.
  EXPECT_EQ(ReadFile(dir.path() / "tree/data/directories.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<directories>\n"
            "  <directory name=\"data\">\n"
            "    <file name=\"a &quot;q&quot;.txt\"/>\n"
            "    <file name=\"b.txt\"/>\n"
            "    <directory name=\"particles\">\n"
            "      <file name=\"fire.pyro\"/>\n"
            "    </directory>\n"
            "  </directory>\n"
            "  <file name=\"game.ini\"/>\n"
            "</directories>\n");
}

// The sample-data build turns sheet folders into spreadsheets and lists the finished tree; the
// game's readers read both, and the same sources give the same bytes.
TEST(SampleDataSheets, SpreadsheetsAndTheDirectoryList) {
  TempDir dir;
  dir.Write("sample/tree/data/settings/settings.ods.d/objects.tsv", "table_start\tcost\nhouse\t10\n");
  dir.Write("sample/tree/data/settings/settings.ods.d/levels.tsv", "table_start\ttime1\n-3\t60\n");
  dir.Write("sample/tree/data/particles/fire.pyro", "");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));

  const std::string ods = ReadFile(dir.path() / "out/data/settings/settings.ods");
  OdsReader reader;
  reader.OpenMemory(ods.data(), ods.size(), "settings.ods");
  ASSERT_NE(reader.FindSheet("objects"), nullptr);
  ASSERT_NE(reader.FindSheet("levels"), nullptr);
  // Row 0 is the first row below the table_start header. Its first cell is the key, so
  // GetRow(0)[0] is the cell after it: "60" in the levels sheet, not "-3".
  EXPECT_EQ(reader.FindSheet("objects")->GetKey(0), "house");
  EXPECT_EQ(reader.FindSheet("levels")->GetRow(0)[0], u"60");

  const std::string list = ReadFile(dir.path() / "out/data/directories.xml");
  DirectoryInfo::DirectoryDataReader listReader;
  listReader.LoadMemory(list.data(), list.size(), "directories.xml");
  DirectoryInfo::DirectoryNode root;
  DirectoryInfo::ReadTree(listReader, root);
  ASSERT_EQ(root.children.Count(), 1);
  const DirectoryInfo::DirectoryNode& data = root.children[0];
  ASSERT_EQ(data.children.Count(), 2);
  EXPECT_EQ(data.children[0].path, "data\\particles");
  EXPECT_EQ(data.children[1].files[0], "settings.ods");

  // A second build into another folder must match byte for byte, which rules out timestamps,
  // output paths or unsorted folder order leaking into either file.
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "again"));
  for (const char* file : {"data/settings/settings.ods", "data/directories.xml"}) {
    EXPECT_EQ(ReadFile(dir.path() / "again" / file), ReadFile(dir.path() / "out" / file)) << file;
  }
}

}  // namespace
