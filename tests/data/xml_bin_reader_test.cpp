#include "data/xml_bin_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <iterator>

#include <string>
#include <vector>

#include "runtime/error.h"
#include "tests/data/xml_test_util.h"
#include "tests/support/test_support.h"

namespace {

using data_test::BinBuilder;
using data_test::Walk;
using Nodes = std::vector<std::string>;

// Remembers what OnName heard, in order.
class RecordingReader : public XmlBinReader {
 public:
  void OnName(const String& name, int32_t id) override { heard.push_back(name.Std() + "=" + std::to_string(id)); }
  std::vector<std::string> heard;
};

void Load(XmlBinReader& reader, const std::string& bytes) { reader.LoadMemory(bytes.data(), bytes.size()); }

TEST(XmlBinReader, BinaryValueKinds) {
  // <v a="hi" b=65535 c=-7 d=2.5 e=-1 f=true>
  const std::string doc = BinBuilder()
                              .I32(7)
                              .Name("v", 0).Name("a", 1).Name("b", 2).Name("c", 3).Name("d", 4).Name("e", 5).Name("f", 6)
                              .I32(2)
                              .Start(0, 6)
                              .U16(1).U8(0).Units(u"hi")
                              .U16(2).U8(1).U16(0xFFFF)
                              .U16(3).U8(2).I32(-7)
                              .U16(4).U8(3).I32(0x40200000)
                              .U16(5).U8(4).U16(0xFFFF)
                              .U16(6).U8(5).U8(7)
                              .End(0)
                              .bytes();
  XmlBinReader reader;
  Load(reader, doc);
  ASSERT_TRUE(reader.NextNode());
  ASSERT_EQ(reader.AttributeCount(), 6);
  EXPECT_EQ(reader.GetAttribute(0)->AsString(), u"hi");
  EXPECT_EQ(reader.GetAttribute(1)->AsInt(), 65535);
  EXPECT_EQ(reader.GetAttribute(2)->AsInt(), -7);
  EXPECT_EQ(reader.GetAttribute(2)->AsFloat(), -7.0f);
  EXPECT_EQ(reader.GetAttribute(3)->AsFloat(), 2.5f);
  EXPECT_EQ(reader.GetAttribute(4)->AsInt(), -1);
  EXPECT_TRUE(reader.GetAttribute(5)->AsBool());
  EXPECT_EQ(reader.GetAttribute(5)->GetName(), "f");

  // Getters refuse the kinds they do not take.
  EXPECT_THROW(reader.GetAttribute(0)->AsInt(), GameError);  // "hi" is no number
  EXPECT_THROW(reader.GetAttribute(1)->AsString(), GameError);
  EXPECT_THROW(reader.GetAttribute(1)->AsBool(), GameError);
  EXPECT_THROW(reader.GetAttribute(3)->AsInt(), GameError);
  EXPECT_THROW(reader.GetAttribute(5)->AsFloat(), GameError);
  EXPECT_THROW(reader.GetAttribute(5)->AsInt(), GameError);
  EXPECT_THROW(reader.GetAttribute(6), GameError);
  XmlBinValue orphan;
  orphan.nameId = 3;
  EXPECT_THROW(orphan.GetName(), GameError);
}

TEST(XmlBinReader, TextValuesThroughTheTypedGetters) {
  XmlBinValue v;
  const struct {
    const char16_t* text;
    bool boolOk;
    bool boolValue;
  } cases[] = {{u"TRUE", true, true}, {u"false", true, false}, {u"1", true, true}, {u"yes", false, false}};
  for (const auto& c : cases) {
    v.text = c.text;
    if (c.boolOk) {
      EXPECT_EQ(v.AsBool(), c.boolValue);
    } else {
      EXPECT_THROW(v.AsBool(), GameError);
    }
  }
  v.text = u"-12";
  EXPECT_EQ(v.AsInt(), -12);
  v.text = u"1,5";
  EXPECT_EQ(v.AsFloat(), 1.5f);
}

TEST(XmlBinReader, NameEntries) {
  // Units keep their low byte, and a unit whose low byte is 0 ends the name even with a high byte.
  // Ids come out of order, with a gap (filled with an empty name), and id 0 twice (the last wins).
  const std::string doc = BinBuilder()
                              .I32(4)
                              .U16(0x4162).U16(0x0063).U16(0).U16(3)  // "bc", id 3
                              .U16('o').U16(0x0200).U16(0)            // "o" ended by 0x0200, id 0
                              .Name("first", 0)
                              .Name("e", 1)
                              .I32(2).Start(3, 0).End(3, 2)           // the end flag 2 ends like 1
                              .bytes();
  RecordingReader reader;
  Load(reader, doc);
  EXPECT_EQ(reader.heard, (std::vector<std::string>{"bc=3", "o=0", "first=0", "e=1"}));
  ASSERT_EQ(reader.Names().Count(), 4);
  EXPECT_EQ(reader.Names().ElementAt(0), "first");
  EXPECT_EQ(reader.Names().ElementAt(2), "");
  EXPECT_EQ(Walk(reader), (Nodes{"<bc>", "</bc>"}));
  EXPECT_FALSE(reader.NextNode());  // and stays at the end
}

TEST(XmlBinReader, BrokenBinaryDocumentsAreRefused) {
  const std::string good = BinBuilder()
                               .I32(2).Name("a", 0).Name("b", 1)
                               .I32(2).Start(0, 2).U16(1).U8(0).Units(u"text").U16(1).U8(2).I32(5).End(0)
                               .bytes();
  {
    XmlBinReader reader;
    Load(reader, good);
    EXPECT_EQ(Walk(reader), (Nodes{"<a b=text b=5>", "</a>"}));
  }
  // Every cut of the document ends too early (the records stop before the end record at most).
  for (size_t n = 4; n + 3 < good.size(); ++n) {
    XmlBinReader reader;
    testing_support::LogCapture log;
    EXPECT_THROW(reader.LoadMemory(good.data(), n, "cut.bin"), GameError) << n;
    EXPECT_TRUE(log.Contains("cut.bin: broken binary document")) << n;
  }
  const std::string bad[] = {
      BinBuilder().I32(1000000).Name("a", 0).bytes(),                        // name count past the end
      BinBuilder().I32(1).Name("a", 0).I32(0x7FFFFFFF).Start(0, 0).bytes(),  // record count past the end
      BinBuilder().I32(1).Name("a", 0).I32(1).Start(1, 0).bytes(),           // element name id 1 of 1 name
      BinBuilder().I32(1).Name("a", 0).I32(1).Start(0, 1).U16(9).U8(0).Units(u"x").bytes(),  // attribute id
      BinBuilder().I32(1).Name("a", 0).I32(1).Start(0, 1).U16(0).U8(6).U8(0).bytes(),        // kind 6
      BinBuilder().I32(1).Name("a", 0).I32(1).Start(0, 1).U16(0).U8(0).U16('x').bytes(),     // open text
  };
  for (const std::string& doc : bad) {
    XmlBinReader reader;
    testing_support::LogCapture log;
    EXPECT_THROW(Load(reader, doc), GameError);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(reader.NextNode());  // a refused document yields nothing
  }
  // Counts of 0 or less mean none.
  XmlBinReader reader;
  Load(reader, BinBuilder().I32(-5).I32(-1).bytes());
  EXPECT_FALSE(reader.NextNode());
}

// A text's end is looked for a vector at a time, without asking for room when the data goes on
// far enough: texts of every length around that, last in the document or followed by a value,
// read whole, and every cut of them is refused.
TEST(XmlBinReader, TextsNearTheEndOfTheData) {
  for (size_t units = 0; units <= 20; ++units) {
    const std::u16string text(units, u'x');
    for (const bool valueAfter : {false, true}) {
      BinBuilder b;
      b.I32(2).Name("a", 0).Name("b", 1).I32(2).Start(0, valueAfter ? 2 : 1).U16(1).U8(0).Units(text);
      if (valueAfter) b.U16(1).U8(1).U16(7);
      const std::string doc = b.End(0).bytes();
      XmlBinReader reader;
      Load(reader, doc);
      const std::string line = "<a b=" + data_test::Narrow(text) + (valueAfter ? " b=7>" : ">");
      EXPECT_EQ(Walk(reader), (Nodes{line, "</a>"})) << units;
      for (size_t n = doc.size() - 24; n + 3 < doc.size(); ++n) {
        XmlBinReader cut;
        testing_support::LogCapture log;
        EXPECT_THROW(cut.LoadMemory(doc.data(), n, "cut.bin"), GameError) << units << " " << n;
      }
    }
  }
}

// A large document is read from its start and from its middle at once; what it yields and what it
// refuses must not show that.
TEST(XmlBinReader, LargeDocumentsReadAsSmallOnes) {
  // Names e, t, n, b; texts of 0 to 40 units, many of whose units look like record fields (low
  // bytes 0, small ids), so that a reading begun inside a text finds records there.
  const char16_t pieces[] = {u'a', 0x0100, 0x0001, 0x0300, 0x0102, u'z', 0x0200, 0x0003};
  struct Doc {
    std::string bytes;
    Nodes nodes;
    std::vector<size_t> attributeAt;  // by record: where its first attribute begins (0 for none)
  };
  // With `longFrom`, the elements from there on hold texts of 1,000 units more, so that the middle
  // of the bytes lies far past the middle of the records.
  const auto make = [&](int32_t elements, int32_t longFrom = INT32_MAX) {
    Doc doc;
    BinBuilder b;
    b.I32(4).Name("e", 0).Name("t", 1).Name("n", 2).Name("b", 3).I32(2 * elements + 2).Start(0, 0);
    doc.nodes.push_back("<e>");
    doc.attributeAt.push_back(0);
    for (int32_t k = 0; k < elements; ++k) {
      const int32_t count = k % 4;
      b.Start(0, static_cast<uint32_t>(count));
      doc.attributeAt.push_back(count > 0 ? b.bytes().size() : 0);
      std::string line = "<e";
      for (int32_t a = 0; a < count; ++a) {
        switch ((k + a) % 3) {
          case 0: {
            std::u16string text;
            const int32_t units = (k * 7 + a) % 41 + (k >= longFrom ? 1000 : 0);
            for (int32_t u = 0; u < units; ++u) text.push_back(pieces[(k + u) % std::size(pieces)]);
            b.U16(1).U8(0).Units(text);
            line += " t=" + data_test::Narrow(text);
            break;
          }
          case 1:
            b.U16(2).U8(2).I32(k - 5000);
            line += " n=" + std::to_string(k - 5000);
            break;
          default:
            b.U16(3).U8(5).U8(k & 1);
            line += k & 1 ? " b=true" : " b=false";
        }
      }
      doc.nodes.push_back(line + ">");
      b.End(0);
      doc.nodes.push_back("</e>");
      doc.attributeAt.push_back(0);
    }
    b.End(0);
    doc.nodes.push_back("</e>");
    doc.attributeAt.push_back(0);
    doc.bytes = b.bytes();
    return doc;
  };
  const Doc doc = make(6000);
  for (const Doc& whole : {doc, make(6000, 5800)}) {
    XmlBinReader reader;
    Load(reader, whole.bytes);
    EXPECT_EQ(Walk(reader), whole.nodes);
  }
  // A record count short of the records: those after it are not read.
  {
    std::string shorter = doc.bytes;
    const size_t countAt = 3 + 4 + 4 * 6;  // "BIN", the name count and four entries of 6 bytes
    shorter[countAt] = static_cast<char>(shorter[countAt] - 3);
    XmlBinReader reader;
    Load(reader, shorter);
    EXPECT_EQ(Walk(reader), Nodes(doc.nodes.begin(), doc.nodes.end() - 3));
  }
  // Faults early, at the middle and late are refused as they are in a small document: the place
  // given is the fault's (counted from the name count).
  const size_t records = doc.nodes.size();
  for (const size_t record : {size_t{9}, records / 2 - 1, records / 2, records / 2 + 1, records - 5}) {
    size_t at = doc.attributeAt[record];
    for (size_t r = record; at == 0; ++r) at = doc.attributeAt[r];
    const struct {
      size_t offset;
      char byte;
      const char* message;
    } faults[] = {{2, 6, "value kind 6 is unknown (at byte %zu)"},
                  {0, 9, "attribute name id 9 is not in the name table (at byte %zu)"}};
    for (const auto& fault : faults) {
      std::string broken = doc.bytes;
      broken[at + fault.offset] = fault.byte;
      char expected[96];
      std::snprintf(expected, sizeof expected, fault.message, at + fault.offset - 3);
      XmlBinReader reader;
      testing_support::LogCapture log;
      EXPECT_THROW(reader.LoadMemory(broken.data(), broken.size(), "big.bin"), GameError) << record;
      EXPECT_TRUE(log.Contains(expected)) << record << ": " << expected;
      EXPECT_EQ(log.Lines().size(), 1u);
      EXPECT_FALSE(reader.NextNode()) << record;  // not even the records read before the fault
    }
    XmlBinReader reader;
    testing_support::LogCapture log;
    EXPECT_THROW(reader.LoadMemory(doc.bytes.data(), at + 1, "big.bin"), GameError) << record;
    EXPECT_TRUE(log.Contains(record == 9 ? "record count" : "it ends too early")) << record;
  }
}

TEST(XmlBinReader, ThreeBytesOfBinAreText) {
  XmlBinReader reader;
  Load(reader, "BIN");
  EXPECT_FALSE(reader.IsBinary());
  EXPECT_FALSE(reader.NextNode());  // the text "BIN" runs into the end of the file
  EXPECT_EQ(reader.Parser()->ErrorMessage(), "Unexpected End of File");
}

TEST(XmlBinReader, TextDocumentsInternLowerCasedNames) {
  RecordingReader reader;
  Load(reader, R"(<A B="1"/>)");
  ASSERT_TRUE(reader.NextNode());
  EXPECT_EQ(reader.NodeKind(), XmlNodeKind::ElementStart);
  EXPECT_EQ(reader.GetElementName(), "a");
  EXPECT_EQ(reader.heard, (std::vector<std::string>{"a=0"}));
  ASSERT_EQ(reader.AttributeCount(), 1);
  const XmlBinValue* b = reader.GetAttribute(0);
  EXPECT_EQ(reader.heard, (std::vector<std::string>{"a=0", "b=1"}));
  EXPECT_EQ(b->kind, XmlValueKind::Text);
  EXPECT_EQ(b->nameId, 1);
  EXPECT_EQ(b->AsInt(), 1);
  ASSERT_TRUE(reader.NextNode());
  EXPECT_EQ(reader.NodeKind(), XmlNodeKind::ElementEnd);
  EXPECT_EQ(reader.ElementId(), 0);
  EXPECT_FALSE(reader.NextNode());
}

// Element names are lower-cased unit by unit through the character table, attribute names byte by
// byte in ASCII only; either way a name gets its id once.
TEST(XmlBinReader, TextNamesAreLowerCasedAsTheirKindIs) {
  RecordingReader reader;
  Load(reader, "<\xC9 \xC9=\"1\" Ab=\"2\"><b aB=\"3\"/><B/></\xC9>");
  Nodes ids;
  while (reader.NextNode()) {
    std::string line = (reader.IsElementEnd() ? "/" : "") + std::to_string(reader.ElementId());
    for (int32_t i = 0; i < reader.AttributeCount(); ++i) line += " " + std::to_string(reader.GetAttribute(i)->nameId);
    ids.push_back(line);
  }
  EXPECT_EQ(ids, (Nodes{"0 1 2", "3 2", "/3", "3", "/3", "/0"}));
  EXPECT_EQ(reader.heard, (std::vector<std::string>{"\xE9=0", "\xC9=1", "ab=2", "b=3"}));

  // Thousands of names, each heard once, in the order they are met.
  std::string wide = "<e";
  for (int i = 0; i < 5000; ++i) wide += " N" + std::to_string(i) + "=\"\"";
  wide += "/>";
  RecordingReader many;
  Load(many, wide);
  ASSERT_TRUE(many.NextNode());
  ASSERT_EQ(many.AttributeCount(), 5000);
  for (int32_t i = 0; i < 5000; ++i) ASSERT_EQ(many.GetAttribute(i)->nameId, i + 1);
  for (int32_t i = 4999; i >= 0; i -= 7) ASSERT_EQ(many.GetAttribute(i)->GetName(), "n" + std::to_string(i));
  EXPECT_EQ(many.heard.size(), 5001u);
  EXPECT_EQ(many.Names().Count(), 5001);
}

// Names spelt as at the same place before, spelt anew in another case, or other names there: each
// keeps the one id of its lower-cased form, also when the next document starts the table again.
TEST(XmlBinReader, NamesAtThePlaceOfEarlierOnes) {
  RecordingReader reader;
  const auto ids = [&reader] {
    Nodes lines;
    while (reader.NextNode()) {
      std::string line = (reader.IsElementEnd() ? "/" : "") + std::to_string(reader.ElementId());
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) line += " " + std::to_string(reader.GetAttribute(i)->nameId);
      lines.push_back(line);
    }
    return lines;
  };
  Load(reader, R"(<r><s x="1" Y="2"/><S X="3" y="4"/><s y="5" x="6"/><s z="7"/><s x="8" Y="9"/></r>)");
  EXPECT_EQ(ids(), (Nodes{"0", "1 2 3", "/1", "1 2 3", "/1", "1 3 2", "/1", "1 4", "/1", "1 2 3", "/1", "/0"}));
  EXPECT_EQ(reader.heard, (std::vector<std::string>{"r=0", "s=1", "x=2", "y=3", "z=4"}));
  Load(reader, R"(<s z="1" x="2"/>)");
  EXPECT_EQ(ids(), (Nodes{"0 1 2", "/0"}));
  EXPECT_EQ(reader.Names().Count(), 3);
  EXPECT_EQ(reader.GetElementName(), "");
}

