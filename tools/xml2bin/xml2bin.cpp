/*
 * Translates text XML into the binary form by replaying reader events on a writer. ConvertFile
 * loads the source and Convert walks it node by node, throwing GameError on a broken document,
 * which ConvertFile turns into a log line and false. The target is written after Convert has
 * returned, so a document that fails there leaves it untouched.
 */
#include "tools/xml2bin/xml2bin.h"

#include "data/xml_bin_reader.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace xml2bin {

namespace {

// 64 * 1048576 = 67108864 bytes, passed to ReadFile as its limit.
constexpr size_t kMaxSourceBytes = 64u << 20;

}  // namespace

// Consumes the text; `source` serves the messages. After a throw the writer holds a partial
// document and must be discarded.
void Convert(std::vector<uint8_t> text, const std::string& source, XmlBinWriter& writer) {
  XmlBinReader reader;
  reader.LoadBytes(std::move(text), String(source));
  bool elements = false;
  while (reader.NextNodeStrict()) {
    if (reader.IsElementStart()) {
      elements = true;
      writer.BeginElement(reader.GetElementName());
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        const String name = value->GetName();
        // The reader's type for the value decides the stored type; Bool shares intValue with the
        // integers.
        switch (value->kind) {
          case XmlValueKind::Text: writer.WriteStringAttribute(name, value->text); break;
          case XmlValueKind::Float: writer.WriteFloatAttribute(name, value->floatValue); break;
          case XmlValueKind::Bool: writer.WriteBoolAttribute(name, value->intValue != 0); break;
          default: writer.WriteIntAttribute(name, value->intValue); break;
        }
      }
    } else if (reader.IsElementEnd()) {
      writer.EndElement();
    } else if (reader.NodeKind() == XmlNodeKind::Text && !reader.NodeText().Trim().IsEmpty()) {
      kqLog("xml2bin", "%s:%d: text dropped (the binary form keeps only elements and attributes)", source.c_str(),
            reader.Parser()->Line());
    }
  }
  if (writer.OpenElementCount() > 0) ThrowGameError("%s: %d element(s) not closed", source.c_str(), writer.OpenElementCount());
  // Catches a source without elements, such as an empty one, which would pass the count above.
  if (!elements) ThrowGameError("%s: no root element", source.c_str());
}

bool ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::vector<uint8_t> text;
  std::string error;
  if (!toolfiles::ReadFile(source, kMaxSourceBytes, &text, &error)) {
    kqLog("xml2bin", "%s", error.c_str());
    return false;
  }
  try {
    XmlBinWriter writer(String(target.string()));
    Convert(std::move(text), source.string(), writer);
    if (toolfiles::WriteFile(target, writer.ToBytes(), &error)) return true;
    kqLog("xml2bin", "%s", error.c_str());
  } catch (const GameError& e) {
    kqLog("xml2bin", "%s", e.what());
  }
  return false;
}

}  // namespace xml2bin
