#include "data/xml_parser.h"

#include <utility>

#include "engine/files/file_stream.h"
#include "runtime/char_class.h"
#include "runtime/error.h"

namespace {

// The C library's wide blank test in the "C" locale: what ends a declaration's target.
bool IsAsciiSpace(char16_t c) { return c == u' ' || (c >= 0x09 && c <= 0x0D); }

// s ends with the ASCII text tail.
bool EndsWith(const std::u16string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[s.size() - n + i] != static_cast<char16_t>(tail[i])) return false;
  }
  return true;
}

}  // namespace

void XmlNode::Reset() {
  kind = XmlNodeKind::None;
  parentPath = WString();
  name = WString();
  text = WString();
  attributes.Clear();
}

WString DecodeXmlEntities(std::u16string_view text) {
  if (text.find(u'&') == std::u16string_view::npos) return WString(text);
  static constexpr struct {
    std::u16string_view name;
    char16_t c;
  } kEntities[] = {{u"lt", u'<'},   {u"amp", u'&'},  {u"gt", u'>'}, {u"quot", u'"'},
                   {u"apos", u'\''}, {u"nbsp", u' '}, {u"cr", u'\n'}};
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t amp = text.find(u'&', i);
    if (amp == std::u16string_view::npos) break;
    out.append(text.substr(i, amp - i));
    const size_t semi = text.find(u';', amp + 1);
    if (semi == std::u16string_view::npos) {
      i = amp;  // the '&' and everything after it stay as they are
      break;
    }
    const std::u16string_view name = text.substr(amp + 1, semi - amp - 1);
    char16_t c = u'&';
    for (const auto& e : kEntities) {
      if (e.name == name) c = e.c;
    }
    out.push_back(c);
    i = semi + 1;
  }
  out.append(text.substr(i));
  return WString(std::move(out));
}

bool XmlReadWholeFile(const String& path, bool inUserFolder, std::vector<uint8_t>& out) {
  FileStream stream;
  try {
    stream.OpenRead(path, inUserFolder);
  } catch (const GameError&) {
    return false;
  }
  out.assign(static_cast<size_t>(stream.Size()), 0);
  if (!out.empty()) stream.Read(out.data(), stream.Size());
  return true;
}

XMLParser::XMLParser() = default;
XMLParser::~XMLParser() = default;

void XMLParser::Reset() {
  elementPath_ = WString();
  line_ = 1;
  error_ = false;
  errorMessage_ = String();
  atStart_ = true;
  bigEndian_ = false;
  pendingUnit_ = 0;
  pushBack_.clear();
}

void XMLParser::ChooseDecoderByMark() {
  if (encodingFixed_) return;
  decoder_ = Decoder::Byte;
  if (size_ - pos_ >= 2 && ((data_[pos_] == 0xFF && data_[pos_ + 1] == 0xFE) ||
                            (data_[pos_] == 0xFE && data_[pos_ + 1] == 0xFF))) {
    decoder_ = Decoder::Utf16;
  } else if (size_ - pos_ >= 3 && data_[pos_] == 0xEF && data_[pos_ + 1] == 0xBB && data_[pos_ + 2] == 0xBF) {
    decoder_ = Decoder::Utf8;
  }
}

bool XMLParser::OpenFile(const String& path, bool inUserFolder) {
  std::vector<uint8_t> bytes;
  if (!XmlReadWholeFile(path, inUserFolder, bytes)) {
    FailOpen(path);
    return false;
  }
  OpenBuffer(std::move(bytes), path);
  return true;
}

void XMLParser::OpenMemory(const void* data, size_t size) {
  owned_.clear();
  data_ = static_cast<const uint8_t*>(data);
  size_ = data_ ? size : 0;
  pos_ = 0;
  ChooseDecoderByMark();
  Reset();
}

