#include "data/xml_parser.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "data/xml_name_index.h"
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

// A name as read becomes the node's name with its entities decoded.
void DecodeInto(std::u16string_view raw, WString& out) {
  if (raw.find(u'&') == std::u16string_view::npos) {
    out.Assign(raw);
  } else {
    out = DecodeXmlEntities(raw);
  }
}

// A name that reads back as itself between "</" and ">": no blanks, quotes, brackets or controls,
// and no '/' (which would split it in the element path).
bool IsPlainName(std::u16string_view name) {
  for (const char16_t c : name) {
    if (c <= u' ' || c == u'"' || c == u'<' || c == u'>' || c == u'/' || IsBlankUnit(c)) return false;
  }
  return true;
}

// Bytes read as 8-bit characters (ASCII, or ISO 8859-1 through the 8-bit decoder).
inline void AppendBytes(const uint8_t* from, const uint8_t* to, std::u16string& target) {
  const size_t old = target.size();
  target.resize(old + static_cast<size_t>(to - from));
  strWidenBytes(from, static_cast<size_t>(to - from), target.data() + old);
}

// Per byte, the runs it ends (bits kStop...) and whether it is an ASCII blank.
constexpr uint8_t kStopText = 1;        // names, text and values outside quotes
constexpr uint8_t kStopAttrName = 2;    // an attribute's name outside quotes
constexpr uint8_t kStopQuoted = 4;      // anything inside quotes
constexpr uint8_t kStopQuotedName = 8;  // an attribute's name inside quotes
constexpr uint8_t kStopComment = 16;
constexpr uint8_t kNotAscii = 32;  // what the UTF-8 decoder must read itself
constexpr uint8_t kAsciiBlank = 64;
constexpr uint8_t kAmpersand = 128;

struct RunTable {
  uint8_t flags[256] = {};
  RunTable() {
    for (int b = 0; b < 256; ++b) {
      const auto c = static_cast<char16_t>(b);  // the 8-bit decoder's character of the byte
      uint8_t f = 0;
      // Outside quotes the step decides on quotes, brackets, blanks and control characters.
      if (c < u'!' || c == u'"' || c == u'<' || c == u'>' || IsBlankUnit(c)) f |= kStopText | kStopAttrName;
      if (c == u'=') f |= kStopAttrName | kStopQuotedName;
      if (c == u'"') f |= kStopQuoted | kStopQuotedName;
      if (c == u'>') f |= kStopComment;
      if (b >= 0x80) f |= kNotAscii;
      if (b < 0x80 && IsBlankUnit(c)) f |= kAsciiBlank;
      if (c == u'&') f |= kAmpersand;
      flags[b] = f;
    }
  }
};
const RunTable kRunTable;

// The first byte from p on whose flags have a `stop` bit (end when there is none), adding the line
// feeds on the way to `lines` (runs outside quotes stop at them anyway). Sixteen bytes at a time:
// a quick test picks the bytes that may matter (a superset of every kind of run's stops), the
// table decides.
inline const uint8_t* FindStop(const uint8_t* p, const uint8_t* end, uint8_t stop, int32_t& lines) {
#if defined(__SSE2__)
  const bool outsideQuotes = stop & (kStopText | kStopAttrName);
  const __m128i space = _mm_set1_epi8(0x20);
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i maybe = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
    maybe = _mm_or_si128(maybe, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8('='))));
    if (outsideQuotes) {
      maybe = _mm_or_si128(maybe, _mm_cmpeq_epi8(_mm_max_epu8(v, space), space));  // blanks and controls
      maybe = _mm_or_si128(maybe, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    } else {
      maybe = _mm_or_si128(maybe, _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    }
    // Bytes from 128 on (the high bit) may stop too.
    for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(maybe) | _mm_movemask_epi8(v)); bits != 0; bits &= bits - 1) {
      const uint8_t* at = p + __builtin_ctz(bits);
      if (kRunTable.flags[*at] & stop) return at;
      if (*at == '\n') ++lines;
    }
    p += 16;
  }
#endif
  for (; p != end && !(kRunTable.flags[*p] & stop); ++p) {
    if (*p == '\n') ++lines;
  }
  return p;
}

}  // namespace

