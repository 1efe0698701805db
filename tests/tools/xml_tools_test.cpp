#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "runtime/error.h"
#include "tests/support/test_support.h"
#include "tools/bin2xml/bin2xml.h"
#include "tools/sampledata/sampledata.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(XmlTools, TextToBinaryAndBack) {
  TempDir dir;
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
  EXPECT_THROW(bin2xml::Convert("BIN\x01", 4, "cut.bin"), GameError);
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