void XMLParser::OpenBuffer(std::vector<uint8_t> bytes, const String& name) {
  owned_ = std::move(bytes);
  data_ = owned_.data();
  size_ = owned_.size();
  pos_ = 0;
  ChooseDecoderByMark();
  fileName_ = name;
  Reset();
}

void XMLParser::FailOpen(const String& path) {
  owned_.clear();
  data_ = nullptr;
  size_ = pos_ = 0;
  Reset();
  line_ = 0;
  error_ = true;
  errorMessage_ = String("Unable to open file ") + path.View();
}

void XMLParser::SetEncoding(int32_t code) {
  if (code == 1) decoder_ = Decoder::Utf8;
  if (code == 2) decoder_ = Decoder::Utf16;
  encodingFixed_ = true;
}

bool XMLParser::Fail(const char* message) {
  error_ = true;
  errorMessage_ = String(message);
  return false;
}

void XMLParser::PushBack(std::u16string_view text) {
  for (size_t i = text.size(); i > 0; --i) pushBack_.push_back(text[i - 1]);
}

XMLParser::Got XMLParser::NextChar(char16_t& c) {
  // ASCII through the 8-bit or UTF-8 decoder: the byte is the character.
  if (pushBack_.empty() && pendingUnit_ == 0 && decoder_ != Decoder::Utf16 && pos_ < size_ && data_[pos_] < 0x80) {
    c = data_[pos_++];
    if (c == u'\n') ++line_;
    return Got::Char;
  }
  if (!pushBack_.empty()) {
    c = pushBack_.back();
    pushBack_.pop_back();
    return Got::Char;
  }
  const Got got = Decode(c);
  if (got == Got::Char && c == u'\n') ++line_;
  return got;
}

XMLParser::Got XMLParser::Decode(char16_t& c) {
  if (pendingUnit_ != 0) {
    c = std::exchange(pendingUnit_, 0);
    return Got::Char;
  }
  switch (decoder_) {
    case Decoder::Byte:
      if (pos_ >= size_) return Got::End;
      c = data_[pos_++];  // bytes 128-255 are the ISO 8859-1 characters of the same code
      return Got::Char;
    case Decoder::Utf8:
      return DecodeUtf8(c);
    case Decoder::Utf16:
      return DecodeUtf16(c);
  }
  return Got::End;
}

