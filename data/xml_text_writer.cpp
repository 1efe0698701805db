/*
 * Builds the document in one string, appending as the calls arrive. A start tag stays open after
 * BeginElement so that attributes can follow; the next child, text or end decides whether it
 * closes with > or />. The stack of open elements supplies the indentation and the end tag names.
 */
#include "data/xml_text_writer.h"

#include <algorithm>

#include "runtime/text.h"

XmlTextWriter::XmlTextWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }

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

void XmlTextWriter::NewLine() {
  out_.push_back('\n');
  // The root gets no indent and its child two blanks; from depth 32 on it stays at 64.
  out_.append(2 * std::min(open_.size(), kMaxIndentLevels), ' ');
}

void XmlTextWriter::CloseStartTag() {
  if (startTagOpen_) out_.push_back('>');
  startTagOpen_ = false;
}

void XmlTextWriter::BeginElement(std::string_view name, bool inlineElement) {
  CloseStartTag();
  const bool isInline = inlineElement || (!open_.empty() && open_.back().isInline);
  if (!isInline) {
    // Tells EndElement to put the parent's end tag on its own line; inline children leave it
    // unset.
    if (!open_.empty()) open_.back().hasLines = true;
    NewLine();
  }
  out_.push_back('<');
  out_.append(name);
  open_.push_back(Open{std::string(name), isInline});
  startTagOpen_ = true;
}

void XmlTextWriter::Attribute(std::string_view name, std::u16string_view value) {
  AttributeUtf8(name, utf8FromWide(value));
}

void XmlTextWriter::AttributeUtf8(std::string_view name, std::string_view value) {
  out_.push_back(' ');
  out_.append(name);
  out_ += "=\"";
  EscapeUtf8(value);
  out_.push_back('"');
}

void XmlTextWriter::Text(std::u16string_view text) { TextUtf8(utf8FromWide(text)); }

void XmlTextWriter::TextUtf8(std::string_view text) {
  if (text.empty()) return;
  CloseStartTag();
  EscapeUtf8(text);
}

void XmlTextWriter::EndElement() {
  if (open_.empty()) return;
  const Open element = std::move(open_.back());
  // Popped before NewLine, so the end tag lines up with its start tag.
  open_.pop_back();
  if (startTagOpen_) {
    out_ += "/>";
    startTagOpen_ = false;
    return;
  }
  if (element.hasLines) NewLine();
  out_ += "</" + element.name + ">";
}

std::string XmlTextWriter::Finish() {
  CloseStartTag();
  return out_ + "\n";
}