void XmlNode::Reset() {
  kind = XmlNodeKind::None;
  parentPath = {};
  nameView = {};
  if (!name.IsEmpty()) name.Assign(u"");
  if (!text.IsEmpty()) text.Assign(u"");
  attributes.Clear();
}

// --- XmlAttributeList ------------------------------------------------------------------------

void XmlAttributeList::Clear() {
  entries_.clear();
  order_.clear();
  seen_ = 0;
  unresolved_ = false;
  namesUsed_ = valuesUsed_ = 0;
  recordsBuilt_ = false;
}

inline char16_t* XmlAttributeList::GrowValues(size_t n) {
  if (values_.size() - valuesUsed_ < n) [[unlikely]] values_.resize(std::max(values_.size() * 2, valuesUsed_ + n));
  char16_t* at = values_.data() + valuesUsed_;
  valuesUsed_ += n;
  return at;
}

XmlAttributeList::Entry& XmlAttributeList::Place(std::string_view name, bool held) {
  recordsBuilt_ = false;
  // The folded hash serves the reader too; names that differ only in case share it, and the exact
  // comparison tells them apart.
  const uint32_t hash = XmlNameHash<true>(name);
  int32_t at = -1;
  if (entries_.size() < kScanned) {
    const uint64_t bit = uint64_t{1} << (hash >> 26);
    if (seen_ & bit) {
      for (size_t e = 0; e < entries_.size() && at < 0; ++e) {
        if (entries_[e].hash == hash && XmlSameName(NameOf(entries_[e]), name)) at = static_cast<int32_t>(e);
      }
    }
    seen_ |= bit;
  } else {
    unresolved_ = true;
  }
  if (at < 0 && held) {
    at = static_cast<int32_t>(entries_.size());
    entries_.push_back(Entry{0, name.size(), 0, 0, hash, name.data()});
  } else if (at < 0) {
    at = static_cast<int32_t>(entries_.size());
    if (names_.size() - namesUsed_ < name.size()) names_.resize(std::max(names_.size() * 2, namesUsed_ + name.size()));
    std::copy(name.begin(), name.end(), names_.data() + namesUsed_);
    entries_.push_back(Entry{namesUsed_, name.size(), 0, 0, hash, nullptr});
    namesUsed_ += name.size();
  }
  order_.push_back(at);
  Entry& entry = entries_[static_cast<size_t>(at)];
  entry.value = valuesUsed_;  // a name given again leaves its old value behind
  entry.heldValue = nullptr;
  return entry;
}

void XmlAttributeList::Resolve() {
  if (!unresolved_) return;
  unresolved_ = false;
  recordsBuilt_ = false;
  // Hash above, entry below, sorted by hash in four stable passes of a byte each: entries of one
  // hash stay in the order they were listed.
  const size_t n = entries_.size();
  keys_.resize(n);
  sorted_.resize(n);
  for (size_t e = 0; e < n; ++e) keys_[e] = uint64_t{entries_[e].hash} << 32 | e;
  for (int shift = 32; shift < 64; shift += 8) {
    size_t counts[257] = {};
    for (const uint64_t k : keys_) ++counts[((k >> shift) & 0xFF) + 1];
    for (size_t b = 1; b < 257; ++b) counts[b] += counts[b - 1];
    for (const uint64_t k : keys_) sorted_[counts[(k >> shift) & 0xFF]++] = k;
    keys_.swap(sorted_);
  }
  // Within a run of one hash, names sorted by text (then by entry) lie together; each group of one
  // name becomes its first entry with the value of its last.
  sameAs_.resize(n);
  for (size_t e = 0; e < n; ++e) sameAs_[e] = static_cast<int32_t>(e);
  bool merged = false;
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && keys_[j] >> 32 == keys_[i] >> 32) ++j;
    if (j - i > 1) {
      const auto nameOf = [&](uint64_t k) { return NameOf(entries_[static_cast<uint32_t>(k)]); };
      std::sort(keys_.begin() + static_cast<std::ptrdiff_t>(i), keys_.begin() + static_cast<std::ptrdiff_t>(j),
                [&](uint64_t a, uint64_t b) {
                  const int c = nameOf(a).compare(nameOf(b));
                  return c != 0 ? c < 0 : a < b;
                });
      for (size_t g = i; g < j;) {
        size_t h = g + 1;
        while (h < j && nameOf(keys_[h]) == nameOf(keys_[g])) ++h;
        if (h - g > 1) {
          const auto first = static_cast<uint32_t>(keys_[g]);
          const auto last = static_cast<uint32_t>(keys_[h - 1]);
          entries_[first].value = entries_[last].value;
          entries_[first].valueLength = entries_[last].valueLength;
          entries_[first].heldValue = entries_[last].heldValue;
          for (size_t k = g + 1; k < h; ++k) sameAs_[static_cast<uint32_t>(keys_[k])] = static_cast<int32_t>(first);
          merged = true;
        }
        g = h;
      }
    }
    i = j;
  }
  if (merged) {
    for (int32_t& e : order_) e = sameAs_[static_cast<size_t>(e)];
  }
}

