#include "data/xml_bin_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/settings.h"
#include "runtime/error.h"
#include "tests/engine/app/engine_env.h"
#include "tests/data/xml_test_util.h"
#include "tests/support/test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using data_test::BinBuilder;
using data_test::Walk;
using Nodes = std::vector<std::string>;

std::string Bytes(const XmlBinWriter& writer) {
  const std::vector<uint8_t> b = writer.ToBytes();
  return std::string(b.begin(), b.end());
}

std::vector<std::string> ReadBack(const XmlBinWriter& writer) {
  const std::vector<uint8_t> b = writer.ToBytes();
  XmlBinReader reader;
  reader.LoadMemory(b.data(), b.size());
  return Walk(reader);
}

TEST(XmlBinWriter, WritesTheBinaryForm) {
  XmlBinWriter writer("players.xml");
  writer.BeginElement("Player");
  writer.WriteStringAttribute("Name", u"Ann");
  writer.WriteIntAttribute("Level", -3);
  writer.BeginElement("b");
  writer.EndElement();
  writer.EndElement();
  // Names lower-cased and listed sorted, ids in order of first use; four records.
  const std::string expected = BinBuilder()
                                   .I32(4).Name("b", 3).Name("level", 2).Name("name", 1).Name("player", 0)
                                   .I32(4)
                                   .Start(0, 2).U16(1).U8(0).Units(u"Ann").U16(2).U8(2).I32(-3)
                                   .Start(3, 0).End(3).End(0)
                                   .bytes();
  EXPECT_EQ(Bytes(writer), expected);
  EXPECT_EQ(ReadBack(writer), (Nodes{"<player name=Ann level=-3>", "<b>", "</b>", "</player>"}));
}

TEST(XmlBinWriter, NamesSortedIdsByFirstUse) {
  XmlBinWriter writer("x");
  writer.BeginElement("b");
  writer.BeginElement("a");
  writer.EndElement();
  writer.EndElement();
  const std::string names = BinBuilder().I32(2).Name("a", 1).Name("b", 0).bytes();
  EXPECT_EQ(Bytes(writer).substr(0, names.size()), names);
}

TEST(XmlBinWriter, ValueKindsRoundTrip) {
  XmlBinWriter writer("x");
  writer.BeginElement("v");
  writer.WriteBoolAttribute("t", true);
  writer.WriteBoolAttribute("f", false);
  writer.WriteFloatAttribute("x", 0.25f);
  writer.WriteStringAttribute("s", u"\u00E9\u4E2D");
  writer.EndElement();
  const std::vector<uint8_t> b = writer.ToBytes();
  XmlBinReader reader;
  reader.LoadMemory(b.data(), b.size());
  ASSERT_TRUE(reader.NextNode());
  EXPECT_EQ(reader.GetAttribute(0)->kind, XmlValueKind::Bool);
  EXPECT_EQ(reader.GetAttribute(0)->intValue, 1);  // true is the byte 1
  EXPECT_FALSE(reader.GetAttribute(1)->AsBool());
  EXPECT_EQ(reader.GetAttribute(2)->AsFloat(), 0.25f);
  EXPECT_EQ(reader.GetAttribute(3)->AsString(), u"\u00E9\u4E2D");
}

TEST(XmlBinWriter, RefusesMisplacedCalls) {
  XmlBinWriter writer("x");
  EXPECT_THROW(writer.WriteIntAttribute("early", 1), GameError);  // before any element
  EXPECT_THROW(writer.EndElement(), GameError);                   // nothing open
  writer.BeginElement("a");
  writer.BeginElement("child");
  writer.EndElement();
  // An attribute after a child's end would be lost: refused.
  EXPECT_THROW(writer.WriteIntAttribute("late", 1), GameError);
  writer.BeginElement("wide");
  for (int i = 0; i < 255; ++i) writer.WriteIntAttribute(String("n") + String::FromInt(i).View(), i);
  EXPECT_THROW(writer.WriteIntAttribute("one_more", 0), GameError);  // the count is one byte
  // The binary form ends names at a zero byte and texts at U+0000: refused when written.
  EXPECT_THROW(writer.BeginElement(String(std::string_view("a\0b", 3))), GameError);
  writer.BeginElement("b");
  EXPECT_THROW(writer.WriteStringAttribute("t", WString(std::u16string_view(u"x\0y", 3))), GameError);
  EXPECT_THROW(writer.WriteIntAttribute(String(std::string_view("n\0", 2)), 1), GameError);
}

TEST(XmlBinWriter, SavingReplacesTheFileWholeOrNotAtAll) {
  testing_support::TempDir dir;
  const std::filesystem::path path = dir.Write("players.xml", "old");
  XmlBinWriter writer("players.xml");
  writer.BeginElement("players");
  writer.EndElement();
  writer.SaveToPath(path.string());
  EXPECT_EQ(testing_support::ReadFile(path), Bytes(writer));

  // A save that cannot complete (the name is taken by a folder) is reported, replaces nothing and
  // leaves no temporary file behind.
  dir.Write("taken/players.xml/keep", "old");
  testing_support::LogCapture log;
  EXPECT_THROW(writer.SaveToPath((dir.path() / "taken/players.xml").string()), GameError);
  EXPECT_TRUE(log.Contains("the previous file stays"));
  EXPECT_EQ(testing_support::ReadFile(dir.path() / "taken/players.xml/keep"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "taken"), {}), 1);
}

TEST(XmlBinWriter, SaveWritesIntoTheUserFolder) {
  testing_support::EngineEnv env;
  env.WriteProgramFile("game.ini", "[main]\nname=Saves Test\n");
  appSetupUserFolder();
  XmlBinWriter writer("players.xml");
  writer.BeginElement("players");
  writer.EndElement();
  writer.Save();
  EXPECT_EQ(testing_support::ReadFile(appGetUserFolder() + "/players.xml"), Bytes(writer));
}

// Text XML -> binary with the tool -> the reader gives the same tree as from the text.
TEST(XmlBinWriter, TextToBinaryRoundTrip) {
  const std::string text =
      "<?xml version=\"1.0\"?>\n"
      "<Levels count=\"2\">\n"
      "  <!-- two levels -->\n"
      "  <Level Name=\"first\" time=\"1.5\" hidden=\"true\"><Goal kind=\"wood\" amount=\"10\"/></Level>\n"
      "  <Level Name=\"second &amp; last\"/>\n"
      "</Levels>\n";
  XmlBinReader fromText;
  fromText.LoadMemory(text.data(), text.size());
  Nodes expected;
  for (const std::string& node : Walk(fromText)) {
    if (node[0] != '\'') expected.push_back(node);  // the declaration has no binary form
  }
  XmlBinWriter writer("levels.bin");
  xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "levels.xml", writer);
  EXPECT_EQ(ReadBack(writer), expected);
  EXPECT_EQ(expected.front(), "<levels count=2>");
}

// A zero in a text document would end a value or a name early in the binary form: the conversion
// stops with an error that names it (the text parser already refuses one in a name).
TEST(XmlBinWriter, AZeroFromATextDocumentIsRefused) {
  using std::string_literals::operator""s;
  const std::pair<std::string, std::string> cases[] = {
      {"<a b=\"x\0y\"/>"s, "the text of attribute \"b\" holds U+0000"},
      {"<a\0b/>"s, "zero.xml:1: Illegal Character"},
      {"<a b\0=\"x\"/>"s, "zero.xml:1: Illegal Character"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    XmlBinWriter writer("zero.bin");
    try {
      xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "zero.xml", writer);
      ADD_FAILURE() << "converted";
    } catch (const GameError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
