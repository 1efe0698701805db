#include "data/xml_bin_reader.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>

#include "runtime/byte_order.h"
#include "runtime/char_class.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

const char* KindName(XmlValueKind kind) {
  switch (kind) {
    case XmlValueKind::Text: return "a text";
    case XmlValueKind::UInt16: return "an unsigned 16-bit integer";
    case XmlValueKind::Int32: return "an integer";
    case XmlValueKind::Float: return "a float";
    case XmlValueKind::Int16: return "a 16-bit integer";
    case XmlValueKind::Bool: return "a truth value";
  }
  return "an unknown kind";
}

[[noreturn]] void ThrowWrongKind(const XmlBinValue& value, const char* wanted) {
  ThrowGameError("xml: attribute %d holds %s, not %s", value.nameId, KindName(value.kind), wanted);
}

// Reads the binary form's little-endian fields; running past the end refuses the document.
class ByteCursor {
 public:
  ByteCursor(const uint8_t* data, size_t size, const String& source) : data_(data), size_(size), source_(source) {}

  size_t Remaining() const { return size_ - pos_; }
  uint8_t U8() {
    Need(1);
    return data_[pos_++];
  }
  uint16_t U16() {
    Need(2);
    const uint16_t v = ReadLE16(data_ + pos_);
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    const uint32_t v = ReadLE32(data_ + pos_);
    pos_ += 4;
    return v;
  }
  // A count of items of at least `minBytes` each; a count the rest of the data cannot hold is refused.
  int32_t Count(size_t minBytes, const char* what) {
    const int32_t n = static_cast<int32_t>(U32());
    if (n <= 0) return 0;
    if (static_cast<size_t>(n) > Remaining() / minBytes) {
      Refuse("%s count %d runs past the end of the data", what, n);
    }
    return n;
  }
  size_t Pos() const { return pos_; }
  void Skip(size_t n) {
    Need(n);
    pos_ += n;
  }
  // 16-bit units up to and with a zero unit.
  void SkipUnits() {
    for (;;) {
      Need(2);
      const bool zero = data_[pos_] == 0 && data_[pos_ + 1] == 0;
      pos_ += 2;
      if (zero) return;
    }
  }
  // A name: units up to one whose low byte is 0, each giving its low byte.
  String Name() {
    std::string name;
    for (;;) {
      Need(2);
      const uint8_t low = data_[pos_];
      pos_ += 2;
      if (low == 0) break;
      name.push_back(static_cast<char>(low));
    }
    return String(std::move(name));
  }

  [[noreturn]] void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    kqLog("xml", "%s: broken binary document: %s (at byte %zu)", source_.CStr(), text, pos_);
    ThrowGameError("xml: %s: broken binary document: %s", source_.CStr(), text);
  }

 private:
  void Need(size_t n) {
    if (Remaining() < n) Refuse("it ends too early");
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  const String& source_;
};

bool IsBinaryDocument(const void* data, size_t size) {
  return data && size > 3 && std::memcmp(data, "BIN", 3) == 0;
}

}  // namespace

// --- XmlBinValue ------------------------------------------------------------------------------

int32_t XmlBinValue::AsInt() const {
  switch (kind) {
    case XmlValueKind::Text: return text.ToInt();
    case XmlValueKind::UInt16:
    case XmlValueKind::Int32:
    case XmlValueKind::Int16: return intValue;
    default: ThrowWrongKind(*this, "an integer");
  }
}

float XmlBinValue::AsFloat() const {
  switch (kind) {
    case XmlValueKind::Text: return static_cast<float>(text.ToFloat());
    case XmlValueKind::UInt16:
    case XmlValueKind::Int32:
    case XmlValueKind::Int16: return static_cast<float>(intValue);
    case XmlValueKind::Float: return floatValue;
    default: ThrowWrongKind(*this, "a number");
  }
}

WString XmlBinValue::AsString() const {
  if (kind != XmlValueKind::Text) ThrowWrongKind(*this, "a text");
  return text;
}