XMLParser::Got XMLParser::DecodeUtf8(char16_t& c) {
  for (;;) {
    if (pos_ >= size_) return Got::End;
    const uint8_t lead = data_[pos_++];
    uint32_t value = lead;
    int extra = 0;
    if (lead < 0x80) {
      extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      value = lead & 0x07;
    } else if ((lead & 0xFC) == 0xF8) {
      extra = 4;
      value = lead & 0x03;
    } else {
      return Got::Illegal;  // a continuation byte, or 1111110x
    }
    uint8_t second = 0;
    for (int i = 0; i < extra; ++i) {
      if (pos_ >= size_) return Got::Illegal;  // the input ends inside the sequence
      const uint8_t b = data_[pos_];
      if ((b & 0xC0) != 0x80) return Got::Illegal;  // the byte is left to start the next character
      ++pos_;
      if (i == 0) second = b;
      value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms.
    if ((extra == 1 && (lead & 0x1E) == 0) || (extra == 2 && (lead & 0x1F) == 0 && (second & 0x20) == 0) ||
        (extra == 3 && (lead & 0x0F) == 0 && (second & 0x30) == 0) ||
        (extra == 4 && (lead & 0x07) == 0 && (second & 0x38) == 0)) {
      return Got::Illegal;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return Got::Illegal;
    if (value == 0xFEFF && atStart_) {
      atStart_ = false;  // the byte-order mark
      continue;
    }
    if (value > 0xFFFF) {
      if (value > 0x10FFFF) {
        c = 0xFFFD;  // beyond UTF-16: the replacement character
      } else {
        value -= 0x10000;
        c = static_cast<char16_t>(0xD800 + (value >> 10));
        pendingUnit_ = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
      }
      return Got::Char;
    }
    c = static_cast<char16_t>(value);
    return Got::Char;
  }
}

XMLParser::Got XMLParser::DecodeUtf16(char16_t& c) {
  const auto unit = [this](char16_t& u) {
    if (size_ - pos_ < 2) return false;
    const uint8_t a = data_[pos_];
    const uint8_t b = data_[pos_ + 1];
    pos_ += 2;
    u = bigEndian_ ? static_cast<char16_t>(a << 8 | b) : static_cast<char16_t>(b << 8 | a);
    return true;
  };
  char16_t u = 0;
  if (!unit(u)) return Got::End;
  if (atStart_) {
    atStart_ = false;
    if (u == 0xFEFF || u == 0xFFFE) {
      bigEndian_ = bigEndian_ != (u == 0xFFFE);  // FFFE as read little-endian: the file is big-endian
      if (!unit(u)) return Got::End;
    }
  }
  if (u >= 0xD800 && u <= 0xDFFF) {
    char16_t low = 0;
    if (!unit(low) || low < 0xDC00 || low > 0xDFFF) {
      pos_ = size_;  // a broken pair ends the input
      return Got::End;
    }
    pendingUnit_ = low;
  }
  c = u;
  return Got::Char;
}

bool XMLParser::NextNode(XmlNode& node) {
  error_ = false;  // the message stays until the next error
  node.Reset();
  node.parentPath = elementPath_;

  // The element start's attribute being read.
  bool inQuotes = false;
  bool pendingBlank = false;
  bool attributePart = false;  // a blank after the element name has opened the attributes
  bool inValue = false;        // '=' seen
  bool valueBegun = false;     // a value character or a closing quote seen
  std::u16string attrName;
  std::u16string attrValue;
  std::u16string name;  // element name, end name or text, as read
  std::u16string text;  // a declaration's body or a comment

  // Every entry of a name shows the value the name was given last.
  const auto setValue = [&](const String& key, const WString& value) {
    for (XmlAttribute& a : node.attributes) {
      if (a.name == key.View()) a.value = value;
    }
  };
  const auto addAttribute = [&] {
    if (attrName.empty() || attrName == u"/") return;
    const String key = DecodeXmlEntities(attrName).ToString();
    const WString value = DecodeXmlEntities(attrValue);
    setValue(key, value);
    node.attributes.Append(XmlAttribute{key, value});
  };
  const auto startAttribute = [&] {
    attrName.clear();
    attrValue.clear();
    inValue = false;
    valueBegun = false;
  };

  for (;;) {
    char16_t c = 0;
    const Got got = NextChar(c);
    if (got != Got::Char) {
      if (got == Got::Illegal) Fail("Illegal Character");
      if (node.kind != XmlNodeKind::None) Fail("Unexpected End of File");
      return false;
    }

    switch (node.kind) {
      case XmlNodeKind::Comment:
        text.push_back(c);
        if (c == u'>' && EndsWith(text, "-->")) {
          text.erase(text.size() - 3);
          if (keepComments) {
            node.name = WString(u"!--");
            node.text = WString(std::move(text));
            return true;
          }
          node.Reset();  // dropped: go on with the next node
          node.parentPath = elementPath_;
          name.clear();
          text.clear();
          startAttribute();
          attributePart = pendingBlank = inQuotes = false;
        }
        continue;

      case XmlNodeKind::Declaration: {
        std::u16string& target = (text.empty() && !IsAsciiSpace(c)) ? name : text;
        target.push_back(c);
        if (c == u'>' && EndsWith(target, "?>")) {
          target.erase(target.size() - 2);
          node.name = DecodeXmlEntities(name);
          node.text = WString(std::move(text));
          return true;
        }
        continue;
      }

      default:
        break;
    }

    const bool inTag = node.kind == XmlNodeKind::ElementStart || node.kind == XmlNodeKind::ElementEnd;
    bool append = false;
    if (c == u'"') {
      inQuotes = !inQuotes;
      if (inTag) {
        if (!inQuotes) valueBegun = true;  // a closing quote completes the value
        continue;
      }
      append = true;  // in text the quote is text
    } else if (inQuotes) {
      append = true;
    } else if (c == u'<') {
      if (node.kind == XmlNodeKind::Text) {
        if (pendingBlank) name.push_back(u' ');
        PushBack(u"<");
        node.name = DecodeXmlEntities(name);
        return true;
      }
      if (node.kind != XmlNodeKind::None) return Fail("Unexpected '<'");
      node.kind = XmlNodeKind::ElementStart;
      continue;
    } else if (c == u'>') {
      if (node.kind == XmlNodeKind::ElementStart) {
        const bool bareSlash = attrName == u"/" && !inValue;
        addAttribute();
        bool empty = false;
        if (bareSlash) {
          empty = true;
        } else if (node.attributes.IsEmpty()) {
          if (!name.empty() && name.back() == u'/') {
            name.pop_back();
            empty = true;
          }
        } else {
          const XmlAttribute& last = node.attributes.ElementAt(node.attributes.Count() - 1);
          if (!last.value.IsEmpty() && last.value[last.value.Length() - 1] == u'/') {
            setValue(last.name, last.value.Substring(0, last.value.Length() - 1));
            empty = true;
          }
        }
        if (empty) {
          PushBack(u"</" + name + u">");
        }
        if (!elementPath_.IsEmpty()) elementPath_.AppendChar(u'/');
        elementPath_.Append(name);
        node.name = DecodeXmlEntities(name);
        return true;
      }
      if (node.kind == XmlNodeKind::ElementEnd) {
        if (elementPath_.IsEmpty()) return Fail("Unexpected End");
        const std::u16string& path = elementPath_.Std();
        const size_t slash = path.rfind(u'/');
        const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
        const std::u16string_view open = std::u16string_view(path).substr(start);
        if (open != name) {
          const String message = String("End '") + WString(name).ToString().View() + "' Doesn't Match Start '" +
                                 WString(open).ToString().View() + "'";
          error_ = true;
          errorMessage_ = message;
          return false;
        }
        elementPath_ = elementPath_.Substring(0, static_cast<int32_t>(slash == std::u16string::npos ? 0 : slash));
        node.name = DecodeXmlEntities(name);
        return true;
      }
      return Fail("Unexpected '>'");
    } else if (c == u'/' && node.kind == XmlNodeKind::ElementStart && name.empty()) {
      node.kind = XmlNodeKind::ElementEnd;
      continue;
    } else if (c == u'?' && node.kind == XmlNodeKind::ElementStart && name.empty()) {
      node.kind = XmlNodeKind::Declaration;
      continue;
    } else if (IsBlankUnit(c)) {
      if (!name.empty()) pendingBlank = true;
      if (node.kind == XmlNodeKind::ElementStart && name == u"!--") {
        node.kind = XmlNodeKind::Comment;
        pendingBlank = false;
      }
      continue;
    } else if (c < u'!') {
      return Fail("Illegal Character");
    } else {
      append = true;
    }
    if (!append) continue;

    // Appending.
    if (node.kind == XmlNodeKind::None) node.kind = XmlNodeKind::Text;
    if (node.kind == XmlNodeKind::ElementStart) {
      if (pendingBlank) {
        pendingBlank = false;
        if (!attributePart) {
          attributePart = true;
          startAttribute();
        } else if (valueBegun || (!inValue && c != u'=')) {
          addAttribute();
          startAttribute();
        }
      }
      if (!attributePart) {
        name.push_back(c);
      } else if (!inValue && c == u'=') {
        inValue = true;
      } else if (inValue) {
        attrValue.push_back(c);
        valueBegun = true;
      } else {
        attrName.push_back(c);
      }
    } else {
      if (pendingBlank) {
        name.push_back(u' ');
        pendingBlank = false;
      }
      name.push_back(c);
    }
  }
}