void XmlAttributeList::Add(std::u16string_view name, std::u16string_view value) {
  key_.resize(name.size());
  for (size_t i = 0; i < name.size(); ++i) key_[i] = static_cast<char>(name[i] & 0xFF);
  Add(std::string_view(key_), value);
}

void XmlAttributeList::Add(std::string_view name, std::u16string_view value) {
  Entry& entry = Place(name);
  entry.valueLength = value.size();
  std::copy(value.begin(), value.end(), GrowValues(value.size()));
}

void XmlAttributeList::Add(std::string_view name, const uint8_t* value, size_t valueLength) {
  Entry& entry = Place(name, true);
  entry.valueLength = valueLength;
  entry.heldValue = value;
  GrowValues(valueLength);
}

void XmlAttributeList::Widen(const Entry& e) const {
  strWidenBytes(e.heldValue, e.valueLength, values_.data() + e.value);
  e.heldValue = nullptr;
}

bool XmlAttributeList::LastValueEndsInSlash() const {
  const Entry& e = EntryAt(Count() - 1);
  if (e.valueLength == 0) return false;
  const size_t last = e.valueLength - 1;
  return (e.heldValue ? char16_t{e.heldValue[last]} : values_[e.value + last]) == u'/';
}

void XmlAttributeList::DropLastUnitOfLastValue() {
  recordsBuilt_ = false;
  --entries_[static_cast<size_t>(order_.back())].valueLength;
}

const XmlAttribute& XmlAttributeList::ElementAt(int32_t i) const {
  if (!recordsBuilt_) {
    records_.resize(entries_.size());
    for (size_t e = 0; e < entries_.size(); ++e) {
      const Entry& entry = entries_[e];
      if (entry.heldValue) Widen(entry);
      records_[e].name.Assign(NameOf(entry));
      records_[e].value.Assign(std::u16string_view(values_.data() + entry.value, entry.valueLength));
    }
    recordsBuilt_ = true;
  }
  return records_[static_cast<size_t>(order_[static_cast<size_t>(i)])];
}

// --- XMLParser -------------------------------------------------------------------------------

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
  pathLength_ = 0;
  slashes_.clear();
  pendingEnd_ = false;
  mismatchPending_ = false;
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
  mismatchPending_ = false;
  errorMessage_ = String(message);
  return false;
}

const String& XMLParser::ErrorMessage() const {
  if (mismatchPending_) WriteMismatchMessage();
  return errorMessage_;
}

// --- The element path ------------------------------------------------------------------------

void XMLParser::PushPath(std::u16string_view name) {
  size_t at = pathLength_;
  const size_t slot = at + (at > 0 ? 1 : 0);
  const bool staged = !path_.empty() && name.data() == path_.data() + slot;
  if (path_.size() < slot + name.size()) path_.resize(std::max(slot + name.size(), path_.size() * 2));
  if (at > 0) {
    slashes_.push_back(at);
    path_[at++] = u'/';
  }
  if (staged) {
    for (size_t i = 0; i < name.size(); ++i) {
      if (name[i] == u'/') slashes_.push_back(at + i);
    }
    at += name.size();
  } else {
    for (const char16_t c : name) {
      if (c == u'/') slashes_.push_back(at);
      path_[at++] = c;
    }
  }
  pathLength_ = at;
}

