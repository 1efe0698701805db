#include "data/xml_text_writer.h"

XmlTextWriter::XmlTextWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }

std::string XmlUtf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void XmlTextWriter::EscapeUtf8(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&': out_ += "&amp;"; break;
      case '<': out_ += "&lt;"; break;
      case '>': out_ += "&gt;"; break;
      case '"': out_ += "&quot;"; break;
      default: out_.push_back(c);
    }
  }
}

void XmlTextWriter::CloseStartTag() {
  if (startTagOpen_) out_.push_back('>');
  startTagOpen_ = false;
}

void XmlTextWriter::BeginElement(std::string_view name) {
  CloseStartTag();
  if (!open_.empty()) open_.back().hasChildren = true;
  out_.push_back('\n');
  out_.append(2 * open_.size(), ' ');
  out_.push_back('<');
  out_.append(name);
  open_.push_back(Open{std::string(name)});
  startTagOpen_ = true;
}

void XmlTextWriter::Attribute(std::string_view name, std::u16string_view value) {
  AttributeUtf8(name, XmlUtf8FromUtf16(value));
}

void XmlTextWriter::AttributeUtf8(std::string_view name, std::string_view value) {
  out_.push_back(' ');
  out_.append(name);
  out_ += "=\"";
  EscapeUtf8(value);
  out_.push_back('"');
}

void XmlTextWriter::Text(std::u16string_view text) { TextUtf8(XmlUtf8FromUtf16(text)); }

void XmlTextWriter::TextUtf8(std::string_view text) {
  if (text.empty()) return;
  CloseStartTag();
  if (!open_.empty()) open_.back().hasText = true;
  EscapeUtf8(text);
}

void XmlTextWriter::EndElement() {
  if (open_.empty()) return;
  const Open element = std::move(open_.back());
  open_.pop_back();
  if (startTagOpen_) {
    out_ += "/>";
    startTagOpen_ = false;
    return;
  }
  if (element.hasChildren && !element.hasText) {
    out_.push_back('\n');
    out_.append(2 * open_.size(), ' ');
  }
  out_ += "</" + element.name + ">";
}

std::string XmlTextWriter::Finish() {
  CloseStartTag();
  return out_ + "\n";
}
