#include "data/ods_reader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "runtime/error.h"
#include "tests/data/xml_test_util.h"
#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"
#include "tools/odswriter/ods_writer.h"

namespace {

using data_test::Narrow;

// content.xml pieces as a spreadsheet program writes them.
std::string Cell(const std::string& text, int repeat = 1) {
  std::string attrs = repeat > 1 ? " table:number-columns-repeated=\"" + std::to_string(repeat) + "\"" : "";
  if (text.empty()) return "<table:table-cell" + attrs + "/>";
  return "<table:table-cell office:value-type=\"string\"" + attrs + "><text:p>" + text + "</text:p></table:table-cell>";
}
std::string Row(const std::vector<std::string>& cells) {
  std::string row = "<table:table-row>";
  for (const std::string& c : cells) row += c;
  return row + "</table:table-row>";
}
std::string Table(const std::string& name, const std::vector<std::string>& rows) {
  std::string table = "<table:table table:name=\"" + name + "\"><table:table-column/>";
  for (const std::string& r : rows) table += r;
  return table + "</table:table>";
}
std::string Content(const std::vector<std::string>& tables) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content><office:body><office:spreadsheet>";
  for (const std::string& t : tables) doc += t;
  return doc + "</office:spreadsheet></office:body></office:document-content>";
}

OdsReader Parse(const std::string& content) {
  OdsReader reader;
  reader.ParseContent(content.data(), content.size());
  return reader;
}

// Each kept row as "key: cell|cell|...".
std::vector<std::string> Rows(const OdsSheet& sheet) {
  std::vector<std::string> out;
  for (int32_t j = 0; j < sheet.RowCount(); ++j) {
    std::string line = sheet.GetKey(j).Std() + ":";
    for (const WString& cell : sheet.GetRow(j)) line += " " + Narrow(cell.View()) + "|";
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> Columns(const OdsSheet& sheet) {
  std::vector<std::string> out;
  for (const String& name : sheet.columnNames) out.push_back(name.Std());
  return out;
}

TEST(OdsReader, TheMarkerStartsTheTable) {
  const OdsReader ods = Parse(Content({Table(
      "objects", {
                     Row({Cell("title"), Cell("ignored above the marker")}),
                     Row({Cell("left"), Cell("table_start"), Cell("cost"), Cell("profit")}),
                     Row({Cell("left"), Cell("house"), Cell("10"), Cell("2")}),
                     Row({Cell("left"), Cell(""), Cell("7"), Cell("8")}),         // no key: dropped
                     Row({Cell(""), Cell("farm"), Cell("5", 3)}),                  // fills, clipped at the end
                     Row({Cell(""), Cell("mill"), Cell(""), Cell("9", 3)}),        // only the last column
                     Row({Cell(""), Cell("empty"), Cell("", 1000)}),               // a trailing run of nothing
                     Row({Cell(""), Cell("run"), Cell("", 2), Cell("z")}),         // the run moves "z" out
                 })}));
  const OdsSheet* sheet = ods.FindSheet("objects");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Columns(*sheet), (std::vector<std::string>{"cost", "profit"}));
  EXPECT_EQ(Rows(*sheet),
            (std::vector<std::string>{"house: 10| 2|", "farm: 5| 5|", "mill: | 9|", "empty: | |", "run: | |"}));
  EXPECT_THROW(sheet->GetKey(5), GameError);
  EXPECT_THROW(sheet->GetRow(-1), GameError);
  EXPECT_THROW(sheet->GetRow(0).At(2), GameError);
}

TEST(OdsReader, HeaderAndCellDetails) {
  const OdsReader ods = Parse(Content({Table(
      "s", {
               // An empty header cell adds no name: "b" names the third data column's neighbour.
               Row({Cell("table_start"), Cell("a"), Cell(""), Cell("b")}),
               Row({Cell("k1"), Cell("1"), Cell("2"), Cell("3")}),
               // A covered cell of a merge does not move the counter.
               Row({Cell("k2"), "<table:covered-table-cell/>", Cell("4")}),
               // Nested markup: spans add their text.
               Row({Cell("k3"), "<table:table-cell><text:p>a <text:span>b</text:span>c</text:p></table:table-cell>"}),
               // Two paragraphs: the second wins in a data cell, and in the key cell it replaces the
               // key (keys and rows stay paired).
               Row({"<table:table-cell><text:p>k4</text:p><text:p>k5</text:p></table:table-cell>",
                    "<table:table-cell><text:p>x</text:p><text:p>y</text:p></table:table-cell>"}),
               Row({Cell("k6"), Cell("7 ")}),
           })}));
  const OdsSheet* sheet = ods.FindSheet("s");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Columns(*sheet), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Rows(*sheet), (std::vector<std::string>{"k1: 1| 2|", "k2: 4| |", "k3: a bc| |", "k5: y| |", "k6: 7 | |"}));
  // "7 ": the integer parse refuses it, the float parse reads 7; an empty cell is the default.
  const WString& seven = sheet->GetRow(4)[0];
  EXPECT_THROW(seven.ToIntOrDefault(0), GameError);
  EXPECT_EQ(seven.ToFloatOrDefault(0.0), 7.0);
  EXPECT_EQ(sheet->GetRow(4)[1].ToIntOrDefault(-1), -1);
}