// A binary value is read from its place when it is asked for, in any order.
TEST(XmlBinReader, BinaryAttributesInAnyOrder) {
  const std::string doc = BinBuilder()
                              .I32(4).Name("a", 0).Name("t", 1).Name("n", 2).Name("u", 3)
                              .I32(4)
                              .Start(0, 3).U16(1).U8(0).Units(u"first text, longer than sixteen units")
                              .U16(2).U8(2).I32(-9).U16(3).U8(0).Units(u"")
                              .Start(0, 1).U16(1).U8(0).Units(u"x")
                              .End(0).End(0)
                              .bytes();
  XmlBinReader reader;
  Load(reader, doc);
  ASSERT_TRUE(reader.NextNode());
  EXPECT_EQ(reader.GetAttribute(2)->AsString(), u"");
  EXPECT_EQ(reader.GetAttribute(0)->AsString(), u"first text, longer than sixteen units");
  EXPECT_EQ(reader.GetAttribute(1)->AsInt(), -9);
  EXPECT_EQ(reader.GetAttribute(1)->text, u"");  // only the kind's field means anything
  ASSERT_TRUE(reader.NextNode());
  EXPECT_EQ(reader.GetAttribute(0)->AsString(), u"x");
  EXPECT_THROW(reader.GetAttribute(1), GameError);
}