std::u16string_view XMLParser::StageName(const uint8_t* from, const uint8_t* to) {
  const size_t slot = pathLength_ + (pathLength_ > 0 ? 1 : 0);
  const auto n = static_cast<size_t>(to - from);
  if (path_.size() < slot + n) path_.resize(std::max(slot + n, path_.size() * 2));
  strWidenBytes(from, n, path_.data() + slot);
  return {path_.data() + slot, n};
}

std::u16string_view XMLParser::LastPathPart() const {
  const size_t start = slashes_.empty() ? 0 : slashes_.back() + 1;
  return {path_.data() + start, pathLength_ - start};
}

void XMLParser::PopPath() {
  const size_t length = slashes_.empty() ? 0 : slashes_.back();
  if (mismatchPending_ && length < mismatchOpenEnd_) WriteMismatchMessage();  // its name may be overwritten next
  if (!slashes_.empty()) slashes_.pop_back();
  pathLength_ = length;
}

void XMLParser::ReportMismatch(std::u16string_view endName) {
  error_ = true;
  mismatchPending_ = true;
  mismatchEnd_.resize(endName.size());
  for (size_t i = 0; i < endName.size(); ++i) mismatchEnd_[i] = static_cast<char>(endName[i] & 0xFF);
  const std::u16string_view open = LastPathPart();
  mismatchOpenStart_ = static_cast<size_t>(open.data() - path_.data());
  mismatchOpenEnd_ = mismatchOpenStart_ + open.size();
}