bool XmlBinValue::AsBool() const {
  switch (kind) {
    case XmlValueKind::Text: return text.ToBool();
    case XmlValueKind::Bool: return intValue != 0;
    default: ThrowWrongKind(*this, "a truth value");
  }
}

String XmlBinValue::GetName() const {
  if (!names || nameId < 0 || nameId >= names->Count()) {
    ThrowGameError("xml: attribute name id %d is not in the name table", nameId);
  }
  return names->ElementAt(nameId);
}

// --- XmlBinReader -----------------------------------------------------------------------------

XmlBinReader::XmlBinReader() = default;
XmlBinReader::~XmlBinReader() = default;

void XmlBinReader::OnName(const String&, int32_t) {}

void XmlBinReader::Clear() {
  parser_.reset();
  bytes_.clear();
  records_.clear();
  valuePlaces_.clear();
  current_ = -1;
  nameIndex_.Clear();
  openIds_.clear();
  lastStartId_ = -1;
  names_.Clear();
  depth_ = 0;
  depthStack_.Clear();
  kind_ = XmlNodeKind::None;
  elementId_ = -1;
  attributeCount_ = 0;
  text_ = WString();
}

void XmlBinReader::LoadFile(const String& path, bool inUserFolder) {
  std::vector<uint8_t> bytes;
  if (!XmlReadWholeFile(path, inUserFolder, bytes)) {
    Clear();
    source_ = path;
    parser_ = std::make_unique<XMLParser>();
    parser_->FailOpen(path);
    return;
  }
  LoadBytes(std::move(bytes), path);
}

void XmlBinReader::LoadMemory(const void* data, size_t size, const String& source) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  LoadBytes(std::vector<uint8_t>(bytes, bytes + (bytes ? size : 0)), source);
}

void XmlBinReader::LoadBytes(std::vector<uint8_t> bytes, const String& source) {
  Clear();
  source_ = source;
  if (IsBinaryDocument(bytes.data(), bytes.size())) {
    bytes_ = std::move(bytes);
    DecodeBinary();
    return;
  }
  parser_ = std::make_unique<XMLParser>();
  parser_->OpenBuffer(std::move(bytes), source);
}

void XmlBinReader::DecodeBinary() {
  ByteCursor in(bytes_.data() + 3, bytes_.size() - 3, source_);
  // The table holds index id for every id given (gaps stay empty names; a later entry of an id
  // replaces the earlier one). Sized once: ids reach 65,535.
  const int32_t nameCount = in.Count(4, "name");
  std::vector<std::pair<String, int32_t>> entries;
  entries.reserve(static_cast<size_t>(nameCount));
  int32_t tableSize = 0;
  for (int32_t i = 0; i < nameCount; ++i) {
    String name = in.Name();
    const int32_t id = in.U16();
    tableSize = std::max(tableSize, id + 1);
    entries.emplace_back(std::move(name), id);
  }
  names_.ResizeZeroed(tableSize);
  for (const auto& [name, id] : entries) {
    names_.ElementAt(id) = name;
    ReportName(name, id);
  }
  // The records, checked whole; an attribute keeps only its place (its name id's offset in the
  // bytes). Every record takes 3 bytes at least and every attribute 4.
  const int32_t recordCount = in.Count(3, "record");
  records_.reserve(static_cast<size_t>(recordCount));
  valuePlaces_.reserve((in.Remaining() - 3 * static_cast<size_t>(recordCount)) / 4);
  const int32_t nameLimit = names_.Count();
  for (int32_t i = 0; i < recordCount; ++i) {
    XmlBinElementReader record;
    const int32_t nameId = in.U16();
    if (nameId >= nameLimit) in.Refuse("element name id %d is not in the name table", nameId);
    record.nameId = static_cast<uint16_t>(nameId);
    record.isEnd = in.U8() != 0;
    record.firstValue = static_cast<uint32_t>(valuePlaces_.size());
    if (!record.isEnd) {
      record.attributeCount = in.U8();
      for (int32_t a = 0; a < record.attributeCount; ++a) {
        valuePlaces_.push_back(static_cast<uint32_t>(3 + in.Pos()));
        const int32_t valueNameId = in.U16();
        if (valueNameId >= nameLimit) in.Refuse("attribute name id %d is not in the name table", valueNameId);
        const uint8_t kind = in.U8();
        switch (kind) {
          case 0: in.SkipUnits(); break;
          case 1:
          case 4: in.Skip(2); break;
          case 2:
          case 3: in.Skip(4); break;
          case 5: in.Skip(1); break;
          default: in.Refuse("value kind %d is unknown", kind);
        }
      }
    }
    records_.push_back(record);
  }
}

