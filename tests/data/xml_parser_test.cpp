#include "data/xml_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/data/xml_test_util.h"

namespace {

using data_test::Narrow;

// Each node as one line: "<a x=1 y=2>", "</a>", "'text'", "?xml| version=..", "!text"; an error
// as "error: message"; the document's end as nothing more.
std::vector<std::string> Parse(XMLParser& parser, int maxNodes = 50) {
  std::vector<std::string> out;
  XmlNode node;
  for (int i = 0; i < maxNodes; ++i) {
    if (!parser.NextNode(node)) {
      if (!parser.HasError()) break;
      out.push_back("error: " + parser.ErrorMessage().Std());
      continue;
    }
    switch (node.kind) {
      case XmlNodeKind::ElementStart: {
        std::string s = "<" + Narrow(node.name.View());
        for (const XmlAttribute& a : node.attributes) s += " " + a.name.Std() + "=" + Narrow(a.value.View());
        out.push_back(s + ">");
        break;
      }
      case XmlNodeKind::ElementEnd: out.push_back("</" + Narrow(node.name.View()) + ">"); break;
      case XmlNodeKind::Text: out.push_back("'" + Narrow(node.name.View()) + "'"); break;
      case XmlNodeKind::Declaration: out.push_back("?" + Narrow(node.name.View()) + "|" + Narrow(node.text.View())); break;
      case XmlNodeKind::Comment: out.push_back("!" + Narrow(node.text.View())); break;
      case XmlNodeKind::None: out.push_back("none"); break;
    }
  }
  return out;
}

std::vector<std::string> Parse(std::string_view bytes) {
  XMLParser parser;
  parser.OpenMemory(bytes.data(), bytes.size());
  return Parse(parser);
}

using Nodes = std::vector<std::string>;

struct Case {
  const char* input;
  Nodes nodes;
};

TEST(XmlParser, ElementsAttributesAndText) {
  const Case cases[] = {
      {R"(<a x="1"/>)", {"<a x=1>", "</a>"}},
      {R"(<a x="1" />)", {"<a x=1>", "</a>"}},
      {"<a/>", {"<a>", "</a>"}},
      // A last value ending in '/' closes the element and loses the '/'.
      {R"(<a x="b/">)", {"<a x=b>", "</a>"}},
      // Single quotes are ordinary characters.
      {"<a x='1'></a>", {"<a x='1'>", "</a>"}},
      {R"(<a x = "1"  y="two words" z></a>)", {"<a x=1 y=two words z=>", "</a>"}},
      {R"(<a x="1"y="2"></a>)", {"<a x=1y=2>", "</a>"}},
      // A name given twice: both entries show the last value.
      {R"(<a x="1" y="2" x="3"></a>)", {"<a x=3 y=2 x=3>", "</a>"}},
      {"<a>  one   two  </a>", {"<a>", "'one two '", "</a>"}},
      {"<a>say \"a<b\"</a>", {"<a>", "'say \"a<b\"'", "</a>"}},
      {"<a><b><c/></b></a>", {"<a>", "<b>", "<c>", "</c>", "</b>", "</a>"}},
      {"<table:table table:name=\"Sheet 1\"/>", {"<table:table table:name=Sheet 1>", "</table:table>"}},
      // Blanks after the last element end the document cleanly.
      {"<a/> \r\n\t ", {"<a>", "</a>"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.input), c.nodes) << c.input;
}

TEST(XmlParser, DeclarationsCommentsAndEntities) {
  const Case cases[] = {
      {R"(<?xml version="1.0" encoding="UTF-8"?><a/>)",
       {R"(?xml| version="1.0" encoding="UTF-8")", "<a>", "</a>"}},
      {"<?pi?><a/>", {"?pi|", "<a>", "</a>"}},
      {"<a><!-- note --></a>", {"<a>", "</a>"}},
      {"<a><!-- a <b> inside --></a>", {"<a>", "</a>"}},
      // Without a blank after "<!--" it is an element whose missing end fails later.
      {"<a><!--note--></a>", {"<a>", "<!--note-->", "error: End 'a' Doesn't Match Start '!--note--'"}},
      {"<a>&lt;&amp;&foo;&#65;&nbsp;</a>", {"<a>", "'<&&& '", "</a>"}},
      {"<a>&gt;&quot;&apos;x&cr;y</a>", {"<a>", "'>\"'x\ny'", "</a>"}},
      {"<a>a & b</a>", {"<a>", "'a & b'", "</a>"}},
      {R"(<a x="&lt;&amp;"/>)", {"<a x=<&>", "</a>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.input), c.nodes) << c.input;
}

TEST(XmlParser, ErrorsCarryTheirMessagesAndTheParseGoesOn) {
  const Case cases[] = {
      {"</a>", {"error: Unexpected End"}},
      {"<a></b>", {"<a>", "error: End 'b' Doesn't Match Start 'a'"}},
      {"<a>text", {"<a>", "error: Unexpected End of File"}},
      {"<a", {"error: Unexpected End of File"}},
      {"<a <b>", {"error: Unexpected '<'", "error: Unexpected '>'"}},
      {"<a>x > y</a>", {"<a>", "error: Unexpected '>'", "'y'", "</a>"}},
      {"<a>\x01</a>", {"<a>", "error: Illegal Character", "</a>"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.input), c.nodes) << c.input;
}

TEST(XmlParser, LineNumbersCountLineFeeds) {
  XMLParser parser;
  const std::string doc = "<a>\n<b/>\n</c>";
  parser.OpenMemory(doc.data(), doc.size());
  Parse(parser);
  EXPECT_EQ(parser.Line(), 3);
  EXPECT_EQ(parser.ErrorMessage(), "End 'c' Doesn't Match Start 'a'");
}

TEST(XmlParser, ElementPathAndParentPath) {
  XMLParser parser;
  const std::string doc = "<data><levels><level/></levels></data>";
  parser.OpenMemory(doc.data(), doc.size());
  XmlNode node;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(parser.NextNode(node));
  EXPECT_EQ(node.parentPath, u"data/levels");
  EXPECT_EQ(parser.ElementPath(), u"data/levels/level");
}

TEST(XmlParser, FailedOpenKeepsItsMessage) {
  XMLParser parser;
  parser.FailOpen("data\\missing.xml");
  EXPECT_TRUE(parser.HasError());
  EXPECT_EQ(parser.Line(), 0);
  EXPECT_EQ(parser.ErrorMessage(), "Unable to open file data\\missing.xml");
  XmlNode node;
  EXPECT_FALSE(parser.NextNode(node));
}

// The three decoders, chosen by the byte-order mark.
TEST(XmlParser, DecodersByByteOrderMark) {
  const auto utf16 = [](bool bigEndian, std::u16string_view text, bool mark) {
    std::string bytes;
    if (mark) bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
      const char hi = static_cast<char>(u >> 8);
      const char lo = static_cast<char>(u & 0xFF);
      bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  const Nodes expected = {"<a x=\\u00E9\\u4E2D>", "'\\u0416'", "</a>"};
  EXPECT_EQ(Parse(utf16(false, u"<a x=\"\u00E9\u4E2D\">\u0416</a>", true)), expected);
  EXPECT_EQ(Parse(utf16(true, u"<a x=\"\u00E9\u4E2D\">\u0416</a>", true)), expected);
  EXPECT_EQ(Parse("\xEF\xBB\xBF<a x=\"\xC3\xA9\xE4\xB8\xAD\">\xD0\x96</a>"), expected);
  // Without a mark: 8-bit, bytes 128-255 are ISO 8859-1.
  EXPECT_EQ(Parse("<a x=\"\xE9\">\xC0</a>"), (Nodes{"<a x=\\u00E9>", "'\\u00C0'", "</a>"}));
  // A character beyond 16 bits becomes a surrogate pair.
  EXPECT_EQ(Parse("\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>"), (Nodes{"<a>", "'\\uD83D\\uDE00'", "</a>"}));
  EXPECT_EQ(Parse(utf16(false, u"<a>\U0001F600</a>", true)), (Nodes{"<a>", "'\\uD83D\\uDE00'", "</a>"}));
  // A broken pair ends the input.
  EXPECT_EQ(Parse(utf16(false, u"<a/>\xD800<b/>", true)), (Nodes{"<a>", "</a>"}));
  // Only the data's first character is a mark: a U+FEFF after it is a character, also when the
  // declaration chose the decoder.
  EXPECT_EQ(Parse("\xEF\xBB\xBF<a x=\"\xEF\xBB\xBF\">\xEF\xBB\xBF</a>"), (Nodes{"<a x=\\uFEFF>", "'\\uFEFF'", "</a>"}));
  XMLParser parser;
  const std::string declared = "<a x=\"\xEF\xBB\xBF\"/>";
  parser.OpenMemory(declared.data(), declared.size());
  parser.SetEncoding(1);  // as the declaration "encoding=UTF-8" makes the reader choose
  EXPECT_EQ(Parse(parser), (Nodes{"<a x=\\uFEFF>", "</a>"}));
}

TEST(XmlParser, Utf8IllegalSequences) {
  // An overlong zero, a surrogate, a stray continuation byte, a sequence cut short.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\x80", "\xE4\xB8", "\xEF\xBF\xBE"}) {
    const std::string doc = std::string("\xEF\xBB\xBF") + bad + "<a/>";
    EXPECT_EQ(Parse(doc).front(), "error: Illegal Character") << testing::PrintToString(bad);
  }
  // Inside a node the parse ends in the node.
  EXPECT_EQ(Parse("\xEF\xBB\xBF<a>x\xC0\x80</a>"), (Nodes{"<a>", "error: Unexpected End of File", "</a>"}));
}

// Everything a parse tells, call by call: each node (with its parent path) or error, then the
// line it ended on. With `views`, element names are read as views of the path only.
std::vector<std::string> Story(std::string_view bytes, bool views = false) {
  XMLParser parser;
  parser.elementNamesAsViews = views;
  parser.OpenMemory(bytes.data(), bytes.size());
  std::vector<std::string> out;
  XmlNode node;
  for (int i = 0; i < 2000; ++i) {
    if (!parser.NextNode(node)) {
      if (!parser.HasError()) break;
      out.push_back("error: " + parser.ErrorMessage().Std() + " @" + std::to_string(parser.Line()));
      continue;
    }
    if (!views) {
      EXPECT_EQ(Narrow(node.nameView), Narrow(node.name.View()));
    }
    std::string line = std::to_string(static_cast<int>(node.kind)) + " " + Narrow(node.parentPath) + " | " +
                       Narrow(node.nameView) + " | " + Narrow(node.text.View());
    for (const XmlAttribute& a : node.attributes) line += " " + a.name.Std() + "=" + Narrow(a.value.View());
    out.push_back(line + " @" + std::to_string(parser.Line()));
  }
  out.push_back("path " + Narrow(parser.ElementPath()));
  return out;
}

// The same characters as UTF-16, which the parser reads one by one through its full step.
std::string AsUtf16(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t u : text) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  return bytes;
}

std::string AsUtf16(std::string_view latin1) {
  std::u16string units;
  for (char c : latin1) units.push_back(static_cast<unsigned char>(c));
  return AsUtf16(std::u16string_view(units));
}

// Runs of plain characters and whole tags are taken straight from the bytes of 8-bit and UTF-8
// input; whatever they take, they take as the step takes it from UTF-16 one character at a time.
TEST(XmlParser, RunsAndTagsReadAsTheStepReadsThem) {
  std::string manyAttributes = "<e";
  for (int i = 0; i < 60; ++i) manyAttributes += " a" + std::to_string(i % 23) + "=\"" + std::to_string(i) + "\"";
  manyAttributes += " A1=\"x/\"/><f";
  for (int i = 0; i < 40; ++i) manyAttributes += " b" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  manyAttributes += " b7=\"last/\" >";
  const std::string docs[] = {
      R"(<a x="1" y="2"/>)", R"(<a x="1" y="2" />)", "<a  x=\"1\"\n\t y=\"2\"  >text</a>",
      R"(<a x="b/"/><b x="b/" ><c x="b/" /><d x="b//"/></c></b>)", R"(<a x="1"y="2"><b x = "1"/><c x/></a>)",
      R"(<a x y="1"/>)", R"(<a "q w"="1"/>)", R"(<a x=1 y="2"/>)", R"(<a x="1" x="2" x="3/">)",
      R"(<a &lt;b="&amp;c" d="&e;"/>)", "<a x=\"line\nfeed\n\" y=\"\n\"/>", R"(<a x="1"/x>)", "<a/b/><a/b></a/b>",
      "<a//>", "<a\xA0x=\"1\"/><a x=\"\xA0\xE9\"/>", "<a>\xA0 y \xE9</a>", "</a >", "< a>", "<a\x01>",
      R"(<a x="1")", R"(<a x="1)", "<a x=", "<a x", "<a><!-- c --><?pi x?></a>", "<a></b>", "</a>",
      "<a x=\"1\"></a x><a/ >", manyAttributes, "<r>" + std::string(300, ' ') + "<s/>\n\n</r>",
      "<p><q><r/></q></p><p/><AbC></AbC>", "<a&amp;b x=\"1\"><c&lt;/></a&amp;b><d&gt;></d>", "<a><b></a>",
  };
  for (const std::string& doc : docs) {
    EXPECT_EQ(Story(doc), Story(AsUtf16(doc))) << doc;
    EXPECT_EQ(Story(doc, true), Story(AsUtf16(doc))) << doc;  // names as views read the same
  }
  // UTF-8 takes runs of ASCII only; what lies beyond goes through the step.
  EXPECT_EQ(Story("\xEF\xBB\xBF<\xC3\xA9 x=\"\xC3\xA7" "a\" \xC3\xA9=\"1\">b\xC3\xA9 c</\xC3\xA9>"),
            Story(AsUtf16(std::u16string_view(u"<\u00E9 x=\"\u00E7a\" \u00E9=\"1\">b\u00E9 c</\u00E9>"))));
}

// Depth, attribute count and name length cost time in proportion to the input; these would take
// minutes if they did not.
TEST(XmlParser, LargeDocumentsReadWhole) {
  constexpr int kDepth = 100000;
  std::string deep;
  for (int i = 0; i < kDepth; ++i) deep += "<e>";
  for (int i = 0; i < kDepth; ++i) deep += "</e>";
  XMLParser parser;
  parser.OpenMemory(deep.data(), deep.size());
  XmlNode node;
  int nodes = 0;
  size_t deepest = 0;
  while (parser.NextNode(node)) {
    ++nodes;
    deepest = std::max(deepest, parser.ElementPath().size());
  }
  EXPECT_FALSE(parser.HasError());
  EXPECT_EQ(nodes, 2 * kDepth);
  EXPECT_EQ(deepest, 2u * kDepth - 1);

  // Twenty thousand attributes, every fifth name given twice: the list holds them all in order,
  // each showing its name's last value.
  std::string wide = "<e";
  for (int i = 0; i < 20000; ++i) wide += " a" + std::to_string(i % 5 == 4 ? i - 1 : i) + "=\"" + std::to_string(i) + "\"";
  wide += "/>";
  parser.OpenMemory(wide.data(), wide.size());
  ASSERT_TRUE(parser.NextNode(node));
  ASSERT_EQ(node.AttributeCount(), 20000);
  for (int i : {0, 3, 4, 19998, 19999}) {
    const int named = i % 5 == 4 ? i - 1 : i;
    EXPECT_EQ(node.attributes.ElementAt(i).name, "a" + std::to_string(named)) << i;
    EXPECT_EQ(Narrow(node.attributes.ElementAt(i).value.View()), std::to_string(named % 5 == 3 ? named + 1 : named)) << i;
  }

  // An end that does not match a very long open name, many times over: the message names it, also
  // when it is asked for only after that element has closed and another has opened in its place.
  const std::string longName(100000, 'n');
  std::string ends = "<" + longName + ">";
  for (int i = 0; i < 20000; ++i) ends += "</x>";
  ends += "</" + longName + "><y/>";
  parser.OpenMemory(ends.data(), ends.size());
  int errors = 0;
  while (parser.NextNode(node) || parser.HasError()) {
    if (parser.HasError() && ++errors == 1) {
      EXPECT_EQ(parser.ErrorMessage(), "End 'x' Doesn't Match Start '" + longName + "'");
    }
  }
  EXPECT_EQ(errors, 20000);
  EXPECT_EQ(parser.ErrorMessage(), "End 'x' Doesn't Match Start '" + longName + "'");
}

TEST(XmlParser, TheDeclarationSwitchesTheDecoder) {
  // No mark: read as 8-bit until the owner names UTF-8.
  const std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>\xC3\xA9</a>";
  XMLParser parser;
  parser.OpenMemory(doc.data(), doc.size());
  XmlNode node;
  ASSERT_TRUE(parser.NextNode(node));
  parser.SetEncoding(1);
  EXPECT_EQ(Parse(parser), (Nodes{"<a>", "'\\u00E9'", "</a>"}));
}

}  // namespace