TEST(OdsReader, SpaceTabAndLineBreakElementsAreTheirCharacters) {
  // A paragraph as a spreadsheet program writes it, and the cell text it stands for.
  struct Case {
    const char* paragraph;
    const char* text;
  };
  const Case cases[] = {
      {"<text:s/>12", " 12"},  // a leading space is always an element
      {"a <text:s/>b", "a  b"},
      {"a <text:s text:c=\"3\"/>b", "a    b"},
      {"<text:s text:c=\"2\"/>", "  "},
      {"<text:span>x<text:s/></text:span>y", "x y"},
      {"a <text:s text:c=\"0\"/>b", "a  b"},  // a count below one is one space
      {"a <text:s text:c=\"-7\"/>b", "a  b"},
      {"a<text:tab/>b", "a\tb"},
      {"one<text:line-break/>two", "one\ntwo"},
      {"<text:tab/><text:s/><text:line-break/>", "\t \n"},
  };
  // Column names and keys are paragraphs too.
  std::vector<std::string> rows = {Row({Cell("table_start"), Cell("<text:s/>text")})};
  std::vector<std::string> expected;
  for (size_t i = 0; i < std::size(cases); ++i) {
    rows.push_back(Row({Cell("k" + std::to_string(i)), Cell(cases[i].paragraph)}));
    expected.push_back("k" + std::to_string(i) + ": " + cases[i].text + "|");
  }
  rows.push_back(Row({Cell("<text:s/>key"), Cell("v")}));
  expected.push_back(" key: v|");
  const OdsReader ods = Parse(Content({Table("s", rows)}));
  ASSERT_NE(ods.FindSheet("s"), nullptr);
  EXPECT_EQ(Columns(*ods.FindSheet("s")), (std::vector<std::string>{" text"}));
  EXPECT_EQ(Rows(*ods.FindSheet("s")), expected);
}

TEST(OdsReader, SpaceCountsAreRefusedWhenNotANumberOrTooMany) {
  const auto spaces = [](const std::string& count) { return Cell("<text:s text:c=\"" + count + "\"/>"); };
  const std::string most = std::to_string(OdsReader::kMaxSpaces);
  // Up to the limit, in all the document's space elements, is read.
  const OdsReader ods = Parse(Content({Table("s", {Row({Cell("table_start"), Cell("a")}),
                                                   Row({Cell("k"), spaces(std::to_string(OdsReader::kMaxSpaces - 1))}),
                                                   Row({Cell("j"), spaces("1")})})}));
  ASSERT_NE(ods.FindSheet("s"), nullptr);
  ASSERT_EQ(ods.FindSheet("s")->RowCount(), 2);
  EXPECT_EQ(ods.FindSheet("s")->GetRow(0)[0].Length(), OdsReader::kMaxSpaces - 1);

  testing_support::LogCapture log;
  EXPECT_THROW(Parse(Content({Table("s", {Row({spaces(most)}), Row({spaces("1")})})})), GameError);
  EXPECT_TRUE(log.Contains("content.xml: space elements stand for more than " + most + " spaces; not read"));
  EXPECT_THROW(Parse(Content({Table("s", {Row({spaces("2147483647")})})})), GameError);
  EXPECT_THROW(Parse(Content({Table("s", {Row({spaces("two")})})})), GameError);
}

TEST(OdsReader, ACommentOnACellIsNotItsText) {
  // As an office suite writes a comment: an office:annotation with its own paragraphs, before the
  // cell's paragraph.
  const auto commented = [](const std::string& text) {
    return "<table:table-cell office:value-type=\"string\"><office:annotation><dc:creator>Ann</dc:creator>"
           "<text:p>a note</text:p><text:p>two lines</text:p></office:annotation><text:p>" +
           text + "</text:p></table:table-cell>";
  };
  const OdsReader ods = Parse(Content({Table(
      "s", {Row({Cell("table_start"), commented("a"), Cell("b")}), Row({commented("k"), Cell("1"), commented("2")})})}));
  const OdsSheet* sheet = ods.FindSheet("s");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Columns(*sheet), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Rows(*sheet), (std::vector<std::string>{"k: 1| 2|"}));
}

TEST(OdsReader, ARepeatCountBelowOneCountsAsOneCell) {
  // Otherwise the counter would go back to the key column and the next cell would become the key.
  const OdsReader bad = Parse(Content({Table(
      "t", {Row({Cell("table_start"), Cell("a"), Cell("b")}),
            Row({Cell("k"), "<table:table-cell table:number-columns-repeated=\"-1\"><text:p>x</text:p></table:table-cell>",
                 Cell("y")})})}));
  EXPECT_EQ(Rows(*bad.FindSheet("t")), (std::vector<std::string>{"k: x| y|"}));
}