const XmlBinValue* XmlBinReader::BinaryAttribute(int32_t i) {
  // The place was checked when the document loaded.
  const uint8_t* p = bytes_.data() + valuePlaces_[records_[static_cast<size_t>(current_)].firstValue + static_cast<size_t>(i)];
  XmlBinValue& v = scratch_;
  v.nameId = ReadLE16(p);
  v.kind = static_cast<XmlValueKind>(p[2]);
  p += 3;
  v.intValue = 0;
  v.floatValue = 0.0f;
  v.text.Assign(u"");
  switch (v.kind) {
    case XmlValueKind::Text: {
      size_t n = 0;
      while (p[2 * n] != 0 || p[2 * n + 1] != 0) ++n;
      units_.resize(n);
      for (size_t k = 0; k < n; ++k) units_[k] = static_cast<char16_t>(ReadLE16(p + 2 * k));
      v.text.Assign(units_);
      break;
    }
    case XmlValueKind::UInt16: v.intValue = ReadLE16(p); break;
    case XmlValueKind::Int32: v.intValue = static_cast<int32_t>(ReadLE32(p)); break;
    case XmlValueKind::Float: {
      const uint32_t bits = ReadLE32(p);
      std::memcpy(&v.floatValue, &bits, sizeof bits);
      break;
    }
    case XmlValueKind::Int16: v.intValue = static_cast<int16_t>(ReadLE16(p)); break;
    case XmlValueKind::Bool: v.intValue = *p; break;
  }
  v.names = &names_;
  return &v;
}

void XmlBinReader::ReportName(const String& name, int32_t id) {
  OnName(name, id);
  for (int32_t i = 0; i < listeners_.Count(); ++i) {
    const XmlNameListener& l = listeners_.ElementAt(i);
    l.callback(l.user, name, id);
  }
}

template <bool kLower>
int32_t XmlBinReader::Intern(std::string_view name, uint32_t hash) {
  const int32_t found =
      nameIndex_.Find(hash, [&](int32_t id) { return XmlSameName<kLower>(names_.ElementAt(id).View(), name); });
  if (found >= 0) return found;
  const int32_t id = names_.Count();
  if (id == names_.Capacity()) names_.Reserve(std::max(16, id * 2));
  if (kLower) {
    std::string lowered(name);
    for (char& c : lowered) c = XmlLowerAscii(c);
    names_.Append(String(std::move(lowered)));
  } else {
    names_.Append(String(name));
  }
  nameIndex_.Insert(hash, id);
  ReportName(names_.ElementAt(id), id);
  return id;
}

int32_t XmlBinReader::ElementNameId(std::u16string_view name, bool isEnd) {
  // WString::ToLower, then the low byte of each unit.
  const auto sameAs = [&](int32_t id) {
    const String& known = names_.ElementAt(id);
    if (known.Length() != static_cast<int32_t>(name.size())) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      if (static_cast<char>(LowerUnit(name[i]) & 0xFF) != known[static_cast<int32_t>(i)]) return false;
    }
    return true;
  };
  // Most ends close the element last opened, and most starts repeat the one before.
  const int32_t guess = isEnd ? (openIds_.empty() ? -1 : openIds_.back()) : lastStartId_;
  if (guess >= 0 && sameAs(guess)) return guess;
  lowered_.resize(name.size());
  for (size_t i = 0; i < name.size(); ++i) lowered_[i] = static_cast<char>(LowerUnit(name[i]) & 0xFF);
  return Intern<false>(lowered_, XmlNameHash(lowered_));
}

