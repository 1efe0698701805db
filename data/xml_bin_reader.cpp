#include "data/xml_bin_reader.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/byte_order.h"
#include "runtime/char_class.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/text.h"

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
  // The records are read straight from the bytes; a refusal there names its place.
  const uint8_t* Here() const { return data_ + pos_; }
  void Seek(const uint8_t* at) { pos_ = static_cast<size_t>(at - data_); }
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

// Bytes of a value by kind (texts: their units up to a zero unit).
constexpr uint8_t kValueBytes[] = {0, 2, 4, 4, 2, 1};

// Bits 2k and 2k + 1 are set when unit k of the sixteen bytes from p is zero.
inline unsigned ZeroUnitBits(const uint8_t* p) {
#if defined(__SSE2__)
  // Lanes of 16 bits line up with the units from p.
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_setzero_si128())));
#else
  unsigned bits = 0;
  for (unsigned k = 0; k < 8; ++k) {
    if (p[2 * k] == 0 && p[2 * k + 1] == 0) bits |= 3u << (2 * k);
  }
  return bits;
#endif
}

// The first zero 16-bit unit from p on (units counted from p), or null when none lies before end.
inline const uint8_t* FindZeroUnit(const uint8_t* p, const uint8_t* end) {
  for (; end - p >= 16; p += 16) {
    if (const unsigned bits = ZeroUnitBits(p)) return p + __builtin_ctz(bits);  // an even step from p
  }
  for (; end - p >= 2; p += 2) {
    if (p[0] == 0 && p[1] == 0) return p;
  }
  return nullptr;
}

// Where a text from p ends: the byte after its zero unit, or null when none lies before end.
inline const uint8_t* PastText(const uint8_t* p, const uint8_t* end) {
  const uint8_t* zero = FindZeroUnit(p, end);
  return zero ? zero + 2 : nullptr;
}

