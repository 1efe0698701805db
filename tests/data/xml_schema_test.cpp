#include "data/xml_schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/xml_bin_writer.h"
#include "runtime/error.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

// Records every callback as one line.
struct Log {
  std::vector<std::string> lines;
};

void Begin(void* user, XmlBinReader& reader) {
  static_cast<Log*>(user)->lines.push_back("begin " + reader.GetElementName().Std());
}
void End(void* user, XmlBinReader& reader) {
  static_cast<Log*>(user)->lines.push_back("end " + reader.GetElementName().Std());
}
void Attr(void* user, const XmlBinValue& value) {
  static_cast<Log*>(user)->lines.push_back(value.GetName().Std() + "=" + value.AsString().ToString().Std());
}

// A font-like schema: the root's "size", "Symbol" elements with "code" and "x"; "page" with "file".
XmlElementRule FontRules(Log& log) {
  const XmlRuleCallback begin{&log, &Begin, nullptr};
  const XmlRuleCallback end{&log, &End, nullptr};
  const XmlRuleCallback attr{&log, nullptr, &Attr};
  XmlElementRule root = XmlElementRule::ConstructRoot();
  root.AddAttribute(XmlAttributeRule("Size", attr));
  XmlElementRule* symbol = root.AddChild(XmlElementRule("Symbol", begin, end));
  symbol->AddAttribute(XmlAttributeRule("code", attr));
  symbol->AddAttribute(XmlAttributeRule("x", attr));
  XmlElementRule* page = root.AddChild(XmlElementRule("page", begin, {}));
  page->AddAttribute(XmlAttributeRule("file", attr));
  return root;
}

const char* const kFont =
    "<AnyRootName size=\"18\" unknown=\"1\">"
    "<symbol code=\"65\" x=\"1\" y=\"2\"/>"
    "<SYMBOL x=\"5\" code=\"66\"/>"
    "<page/>"
    "<other><symbol code=\"67\"/></other>"
    "<page file=\"a.png\"/>"
    "</AnyRootName>";

const std::vector<std::string> kExpected = {
    "size=18",                                          // the root rule, whatever the root's name
    "begin symbol", "code=65", "x=1", "end symbol",     // y has no rule
    "begin symbol", "x=5", "code=66", "end symbol",     // the name in capitals matches too
    "begin page",                                       // page has no end callback; no file attribute
    "begin page", "file=a.png",                         // the symbol inside "other" meets no rules
};

TEST(XmlSchema, CallbacksFirePerRule) {
  Log log;
  XmlElementRule root = FontRules(log);
  const std::string text = kFont;
  root.ReadMemory(text.data(), text.size(), "font.xml");
  EXPECT_EQ(log.lines, kExpected);
  EXPECT_TRUE(root.nameIds.IsEmpty());

  // The same rules read the binary form, whose ids differ: ids are resolved per document.
  XmlBinWriter writer("font.bin");
  writer.InternName("padding");  // shifts every id
  xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "font.xml", writer);
  const std::vector<uint8_t> bin = writer.ToBytes();
  log.lines.clear();
  root.ReadMemory(bin.data(), bin.size(), "font.bin");
  EXPECT_EQ(log.lines, kExpected);
}

TEST(XmlSchema, EmptyDocumentCallsNothingAndErrorsTravel) {
  Log log;
  XmlElementRule root = FontRules(log);
  root.ReadMemory("", 0);
  EXPECT_TRUE(log.lines.empty());

  // A callback's exception reaches the caller.
  XmlElementRule strict = XmlElementRule::ConstructRoot();
  strict.AddAttribute(XmlAttributeRule("n", {nullptr, nullptr, [](void*, const XmlBinValue& v) { (void)v.AsInt(); }}));
  const std::string bad = "<a n=\"x\"/>";
  EXPECT_THROW(strict.ReadMemory(bad.data(), bad.size()), GameError);
  EXPECT_TRUE(strict.nameIds.IsEmpty());
}

}  // namespace