bool XmlBinReader::NextNode() {
  if (!depthStack_.IsEmpty() && depth_ < depthStack_.ElementAt(depthStack_.Count() - 1)) return false;
  if (parser_) {
    if (!parser_->NextNode(node_)) {
      kind_ = XmlNodeKind::None;
      elementId_ = -1;
      attributeCount_ = 0;
      return false;
    }
    kind_ = node_.kind;
    if (kind_ == XmlNodeKind::ElementStart) {
      elementId_ = lastStartId_ = ElementNameId(node_.name, false);
      openIds_.push_back(elementId_);
    } else if (kind_ == XmlNodeKind::ElementEnd) {
      elementId_ = ElementNameId(node_.name, true);
      if (!openIds_.empty()) openIds_.pop_back();
    }
    if (kind_ == XmlNodeKind::ElementStart || kind_ == XmlNodeKind::ElementEnd) {
      attributeCount_ = node_.AttributeCount();
      text_.Assign(u"");
    } else {
      text_.Assign(node_.name);
      elementId_ = -1;
      attributeCount_ = 0;
      if (kind_ == XmlNodeKind::Declaration && node_.name == u"xml") {
        const WString declaration = node_.text.ToLower();
        if (WStrFind(declaration.CStr(), u"utf-8")) {
          parser_->SetEncoding(1);
        } else if (WStrFind(declaration.CStr(), u"utf-16")) {
          parser_->SetEncoding(2);
        }
      }
    }
  } else {
    if (current_ >= static_cast<int32_t>(records_.size()) - 1) return false;
    const XmlBinElementReader& record = records_[static_cast<size_t>(++current_)];
    elementId_ = record.nameId;
    attributeCount_ = record.attributeCount;
    kind_ = record.isEnd ? XmlNodeKind::ElementEnd : XmlNodeKind::ElementStart;
  }
  if (kind_ == XmlNodeKind::ElementStart) ++depth_;
  if (kind_ == XmlNodeKind::ElementEnd) --depth_;
  return true;
}

bool XmlBinReader::NextNodeStrict() {
  if (NextNode()) return true;
  if (parser_ && parser_->HasError()) {
    ThrowGameError("%s:%d: %s", source_.CStr(), parser_->Line(), parser_->ErrorMessage().CStr());
  }
  return false;
}

const XmlBinValue* XmlBinReader::GetAttribute(int32_t i) {
  if (kind_ != XmlNodeKind::ElementStart || i < 0 || i >= attributeCount_) {
    ThrowGameError("xml: attribute %d asked of a node with %d", i, kind_ == XmlNodeKind::ElementStart ? attributeCount_ : 0);
  }
  if (!parser_) return BinaryAttribute(i);
  // String::ToLower of the name, as it is hashed and compared.
  scratch_.nameId = Intern<true>(node_.attributes.NameAt(i), node_.attributes.FoldedHashAt(i));
  scratch_.kind = XmlValueKind::Text;
  scratch_.intValue = 0;
  scratch_.floatValue = 0.0f;
  scratch_.text.Assign(node_.attributes.ValueAt(i));
  scratch_.names = &names_;
  return &scratch_;
}

String XmlBinReader::GetElementName() const {
  return elementId_ >= 0 && elementId_ < names_.Count() ? names_.ElementAt(elementId_) : String();
}

void XmlBinReader::PopScope() {
  if (!depthStack_.IsEmpty()) depthStack_.PopBack();
}

void XmlBinReader::RemoveNameListener(const XmlNameListener& listener) {
  const int32_t i = listeners_.IndexOf(listener);
  if (i >= 0) listeners_.RemoveAt(i);
}
