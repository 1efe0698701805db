#include "tools/bin2xml/bin2xml.h"

#include <charconv>

#include "data/xml_bin_reader.h"
#include "data/xml_text_writer.h"
#include "engine/app/ini_text.h"
#include "runtime/error.h"

namespace bin2xml {

namespace {

std::string ValueText(const XmlBinValue& value) {
  char buf[32];
  switch (value.kind) {
    case XmlValueKind::Text: return utf8FromWide(value.text.View());
    case XmlValueKind::Float: {
      const auto r = std::to_chars(buf, buf + sizeof buf, value.floatValue);
      return std::string(buf, r.ptr);
    }
    case XmlValueKind::Bool: return value.intValue ? "true" : "false";
    default: {
      const auto r = std::to_chars(buf, buf + sizeof buf, value.intValue);
      return std::string(buf, r.ptr);
    }
  }
}

}  // namespace

std::string Convert(const void* data, size_t size, const std::string& source) {
  XmlBinReader reader;
  reader.LoadMemory(data, size, String(source));
  XmlTextWriter out;
  while (reader.NextNodeStrict()) {
    if (reader.IsElementStart()) {
      out.BeginElement(reader.GetElementName().View());
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        out.AttributeUtf8(value->GetName().View(), ValueText(*value));
      }
    } else if (reader.IsElementEnd()) {
      out.EndElement();
    } else if (reader.NodeKind() == XmlNodeKind::Text) {
      out.Text(reader.NodeText().View());
    }
  }
  return out.Finish();
}

}  // namespace bin2xml
