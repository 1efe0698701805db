#include "tools/bin2xml/bin2xml.h"

#include <charconv>
#include <cstdio>
#include <unordered_set>

#include "data/xml_bin_reader.h"
#include "data/xml_text_writer.h"
#include "runtime/error.h"
#include "runtime/text.h"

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

std::string UnitName(uint32_t unit) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unit);
  return text;
}

// Why the text reader would not give the name back, or "". Blanks and control characters end a
// name, as '=' ends an attribute's; an element name with '/' would not match its end tag, one
// starting with '?' reads as a declaration, "!--" as a comment; an attribute named "/" is dropped.
std::string NameProblem(std::string_view name, bool element) {
  if (name.empty()) return "it has no name (a gap in the name table)";
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x21 || c == 0x85 || c == 0xA0) return "its name holds the blank or control character " + UnitName(c);
    if (element && c == '/') return "its name holds '/'";
    if (!element && c == '=') return "its name holds '='";
  }
  if (element && name[0] == '?') return "its name starts with '?'";
  if (element && name == "!--") return "its name \"!--\" opens a comment";
  if (!element && name == "/") return "its name is \"/\"";
  return "";
}

// The name as XML text: & < > " as entities, bytes above 0x7F as the characters U+0080..U+00FF,
// which the text reader narrows back to those bytes.
std::string NameText(std::string_view name) {
  std::string out;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x80) {
          out.push_back(ch);
        } else {
          out.push_back(static_cast<char>(0xC0 | c >> 6));
          out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
  }
  return out;
}

// The first character of a text value that XML text cannot hold (control characters other than
// tab and line breaks, U+FFFE, U+FFFF, a lone surrogate), or "".
std::string ValueProblem(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    const bool control = u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r';
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool paired = high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (control || u == 0xFFFE || u == 0xFFFF || (high && !paired) || (u >= 0xDC00 && u <= 0xDFFF)) {
      return "its value holds " + UnitName(u) + ", which XML text cannot hold";
    }
    if (paired) ++i;
  }
  return "";
}

}  // namespace

std::string Convert(const void* data, size_t size, const std::string& source) {
  XmlBinReader reader;
  reader.LoadMemory(data, size, String(source));
  XmlTextWriter out;
  int32_t elements = 0;
  int32_t open = 0;
  // The element just begun ends its start tag with a value ending in '/': the text reader takes
  // that for an empty element, so it may have no content.
  bool slashEnd = false;
  std::string slashName;
  std::unordered_set<std::string> names;
  const auto refuse = [&](const std::string& what, const std::string& why) {
    ThrowGameError("%s: element %d %s: %s; not shown", source.c_str(), elements, what.c_str(), why.c_str());
  };
  while (reader.NextNodeStrict()) {
    if (reader.IsElementStart() || reader.NodeKind() == XmlNodeKind::Text) {
      if (slashEnd) refuse("<" + slashName + ">", "its last value ends in '/', so it cannot have content");
    }
    if (reader.IsElementStart()) {
      ++elements;
      ++open;
      const String name = reader.GetElementName();
      const std::string shown = "<" + NameText(name.View()) + ">";
      if (std::string why = NameProblem(name.View(), true); !why.empty()) refuse(shown, why);
      out.BeginElement(NameText(name.View()));
      names.clear();
      std::string last;
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        const String attribute = value->GetName();
        if (std::string why = NameProblem(attribute.View(), false); !why.empty()) {
          refuse(shown, "attribute " + std::to_string(i + 1) + ": " + why);
        }
        if (!names.insert(attribute.ToLower().Std()).second) {
          refuse(shown, "two attributes are named \"" + NameText(attribute.View()) +
                            "\" (letter case aside), which the text reader takes as one name");
        }
        if (value->kind == XmlValueKind::Text) {
          if (std::string why = ValueProblem(value->text.View()); !why.empty()) {
            refuse(shown, "attribute \"" + NameText(attribute.View()) + "\": " + why);
          }
        }
        last = ValueText(*value);
        out.AttributeUtf8(NameText(attribute.View()), last);
      }
      slashEnd = !last.empty() && last.back() == '/';
      slashName = NameText(name.View());
    } else if (reader.IsElementEnd()) {
      if (open == 0) ThrowGameError("%s: an element end without an open element; not shown", source.c_str());
      --open;
      slashEnd = false;
      out.EndElement();
    } else if (reader.NodeKind() == XmlNodeKind::Text) {
      out.Text(reader.NodeText().View());
    }
  }
  if (elements == 0) ThrowGameError("%s: no root element", source.c_str());
  if (open > 0) ThrowGameError("%s: %d element(s) not closed; not shown", source.c_str(), open);
  return out.Finish();
}

}  // namespace bin2xml