// The record at p of a binary document, checked against the data's end and the name table; where
// it ends, or null when it is broken (the caller says how).
// Inlined, so that two readings in turn share one loop.
__attribute__((always_inline)) inline const uint8_t* ScanRecord(const uint8_t* p, const uint8_t* base,
                                                                const uint8_t* end, int32_t nameLimit,
                                                                XmlBinElementReader& record) {
  if (end - p < 3) return nullptr;
  const int32_t nameId = ReadLE16(p);
  if (nameId >= nameLimit) return nullptr;
  record.nameId = static_cast<uint16_t>(nameId);
  record.isEnd = p[2] != 0;
  if (record.isEnd) {
    record.attributeCount = 0;
    record.firstAttributeAt = static_cast<uint32_t>(p + 3 - base);
    return p + 3;
  }
  if (end - p < 4) return nullptr;
  const int32_t count = p[3];
  record.attributeCount = static_cast<uint8_t>(count);
  p += 4;
  record.firstAttributeAt = static_cast<uint32_t>(p - base);
  // With kRoomy bytes left, an attribute's name id, its kind and a text's first sixteen bytes (or
  // any other value) are there without asking.
  constexpr ptrdiff_t kRoomy = 3 + 16;
  for (int32_t a = 0; a < count; ++a) {
    if (end - p >= kRoomy) [[likely]] {
      if (ReadLE16(p) >= nameLimit) return nullptr;
      const uint8_t kind = p[2];
      p += 3;
      if (kind == 0) {
        // Most values are a few units long: they end in the sixteen bytes that are there.
        if (const unsigned bits = ZeroUnitBits(p)) {
          p += __builtin_ctz(bits) + 2;
          continue;
        }
        const uint8_t* zero = FindZeroUnit(p + 16, end);
        if (!zero) return nullptr;
        p = zero + 2;
      } else {
        if (kind > 5) return nullptr;
        p += kValueBytes[kind];
      }
      continue;
    }
    if (end - p < 3 || ReadLE16(p) >= nameLimit) return nullptr;
    const uint8_t kind = p[2];
    p += 3;
    if (kind == 0) {
      p = PastText(p, end);
      if (!p) return nullptr;
    } else {
      if (kind > 5 || end - p < kValueBytes[kind]) return nullptr;
      p += kValueBytes[kind];
    }
  }
  return p;
}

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
  records_.reset();
  recordCount_ = 0;
  places_.clear();
  placesOf_ = -1;
  current_ = -1;
  nameIndex_.Clear();
  openIds_.clear();
  lastChildIds_.clear();
  elementSpellings_.clear();
  attributeGuesses_.clear();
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
  parser_->elementNamesAsViews = true;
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
  // The records, checked whole: each keeps where its attributes begin. Every record takes 3 bytes
  // at least.
  const int32_t recordCount = in.Count(3, "record");
  if (bytes_.size() > UINT32_MAX) in.Refuse("it is larger than 4 GB");
  size_t i = 0;
  const auto count = static_cast<size_t>(recordCount);
  constexpr size_t kSecondReadingFrom = 4096, kTrialRecords = 16;
  // A large document's records have room for a second reading's as many again (see below).
  records_ = std::make_unique_for_overwrite<XmlBinElementReader[]>(count >= kSecondReadingFrom ? 2 * count : count);
  const int32_t nameLimit = names_.Count();
  const uint8_t* const base = bytes_.data();
  const uint8_t* const end = base + bytes_.size();
  const uint8_t* p = in.Here();
  // Says what is wrong with the record at `at`, which ScanRecord found broken.
  const auto refuse = [&](const uint8_t* at) {
    const auto refuseAt = [&](const uint8_t* place) -> ByteCursor& {
      in.Seek(place);
      return in;
    };
    if (end - at < 3) refuseAt(end).Refuse("it ends too early");
    const int32_t nameId = ReadLE16(at);
    if (nameId >= nameLimit) refuseAt(at).Refuse("element name id %d is not in the name table", nameId);
    if (at[2] != 0) refuseAt(at).Refuse("record is broken");  // an end record: ScanRecord took it
    if (end - at < 4) refuseAt(end).Refuse("it ends too early");
    const uint8_t* q = at + 4;
    for (int32_t a = 0; a < at[3]; ++a) {
      if (end - q < 3) refuseAt(end).Refuse("it ends too early");
      const int32_t valueNameId = ReadLE16(q);
      if (valueNameId >= nameLimit) refuseAt(q).Refuse("attribute name id %d is not in the name table", valueNameId);
      const uint8_t kind = q[2];
      q += 3;
      if (kind > 5) refuseAt(q - 1).Refuse("value kind %d is unknown", kind);
      q = kind == 0 ? PastText(q, end) : end - q < kValueBytes[kind] ? nullptr : q + kValueBytes[kind];
      if (!q) refuseAt(end).Refuse("it ends too early");
    }
    refuseAt(at).Refuse("record is broken");
  };
  // Each record can only be read once the one before has ended, which leaves most of the machine
  // idle; so a large document is also read from its middle on, in turn with the reading from its
  // start, as though the middle began a record. That second reading is kept only once the first
  // comes to a record where the second has been (from there on both read the same records); until
  // then nothing of it counts. Until it has read kTrialRecords records in a row, a place that does
  // not read as a record starts it afresh a byte on; after that, such a place ends it. Every
  // refusal comes from the first. The second reading puts its records after room for all of them;
  // the first moves them down to their place when it meets them.
  if (count >= kSecondReadingFrom) {
    XmlBinElementReader* const secondRecords = records_.get() + count;
    const uint8_t* secondFrom = p + (end - p) / 2;  // where the second reading's present attempt began
    const uint8_t* second = secondFrom;
    size_t secondCount = 0;
    // The trial: both read in turn until the second has read kTrialRecords records in a row.
    while (secondCount < kTrialRecords && secondFrom > p && i < count) {
      const uint8_t* next = ScanRecord(p, base, end, nameLimit, records_[i]);
      if (!next) refuse(p);
      p = next;
      ++i;
      const uint8_t* after = ScanRecord(second, base, end, nameLimit, secondRecords[secondCount]);
      if (after) {
        second = after;
        ++secondCount;
      } else {
        second = ++secondFrom;
        secondCount = 0;
      }
    }
    // Both read in turn, with nothing else in the loop, until the first comes to where the second
    // began or the second comes to a place that does not read as a record.
    if (secondCount >= kTrialRecords) {
      while (p < secondFrom && i < count && secondCount < count) {
        const uint8_t* next = ScanRecord(p, base, end, nameLimit, records_[i]);
        const uint8_t* after = ScanRecord(second, base, end, nameLimit, secondRecords[secondCount]);
        if (!next) refuse(p);
        p = next;
        ++i;
        if (!after) break;
        second = after;
        ++secondCount;
      }
    }
    // The first reading alone, until it meets the second or goes past it (then it was no record).
    // Where record k of the second reading begins:
    const auto secondAt = [&](size_t k) {
      const XmlBinElementReader& record = secondRecords[k];
      return base + record.firstAttributeAt - (record.isEnd ? 3 : 4);
    };
    for (size_t match = 0; i < count && secondCount > 0;) {
      if (p >= secondFrom) {
        while (match < secondCount && secondAt(match) < p) ++match;
        if (match == secondCount) break;
        if (secondAt(match) == p) {
          const size_t taken = std::min(secondCount - match, count - i);
          std::copy_n(secondRecords + match, taken, &records_[i]);
          i += taken;
          p = match + taken < secondCount ? secondAt(match + taken) : second;
          break;
        }
      }
      const uint8_t* next = ScanRecord(p, base, end, nameLimit, records_[i]);
      if (!next) refuse(p);
      p = next;
      ++i;
    }
  }
  for (; i < count; ++i) {
    const uint8_t* next = ScanRecord(p, base, end, nameLimit, records_[i]);
    if (!next) refuse(p);
    p = next;
  }
  recordCount_ = count;
}