TEST(OdsReader, Sheets) {
  // A sheet without a marker is kept empty; a nameless table is not kept; names are exact.
  const OdsReader ods = Parse(Content({Table("plain", {Row({Cell("a"), Cell("b")})}),
                                       "<table:table>" + Row({Cell("table_start"), Cell("c")}) + "</table:table>",
                                       Table("Second", {Row({Cell("table_start")})})}));
  ASSERT_EQ(ods.sheets.Count(), 2);
  ASSERT_NE(ods.FindSheet("plain"), nullptr);
  EXPECT_EQ(ods.FindSheet("plain")->RowCount(), 0);
  EXPECT_TRUE(ods.FindSheet("plain")->columnNames.IsEmpty());
  EXPECT_EQ(ods.FindSheet("second"), nullptr);
  EXPECT_NE(ods.FindSheet("Second"), nullptr);

  testing_support::LogCapture log;
  EXPECT_THROW(Parse(Content({Table("twice", {}), Table("twice", {})})), GameError);
  EXPECT_TRUE(log.Contains("two sheets named \"twice\""));
  EXPECT_THROW(Parse(Content({Table("t", {Row({Cell("table_start"), Cell("x", 1)}),
                                         Row({"<table:table-cell table:number-columns-repeated=\"two\"/>"})})})),
               GameError);
}

// A spreadsheet file: the tool writes it, the reader finds its sheets.
TEST(OdsReader, ReadsTheArchive) {
  const std::vector<odswriter::Sheet> sheets = {
      {"levels", {{"table_start", "time1", "time2"}, {"-3", "60", "90"}, {"-2", "", "120"}}},
      {"strings", {{"", "table_start", "english"}, {"", "hello", "Hello  world \xE2\x82\xAC & \"you\""}}},
  };
  testing_support::TempDir dir;
  const auto path = dir.path() / "settings.ods";
  ASSERT_TRUE(odswriter::WriteOds(sheets, path));
  const std::string bytes = testing_support::ReadFile(path);
  OdsReader ods;
  ods.OpenMemory(bytes.data(), bytes.size(), "settings.ods");
  ASSERT_EQ(ods.sheets.Count(), 2);
  EXPECT_EQ(Rows(*ods.FindSheet("levels")), (std::vector<std::string>{"-3: 60| 90|", "-2: | 120|"}));
  // Runs of spaces come back whole.
  EXPECT_EQ(Rows(*ods.FindSheet("strings")), (std::vector<std::string>{"hello: Hello  world \\u20AC & \"you\"|"}));

  // A member whose size is past the limit, or whose data is damaged, is not parsed.
  std::string tooLarge = bytes;  // the central directory's uncompressed size
  const size_t central = tooLarge.rfind("content.xml") - 46;
  for (int i = 0; i < 4; ++i) tooLarge[central + 24 + i] = static_cast<char>(i == 3 ? 0x7F : 0xFF);
  std::string damaged = bytes;  // a byte of the compressed data
  damaged[damaged.find("content.xml") + std::string("content.xml").size() + 20] ^= 0x5A;
  for (const auto& [copy, message] : {std::pair{tooLarge, "larger than"}, std::pair{damaged, "damaged"}}) {
    testing_support::LogCapture log;
    OdsReader broken;
    broken.OpenMemory(copy.data(), copy.size(), "broken.ods");
    EXPECT_TRUE(broken.sheets.IsEmpty());
    EXPECT_TRUE(log.Contains(message)) << message;
  }
  // Not an archive at all, or none.
  testing_support::LogCapture log;
  OdsReader none;
  none.OpenMemory("not a zip", 9, "text.ods");
  none.OpenMemory(nullptr, 0, "empty.ods");
  EXPECT_TRUE(none.sheets.IsEmpty());
  EXPECT_TRUE(log.Contains("text.ods: not a spreadsheet"));
}

TEST(OdsReader, MemberNamesLongerThanTheNameBufferAreCut) {
  testing_support::TempDir dir;
  const std::string content = Content({Table("s", {Row({Cell("table_start"), Cell("a")}), Row({Cell("k"), Cell("1")})})});
  const std::string path = (dir.path() / "long.ods").string();
  ASSERT_TRUE(testing_support::WriteZip(path, {{std::string(1100, 'x') + "content.xml", content}, {"content.xml", content}}));
  const std::string bytes = testing_support::ReadFile(path);
  OdsReader ods;
  ods.OpenMemory(bytes.data(), bytes.size(), "long.ods");
  ASSERT_NE(ods.FindSheet("s"), nullptr);
  EXPECT_EQ(Rows(*ods.FindSheet("s")), (std::vector<std::string>{"k: 1|"}));
}

}  // namespace
