#include "tools/xml2bin/xml2bin.h"

#include "data/xml_bin_reader.h"
#include "engine/platform/sys_files.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace xml2bin {

void Convert(std::vector<uint8_t> text, const std::string& source, XmlBinWriter& writer) {
  XmlBinReader reader;
  reader.LoadBytes(std::move(text), String(source));
  while (reader.NextNodeStrict()) {
    if (reader.IsElementStart()) {
      writer.BeginElement(reader.GetElementName());
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        const String name = value->GetName();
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
}

bool ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::vector<uint8_t> text;
  if (!sysReadFile(source.string(), text)) {
    kqLog("xml2bin", "cannot read %s", source.c_str());
    return false;
  }
  try {
    XmlBinWriter writer(String(target.string()));
    Convert(std::move(text), source.string(), writer);
    writer.SaveToPath(target.string());
  } catch (const GameError& e) {
    kqLog("xml2bin", "%s", e.what());
    return false;
  }
  return true;
}

}  // namespace xml2bin