void XMLParser::WriteMismatchMessage() const {
  mismatchPending_ = false;
  std::string message = "End '" + mismatchEnd_ + "' Doesn't Match Start '";
  for (size_t i = mismatchOpenStart_; i < mismatchOpenEnd_; ++i) message.push_back(static_cast<char>(path_[i] & 0xFF));
  message += "'";
  errorMessage_ = String(std::move(message));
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
    const size_t start = pos_;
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
    // The byte-order mark: only the data's first character. A U+FEFF anywhere after it (in a
    // value, after the declaration that chose this decoder) is a character like any other.
    if (value == 0xFEFF && atStart_ && start == 0) {
      atStart_ = false;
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

// --- Runs ------------------------------------------------------------------------------------
//
// Most characters need no decision of their own: the letters of a name, the digits of a value, the
// blanks between tags. Where the input is read byte by byte (the 8-bit and UTF-8 decoders with
// nothing pushed back), such runs are taken straight from the bytes; the character that ends a run
// goes through the full step below. A run takes exactly what the step would take one by one.

void XMLParser::SkipBlanks() {
  const uint8_t* p = data_ + pos_;
  const uint8_t* const end = data_ + size_;
  while (p != end && (kRunTable.flags[*p] & kAsciiBlank)) {
    if (*p == '\n') ++line_;
    ++p;
  }
  pos_ = static_cast<size_t>(p - data_);
}

size_t XMLParser::AppendRun(uint8_t stopMask, std::u16string& target) {
  const uint8_t* const start = data_ + pos_;
  const uint8_t* const end = data_ + size_;
  const uint8_t* p = FindStop(start, end, stopMask, line_);
  const size_t n = static_cast<size_t>(p - start);
  if (n == 0) return 0;
  AppendBytes(start, p, target);
  pos_ += n;
  return n;
}

void XMLParser::TakeRun(XmlNodeKind kind) {
  const uint8_t notAscii = decoder_ == Decoder::Utf8 ? kNotAscii : 0;
  switch (kind) {
    case XmlNodeKind::Comment:
      AppendRun(kStopComment | notAscii, text_);
      return;
    case XmlNodeKind::Text:
    case XmlNodeKind::ElementStart:
    case XmlNodeKind::ElementEnd:
      break;
    default:
      return;  // declarations: one by one
  }
  if (!inQuotes_ && (pendingBlank_ || name_.empty())) {
    SkipBlanks();  // a further blank changes nothing
    return;
  }
  if (pendingBlank_) return;  // the next character decides what the blank meant
  const uint8_t plain = (inQuotes_ ? kStopQuoted : kStopText) | notAscii;
  if (kind != XmlNodeKind::ElementStart || !attributePart_) {
    AppendRun(plain, name_);
  } else if (!inValue_) {
    AppendRun((inQuotes_ ? kStopQuotedName : kStopAttrName) | notAscii, attrName_);
  } else if (AppendRun(plain, attrValue_) > 0) {
    valueBegun_ = true;
  }
}

// --- Nodes -----------------------------------------------------------------------------------

void XMLParser::StartAttribute() {
  attrName_.clear();
  attrValue_.clear();
  inValue_ = false;
  valueBegun_ = false;
}

void XMLParser::AddAttribute(XmlNode& node) {
  if (attrName_.empty() || attrName_ == u"/") return;
  std::u16string_view name = attrName_;
  if (name.find(u'&') != std::u16string_view::npos) {
    decoded_ = DecodeXmlEntities(name).Std();
    name = decoded_;
  }
  if (attrValue_.find(u'&') == std::u16string::npos) {
    node.attributes.Add(name, attrValue_);
  } else {
    node.attributes.Add(name, DecodeXmlEntities(attrValue_).View());
  }
}

// The '>' of an element start.
bool XMLParser::CompleteStartTag(XmlNode& node, std::u16string_view name) {
  const bool bareSlash = attrName_ == u"/" && !inValue_;
  AddAttribute(node);
  node.attributes.Resolve();
  bool empty = false;
  if (bareSlash) {
    empty = true;
  } else if (node.attributes.IsEmpty()) {
    if (!name.empty() && name.back() == u'/') {
      name.remove_suffix(1);
      empty = true;
    }
  } else {
    // The last value loses its '/' wherever its name stands.
    if (node.attributes.LastValueEndsInSlash()) {
      node.attributes.DropLastUnitOfLastValue();
      empty = true;
    }
  }
  return OpenElement(node, name, empty);
}

bool XMLParser::OpenElement(XmlNode& node, std::u16string_view name, bool empty) {
  node.attributes.Resolve();
  if (empty) {
    if (IsPlainName(name)) {
      pendingEnd_ = true;
    } else {
      PushBack(u"</" + std::u16string(name) + u">");  // read back as it stands, with all that it may bring
    }
  }
  PushPath(name);
  node.parentPath = {path_.data(), node.parentPath.size()};  // the path may have moved
  GiveName(node, {path_.data() + pathLength_ - name.size(), name.size()}, true);
  return true;
}

void XMLParser::GiveName(XmlNode& node, std::u16string_view raw, bool inPath) {
  if (inPath && elementNamesAsViews && raw.find(u'&') == std::u16string_view::npos) {
    node.nameView = raw;  // the path keeps it until the next call, even once popped
    return;
  }
  DecodeInto(raw, node.name);
  node.nameView = node.name.View();
}

// The '>' of an element end.
bool XMLParser::CompleteEndTag(XmlNode& node) {
  if (pathLength_ == 0) return Fail("Unexpected End");
  if (LastPathPart() != name_) {
    ReportMismatch(name_);
    return false;
  }
  GiveName(node, LastPathPart(), true);
  PopPath();
  return true;
}

// A tag in its common form, straight from the bytes: "<name", then attributes `name="value"`
// after blanks, then "/>" or ">"; or "</name>". Each part leaves the parser as the step would
// have left it after the same characters, so at anything else the step takes over where this
// stops. True when the tag is complete, with NextNode's result in `result`.
bool XMLParser::TakeTag(XmlNode& node, bool& result) {
  const uint8_t notAscii = decoder_ == Decoder::Utf8 ? kNotAscii : 0;
  const uint8_t* const flags = kRunTable.flags;
  const uint8_t* const end = data_ + size_;
  const uint8_t* p = data_ + pos_ + 1;
  if (p == end) return false;
  const bool isEnd = *p == '/';
  if (isEnd) ++p;
  const uint8_t* q = FindStop(p, end, kStopText | notAscii, line_);
  if (q == p || (!isEnd && (*p == '?' || *p == '!'))) return false;  // declarations, comments: for the step
  node.kind = isEnd ? XmlNodeKind::ElementEnd : XmlNodeKind::ElementStart;
  pos_ = static_cast<size_t>(q - data_);
  if (isEnd) {
    if (q == end || *q != '>') {
      AppendBytes(p, q, name_);
      return false;
    }
    ++pos_;
    // The end of the element last opened, compared with its name in the path as it stands.
    const std::u16string_view open = LastPathPart();
    if (pathLength_ > 0 && open.size() == static_cast<size_t>(q - p) &&
        std::equal(p, q, open.begin(), [](uint8_t b, char16_t u) { return char16_t{b} == u; })) {
      GiveName(node, open, true);
      PopPath();
      result = true;
      return true;
    }
    AppendBytes(p, q, name_);
    result = CompleteEndTag(node);
    return true;
  }
  const std::u16string_view tagName = StageName(p, q);
  node.parentPath = {path_.data(), node.parentPath.size()};  // the path may have moved

  // A run from `from` that ends at `stop` bits; `ampersand` tells whether it holds an '&'.
  const auto scan = [&](const uint8_t* from, uint8_t stop, bool& ampersand) {
    for (;;) {
      from = FindStop(from, end, stop | kAmpersand, line_);
      if (from == end || *from != '&') return from;
      ampersand = true;
      ++from;
    }
  };
  // The attribute being read, as bytes of the input: listed when the next one begins or the tag
  // ends, or handed to the step as its attribute being read.
  const uint8_t *name = nullptr, *nameEnd = nullptr, *value = nullptr, *valueEnd = nullptr;
  bool entities = false;  // an '&' in its name or value
  const auto giveAttribute = [&] {
    if (name) AppendBytes(name, nameEnd, attrName_);
    if (value) AppendBytes(value, valueEnd, attrValue_);
  };
  const auto handOver = [&] {
    name_.assign(tagName);
    giveAttribute();
    return false;
  };
  const auto list = [&] {
    if (!name) return;
    if (entities) {
      giveAttribute();  // entities are decoded as the step does it
      AddAttribute(node);
      StartAttribute();
    } else {
      node.attributes.Add(std::string_view(reinterpret_cast<const char*>(name), static_cast<size_t>(nameEnd - name)),
                          value, static_cast<size_t>(valueEnd - value));
    }
    name = value = nullptr;
  };
  for (;;) {
    p = data_ + pos_;
    if (p == end) return handOver();
    if (*p == '>') {
      ++pos_;
      list();
      result = CompleteStartTag(node, tagName);
      return true;
    }
    if (*p == '/' && name && p + 1 != end && p[1] == '>') {
      // Right after a closing quote the '/' joins the value, and the last value's '/' makes the
      // element empty and goes: the value stays as quoted.
      pos_ += 2;
      list();
      result = OpenElement(node, tagName, true);
      return true;
    }
    if (!(flags[*p] & kAsciiBlank)) return handOver();
    if (*p == ' ' && p + 1 != end && !(flags[p[1]] & kAsciiBlank)) {
      ++pos_;  // the usual single space
    } else {
      SkipBlanks();
    }
    pendingBlank_ = true;
    p = data_ + pos_;
    if (p != end && *p == '>') continue;

    // The next attribute: its name, '=', a quoted value.
    bool nameEntities = false;
    q = scan(p, kStopAttrName | notAscii, nameEntities);
    if (q == p || *p == '/') return handOver();
    pendingBlank_ = false;
    list();
    attributePart_ = true;
    StartAttribute();
    name = p;
    nameEnd = q;
    entities = nameEntities;
    pos_ = static_cast<size_t>(q - data_);
    if (q == end || *q != '=') return handOver();
    inValue_ = true;
    if (++q == end || *q != '"') {
      pos_ = static_cast<size_t>(q - data_);
      return handOver();
    }
    inQuotes_ = true;
    value = ++q;
    q = scan(q, kStopQuoted | notAscii, entities);
    valueEnd = q;
    if (q != value) valueBegun_ = true;
    pos_ = static_cast<size_t>(q - data_);
    if (q == end || *q != '"') return handOver();
    inQuotes_ = false;
    valueBegun_ = true;
    ++pos_;
  }
}

bool XMLParser::NextNode(XmlNode& node) {
  error_ = false;  // the message stays until the next error
  node.Reset();
  node.parentPath = ElementPath();
  name_.clear();
  text_.clear();
  inQuotes_ = pendingBlank_ = attributePart_ = false;
  StartAttribute();

  if (pendingEnd_) {
    // The end of an empty element: what reading "</name>" back would give.
    pendingEnd_ = false;
    node.kind = XmlNodeKind::ElementEnd;
    GiveName(node, LastPathPart(), true);
    PopPath();
    return true;
  }

  for (;;) {
    if (CanTakeRuns()) {
      if (node.kind == XmlNodeKind::None) {
        SkipBlanks();  // blanks before a node do nothing
        bool result = false;
        if (pos_ < size_ && data_[pos_] == '<' && TakeTag(node, result)) return result;
      } else {
        TakeRun(node.kind);
      }
    }
    char16_t c = 0;
    const Got got = NextChar(c);
    if (got != Got::Char) {
      if (got == Got::Illegal) Fail("Illegal Character");
      if (node.kind != XmlNodeKind::None) Fail("Unexpected End of File");
      return false;
    }

    switch (node.kind) {
      case XmlNodeKind::Comment:
        text_.push_back(c);
        if (c == u'>' && EndsWith(text_, "-->")) {
          text_.erase(text_.size() - 3);
          if (keepComments) {
            node.name.Assign(u"!--");
            node.nameView = node.name.View();
            node.text.Assign(text_);
            return true;
          }
          node.Reset();  // dropped: go on with the next node
          node.parentPath = ElementPath();
          name_.clear();
          text_.clear();
          StartAttribute();
          attributePart_ = pendingBlank_ = inQuotes_ = false;
        }
        continue;

      case XmlNodeKind::Declaration: {
        std::u16string& target = (text_.empty() && !IsAsciiSpace(c)) ? name_ : text_;
        target.push_back(c);
        if (c == u'>' && EndsWith(target, "?>")) {
          target.erase(target.size() - 2);
          GiveName(node, name_, false);
          node.text.Assign(text_);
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
      inQuotes_ = !inQuotes_;
      if (inTag) {
        if (!inQuotes_) valueBegun_ = true;  // a closing quote completes the value
        continue;
      }
      append = true;  // in text the quote is text
    } else if (inQuotes_) {
      append = true;
    } else if (c == u'<') {
      if (node.kind == XmlNodeKind::Text) {
        if (pendingBlank_) name_.push_back(u' ');
        PushBack(u"<");
        GiveName(node, name_, false);
        return true;
      }
      if (node.kind != XmlNodeKind::None) return Fail("Unexpected '<'");
      node.kind = XmlNodeKind::ElementStart;
      continue;
    } else if (c == u'>') {
      if (node.kind == XmlNodeKind::ElementStart) return CompleteStartTag(node, name_);
      if (node.kind == XmlNodeKind::ElementEnd) return CompleteEndTag(node);
      return Fail("Unexpected '>'");
    } else if (c == u'/' && node.kind == XmlNodeKind::ElementStart && name_.empty()) {
      node.kind = XmlNodeKind::ElementEnd;
      continue;
    } else if (c == u'?' && node.kind == XmlNodeKind::ElementStart && name_.empty()) {
      node.kind = XmlNodeKind::Declaration;
      continue;
    } else if (IsBlankUnit(c)) {
      if (!name_.empty()) pendingBlank_ = true;
      if (node.kind == XmlNodeKind::ElementStart && name_ == u"!--") {
        node.kind = XmlNodeKind::Comment;
        pendingBlank_ = false;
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
      if (pendingBlank_) {
        pendingBlank_ = false;
        if (!attributePart_) {
          attributePart_ = true;
          StartAttribute();
        } else if (valueBegun_ || (!inValue_ && c != u'=')) {
          AddAttribute(node);
          StartAttribute();
        }
      }
      if (!attributePart_) {
        name_.push_back(c);
      } else if (!inValue_ && c == u'=') {
        inValue_ = true;
      } else if (inValue_) {
        attrValue_.push_back(c);
        valueBegun_ = true;
      } else {
        attrName_.push_back(c);
      }
    } else {
      if (pendingBlank_) {
        name_.push_back(u' ');
        pendingBlank_ = false;
      }
      name_.push_back(c);
    }
  }
}