TEST(XmlBinReader, TheDeclarationChoosesTheEncoding) {
  XmlBinReader reader;
  Load(reader, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"\xC3\xA9\">\xE2\x82\xAC</a>");
  EXPECT_EQ(Walk(reader), (Nodes{"'xml'", "<a x=\\u00E9>", "'\\u20AC'", "</a>"}));
}

// The scoped walk, on the same tree as text and as binary.
TEST(XmlBinReader, ScopedWalk) {
  const std::string text = "<a><b/></a><c/>";
  const std::string binary =
      BinBuilder().I32(3).Name("a", 0).Name("b", 1).Name("c", 2).I32(6).Start(0, 0).Start(1, 0).End(1).End(0)
          .Start(2, 0).End(2).bytes();
  for (const std::string& doc : {text, binary}) {
    XmlBinReader reader;
    Load(reader, doc);
    ASSERT_TRUE(reader.NextNode());
    EXPECT_EQ(reader.GetElementName(), "a");
    reader.PushScope();
    EXPECT_EQ(Walk(reader), (Nodes{"<b>", "</b>", "</a>"}));
    EXPECT_FALSE(reader.NextNode());  // still the end of the scope
    reader.PopScope();
    EXPECT_EQ(Walk(reader), (Nodes{"<c>", "</c>"}));
  }
  // XmlScope drains what a reader leaves of the element.
  XmlBinReader reader;
  Load(reader, "<a><b><x/><y/></b><c/></a>");
  ASSERT_TRUE(reader.NextNode());
  {
    XmlScope scope(reader);
    ASSERT_TRUE(reader.NextNode());
    EXPECT_EQ(reader.GetElementName(), "b");
  }
  EXPECT_FALSE(reader.NextNode());  // the whole document was inside a
}

}  // namespace