const XmlBinValue* XmlBinReader::BinaryAttribute(int32_t i) {
  if (placesOf_ != current_) {
    // The record's attributes, one after the other (the document was checked when it loaded).
    const XmlBinElementReader& record = records_[static_cast<size_t>(current_)];
    places_.resize(record.attributeCount);
    const uint8_t* const base = bytes_.data();
    const uint8_t* p = base + record.firstAttributeAt;
    for (Place& place : places_) {
      place.at = static_cast<uint32_t>(p - base);
      const uint8_t kind = p[2];
      p += 3;
      if (kind == 0) {
        const uint8_t* after = PastText(p, base + bytes_.size());
        place.units = static_cast<uint32_t>((after - p) / 2 - 1);
        p = after;
      } else {
        p += kValueBytes[kind];
      }
    }
    placesOf_ = current_;
  }
  const Place& place = places_[static_cast<size_t>(i)];
  const uint8_t* p = bytes_.data() + place.at;
  XmlBinValue& v = scratch_;
  v.nameId = ReadLE16(p);
  v.kind = static_cast<XmlValueKind>(p[2]);
  p += 3;
  v.intValue = 0;
  v.floatValue = 0.0f;
  switch (v.kind) {
    case XmlValueKind::Text: {
      // Most values are short: their units go through a buffer on the stack.
      char16_t shortText[16];
      char16_t* units = shortText;
      if (place.units > std::size(shortText)) {
        units_.resize(place.units);
        units = units_.data();
      }
      for (size_t k = 0; k < place.units; ++k) units[k] = static_cast<char16_t>(ReadLE16(p + 2 * k));
      v.text.Assign(std::u16string_view(units, place.units));
      v.names = &names_;
      return &v;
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
  v.text.Assign(u"");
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
    names_.Append(String(strLowerAscii(name)));
  } else {
    names_.Append(String(name));
  }
  nameIndex_.Insert(hash, id);
  ReportName(names_.ElementAt(id), id);
  return id;
}

int32_t XmlBinReader::ElementNameId(std::u16string_view name, bool isEnd) {
  // WString::ToLower, then the low byte of each unit; ASCII without a branch on the letter's case.
  const auto lower = [](char16_t u) {
    if (u >= 0x80) return static_cast<char>(LowerUnit(u) & 0xFF);
    return static_cast<char>(u + (static_cast<unsigned>(u - u'A') < 26u ? 0x20 : 0));
  };
  const auto sameAs = [&](int32_t id) {
    const String& known = names_.ElementAt(id);
    if (known.Length() != static_cast<int32_t>(name.size())) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      if (lower(name[i]) != known[static_cast<int32_t>(i)]) return false;
    }
    return true;
  };
  // Most ends close the element last opened, and most starts repeat the sibling before.
  int32_t guess = -1;
  if (isEnd) {
    if (!openIds_.empty()) guess = openIds_.back();
  } else if (openIds_.size() < lastChildIds_.size()) {
    guess = lastChildIds_[openIds_.size()];
  }
  if (guess >= 0) {
    const auto at = static_cast<size_t>(guess);
    if (at < elementSpellings_.size() && elementSpellings_[at].size() == name.size() &&
        std::memcmp(elementSpellings_[at].data(), name.data(), name.size() * sizeof(char16_t)) == 0) {
      return guess;
    }
    if (sameAs(guess)) {
      if (at >= elementSpellings_.size()) elementSpellings_.resize(at + 1);
      elementSpellings_[at] = name;
      return guess;
    }
  }
  lowered_.resize(name.size());
  for (size_t i = 0; i < name.size(); ++i) lowered_[i] = lower(name[i]);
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
      elementId_ = ElementNameId(node_.nameView, false);
      if (lastChildIds_.size() <= openIds_.size()) lastChildIds_.resize(openIds_.size() + 1, -1);
      lastChildIds_[openIds_.size()] = elementId_;
      openIds_.push_back(elementId_);
    } else if (kind_ == XmlNodeKind::ElementEnd) {
      elementId_ = ElementNameId(node_.nameView, true);
      if (!openIds_.empty()) openIds_.pop_back();
    }
    if (kind_ == XmlNodeKind::ElementStart || kind_ == XmlNodeKind::ElementEnd) {
      attributeCount_ = node_.AttributeCount();
      if (!text_.IsEmpty()) text_.Assign(u"");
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
    if (current_ >= static_cast<int32_t>(recordCount_) - 1) return false;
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
  // String::ToLower of the name, as it is hashed and compared; most elements spell their
  // attributes as the last one did.
  // Two guesses a place, the one met last first: elements of two kinds often take turns.
  const std::string_view name = node_.attributes.NameAt(i);
  const auto at = 2 * static_cast<size_t>(i);
  if (at < attributeGuesses_.size() && attributeGuesses_[at].spelling == name) {
    scratch_.nameId = attributeGuesses_[at].id;
  } else if (at < attributeGuesses_.size() && attributeGuesses_[at + 1].spelling == name) {
    scratch_.nameId = attributeGuesses_[at + 1].id;
  } else {
    scratch_.nameId = Intern<true>(name, node_.attributes.FoldedHashAt(i));
    if (at < 2 * kAttributeGuesses) {
      if (at >= attributeGuesses_.size()) attributeGuesses_.resize(at + 2);
      std::swap(attributeGuesses_[at], attributeGuesses_[at + 1]);
      attributeGuesses_[at].spelling.assign(name);
      attributeGuesses_[at].id = scratch_.nameId;
    }
  }
  scratch_.kind = XmlValueKind::Text;
  scratch_.intValue = 0;
  scratch_.floatValue = 0.0f;
  node_.attributes.CopyValueTo(i, scratch_.text);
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
