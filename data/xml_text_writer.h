#pragma once
// XmlTextWriter: writes XML text that XMLParser reads back as written (and any XML reader too):
// UTF-8 after a declaration, one element per line indented by two spaces per level (up to
// kMaxIndentLevels, so that a deeply nested document stays linear in size), text inline
// (<p>text</p>), elements without content closed in their start tag. An inline element, and every
// element inside one, is written where it stands, without a line break (markup inside a text). The data tools write their
// text documents with it (bin2xml, the directory list, the spreadsheet content).
//
// Values and texts are escaped (& < > " as entities). What the parser cannot give back: a text's
// leading, trailing and repeated blanks (it collapses them), control characters in a text, and a
// last attribute value ending in '/' on an element with content (the parser takes the '/' as the
// end of an empty element).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class XmlTextWriter {
 public:
  static constexpr size_t kMaxIndentLevels = 32;

  XmlTextWriter();

  void BeginElement(std::string_view name, bool inlineElement = false);
  // An attribute of the element begun last; before any content of it.
  void Attribute(std::string_view name, std::u16string_view value);
  void AttributeUtf8(std::string_view name, std::string_view value);
  // Text inside the element begun last.
  void Text(std::u16string_view text);
  void TextUtf8(std::string_view text);
  void EndElement();

  // The document so far (complete once every element has ended), with a final line break.
  std::string Finish();

 private:
  struct Open {
    std::string name;
    bool isInline = false;
    bool hasLines = false;  // children on lines of their own
  };
  void NewLine();  // and the indentation of the open elements
  void CloseStartTag();
  void EscapeUtf8(std::string_view text);

  std::string out_;
  std::vector<Open> open_;
  bool startTagOpen_ = false;
};
