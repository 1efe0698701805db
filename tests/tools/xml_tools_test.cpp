/*
 * Checks the two converters between XML text and the binary form, mostly by going one way and
 * back. Documents are made by xml2bin, by XmlBinWriter or byte by byte in a lambda, and bin2xml
 * prints them. The escaping tests then turn the print into binary again and compare bytes with
 * bytes, which shows a lost or changed character wherever it is. Input that cannot be converted
 * has to fail with a stated reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "runtime/text.h"
#include "tests/support/test_support.h"
#include "tools/bin2xml/bin2xml.h"
#include "tools/sampledata/sampledata.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(XmlTools, TextToBinaryAndBack) {
  TempDir dir;
  // Names are folded to lower case on the way, values are not: Level becomes level, while "Tree"
  // keeps its capital. The UTF-8 bytes C3 A9 and the escaped ampersand come back unchanged.
  const auto source = dir.Write("level.bin.xml",
                                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<Level Name=\"caf\xC3\xA9 &amp; bar\" time=\"90\">\n"
                                "  <Object Kind=\"Tree\" x=\"10\"/>\n"
                                "</Level>\n");
  ASSERT_TRUE(xml2bin::ConvertFile(source, dir.path() / "level.bin"));
  const std::string bin = ReadFile(dir.path() / "level.bin");
  ASSERT_EQ(bin.substr(0, 3), "BIN");
  EXPECT_EQ(bin2xml::Convert(bin.data(), bin.size(), "level.bin"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<level name=\"caf\xC3\xA9 &amp; bar\" time=\"90\">\n"
            "  <object kind=\"Tree\" x=\"10\"/>\n"
            "</level>\n");
}

TEST(XmlTools, Bin2xmlShowsTypedValues) {
  XmlBinWriter writer("x");
  writer.BeginElement("v");
  writer.WriteIntAttribute("i", -5);
  // 0.1f is printed as the short 0.1, not as 0.100000001, and still has to read back as the same
  // float below.
  writer.WriteFloatAttribute("f", 0.1f);
  writer.WriteBoolAttribute("b", true);
  writer.WriteStringAttribute("s", u"a\"b<c");
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  const std::string text = bin2xml::Convert(bin.data(), bin.size(), "v.bin");
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<v i=\"-5\" f=\"0.1\" b=\"true\" s=\"a&quot;b&lt;c\"/>\n");
  // The text reads back with the same values.
  XmlBinReader reader;
  reader.LoadMemory(text.data(), text.size());
  // Steps over what comes before the first element, such as the XML declaration; the end of the
  // document stops the loop too.
  while (reader.NextNode() && !reader.IsElementStart()) {
  }
  ASSERT_EQ(reader.AttributeCount(), 4);
  EXPECT_EQ(reader.GetAttribute(1)->AsFloat(), 0.1f);
  EXPECT_EQ(reader.GetAttribute(3)->AsString(), u"a\"b<c");
}

TEST(XmlTools, BadInputFailsWithTheLine) {
  TempDir dir;
  testing_support::LogCapture log;
  EXPECT_FALSE(xml2bin::ConvertFile(dir.Write("bad.xml", "<a>\n<b>\n</a>"), dir.path() / "bad.bin"));
  EXPECT_TRUE(log.Contains("bad.xml:3: End 'a' Doesn't Match Start 'b'"));
  EXPECT_FALSE(xml2bin::ConvertFile(dir.Write("open.xml", "<a><b/>"), dir.path() / "open.bin"));
  EXPECT_TRUE(log.Contains("open.xml: 1 element(s) not closed"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bad.bin"));
  // Four bytes: the signature and one byte of the four-byte name count, so the document breaks off
  // inside a number.
  EXPECT_THROW(bin2xml::Convert("BIN\x01", 4, "cut.bin"), GameError);
}

// Reads printed text back into binary in memory, so that a round trip is one comparison of bytes.
// The writer is named "t" here and "x" in the tests, and equal bytes are still expected: the name
// given to a writer is no part of the document.
std::vector<uint8_t> ToBinary(const std::string& text) {
  XmlBinWriter writer("t");
  xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "t.xml", writer);
  return writer.ToBytes();
}

TEST(XmlTools, NamesThatNeedEscapingRoundTrip) {
  XmlBinWriter writer("x");
  // A name holds one byte per character: E9 is U+00E9 and is printed as the UTF-8 pair C3 A9.
  writer.BeginElement("a&b<c>\"d\xE9");
  writer.WriteStringAttribute("x\"y&z", u"1 < 2 & \"q\" \u00E9\U0001F600");
  // XML reading normally turns a tab or line break in an attribute into a blank, so the printed
  // text has to protect these for the bytes to match.
  writer.WriteStringAttribute("\xFFn'>", u"\t\r\n");
  writer.BeginElement("child");
  writer.WriteStringAttribute("path", u"a/");  // a value ending in '/' on an empty element
  writer.EndElement();
  writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  const std::string text = bin2xml::Convert(bin.data(), bin.size(), "x.bin");
  EXPECT_NE(text.find("<a&amp;b&lt;c&gt;&quot;d\xC3\xA9 x&quot;y&amp;z=\"1 &lt; 2 &amp; &quot;q&quot; \xC3\xA9\xF0\x9F\x98\x80\""),
            std::string::npos)
      << text;
  EXPECT_TRUE(strIsValidUtf8(text)) << "a name byte above 0x7F is a character, not a raw byte";
  EXPECT_EQ(ToBinary(text), bin) << text;
}

// Values holding U+FEFF (which the reader skips only as a document's first character) and other
// rare units that XML text can hold: printed, they read back as they were.
TEST(XmlTools, UnusualUnitsInValuesRoundTrip) {
  const std::u16string values[] = {u"\uFEFF", u"\uFEFFx", u"x\uFEFF\uFEFF", u"\uFFFD\uFEFF\u0085\u00A0\u2028", u"\uF8FF\uFFFC",
                                   u"\r\n\r", u" \t "};
  for (const std::u16string& value : values) {
    XmlBinWriter writer("x");
    writer.BeginElement("e");
    writer.WriteStringAttribute("a", WString(value));
    // The value stands once on an element with content and once on an empty one, since the two
    // tags end differently in the text.
    writer.BeginElement("f");
    writer.WriteStringAttribute("b", WString(value));
    writer.EndElement();
    writer.EndElement();
    const std::vector<uint8_t> bin = writer.ToBytes();
    const std::string text = bin2xml::Convert(bin.data(), bin.size(), "x.bin");
    EXPECT_EQ(ToBinary(text), bin) << text;
  }
}

// Documents that the text form cannot carry are refused with the reason, never printed wrongly.
TEST(XmlTools, Bin2xmlRefusesWhatTheTextFormCannotCarry) {
  // A binary document of names (id i for names[i]) and records (an element start: its name id and
  // attributes of name id and text; an end: -1 - its name id).
  struct Record {
    int name;
    std::vector<std::pair<int, std::u16string>> attributes;
  };
  // `gap` is the index of a name to leave out of the table; the others keep their ids, so names
  // {"", "a"} with gap 0 give a count of 1 and the single id 1.
  const auto bin = [](const std::vector<std::string>& names, const std::vector<Record>& records, int gap = -1) {
    std::vector<uint8_t> b = {'B', 'I', 'N'};
    // Numbers are stored low byte first; u32 is two u16, the low half first.
    const auto u16 = [&](uint32_t v) { b.insert(b.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); };
    const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    u32(static_cast<uint32_t>(names.size() - (gap >= 0)));
    for (size_t i = 0; i < names.size(); ++i) {
      if (static_cast<int>(i) == gap) continue;
      // The cast to an unsigned byte keeps A0 from being sign-extended to FFA0 where char is
      // signed.
      for (const char c : names[i]) u16(static_cast<uint8_t>(c));
      u16(0), u16(static_cast<uint32_t>(i));
    }
    u32(static_cast<uint32_t>(records.size()));
    for (const Record& r : records) {
      // -1 - id lets name 0 have an end too: -1 stands for the end of name 0, -2 for that of name
      // 1. The byte after the id is 1 for an end, and the record stops there, without an attribute
      // count.
      u16(static_cast<uint32_t>(r.name < 0 ? -1 - r.name : r.name));
      b.push_back(r.name < 0);
      if (r.name < 0) continue;
      b.push_back(static_cast<uint8_t>(r.attributes.size()));
      for (const auto& [name, text] : r.attributes) {
        u16(static_cast<uint32_t>(name));
        b.push_back(0);
        for (const char16_t u : text) u16(u);
        u16(0);
      }
    }
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> document;
    const char* reason;
  };
  const Case cases[] = {
      {"a gap in the name table", bin({"", "a"}, {{0, {}}, {-1, {}}}, 0), "has no name"},
      {"a blank in a name", bin({"a b"}, {{0, {}}, {-1, {}}}), "blank or control character U+0020"},
      {"a no-break space in a name", bin({"a\xA0"}, {{0, {}}, {-1, {}}}), "U+00A0"},
      {"'/' in an element name", bin({"a/b"}, {{0, {}}, {-1, {}}}), "holds '/'"},
      {"'=' in an attribute name", bin({"e", "a=b"}, {{0, {{1, u"1"}}}, {-1, {}}}), "holds '='"},
      {"a name starting with '?'", bin({"?x"}, {{0, {}}, {-1, {}}}), "starts with '?'"},
      {"an attribute named '/'", bin({"e", "/"}, {{0, {{1, u"1"}}}, {-1, {}}}), "is \"/\""},
      {"names that fold together", bin({"e", "A", "a"}, {{0, {{1, u"1"}, {2, u"2"}}}, {-1, {}}}), "letter case"},
      {"one name twice", bin({"e", "a"}, {{0, {{1, u"1"}, {1, u"2"}}}, {-1, {}}}), "two attributes are named \"a\""},
      {"a control character", bin({"e", "a"}, {{0, {{1, u"x\x01"}}}, {-1, {}}}), "U+0001"},
      {"a lone surrogate", bin({"e", "a"}, {{0, {{1, u"x\xD800y"}}}, {-1, {}}}), "U+D800"},
      {"U+FFFF", bin({"e", "a"}, {{0, {{1, u"\xFFFF"}}}, {-1, {}}}), "U+FFFF"},
      {"a last value ending in '/' before content", bin({"e", "a"}, {{0, {{1, u"x/"}}}, {0, {}}, {-1, {}}, {-1, {}}}),
       "ends in '/'"},
      {"an end without a start", bin({"e"}, {{0, {}}, {-1, {}}, {-1, {}}}), "without an open element"},
      {"an element left open", bin({"e"}, {{0, {}}}), "1 element(s) not closed"},
      {"no element", bin({"e"}, {}), "no root element"},
      {"an empty file", {}, "no root element"},
  };
  for (const Case& c : cases) {
    try {
      const std::string text = bin2xml::Convert(c.document.data(), c.document.size(), "d.bin");
      // Reached only when the document was printed after all.
      ADD_FAILURE() << c.what << ": printed\n" << text;
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(XmlTools, ADeepDocumentPrintsInLinearSpace) {
  constexpr int kDepth = 100000;
  XmlBinWriter writer("deep");
  for (int i = 0; i < kDepth; ++i) writer.BeginElement("n");
  for (int i = 0; i < kDepth; ++i) writer.EndElement();
  const std::vector<uint8_t> bin = writer.ToBytes();
  const std::string text = bin2xml::Convert(bin.data(), bin.size(), "deep.bin");
  // With two blanks a level and no limit, start and end lines would need about 2 * 10^10 blanks;
  // the bound here is 16,000,000 bytes.
  EXPECT_LT(text.size(), static_cast<size_t>(kDepth) * 160) << "the indentation stops growing";
}

TEST(XmlTools, SampleDataConvertsBinXml) {
  TempDir dir;
  dir.Write("sample/tree/data/settings/metadata.bin.xml", "<Metadata><Field Name=\"a\" Value=\"1\"/></Metadata>");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  const std::string bin = ReadFile(dir.path() / "out/data/settings/metadata.bin");
  EXPECT_EQ(bin.substr(0, 3), "BIN");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/data/settings/metadata.bin.xml"));
}

}  // namespace
