#pragma once
// The game layer's strings.
//
// String: 8-bit text (file and asset names, keys, element names; UTF-8 for engine paths).
// WString: 16-bit code units (UTF-16) in char16_t: every text a player sees and every value read
// from the data files. Both keep an explicit length (they may hold zero units) and a terminating
// zero, so CStr() can go to C-style functions.
//
// Ordering: String::Compare orders bytes as signed values (0x80-0xFF before 0x00-0x7F); the sorted
// maps key by it, so stored key order depends on it. WString::Compare orders unsigned units.
// Number conversions never depend on the C locale. Failures (a text that is not a number or a
// truth value, a checked index out of range) throw GameError.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

class WString;

struct IntPair {
  int32_t first = 0;
  int32_t second = 0;
  friend bool operator==(const IntPair&, const IntPair&) = default;
};

struct FloatPair {
  float first = 0.0f;
  float second = 0.0f;
  friend bool operator==(const FloatPair&, const FloatPair&) = default;
};

class String {
 public:
  String() noexcept = default;
  String(const char* text) : s_(text ? text : "") {}     // NOLINT: literals convert
  String(std::string_view text) : s_(text) {}            // NOLINT
  explicit String(std::string&& text) noexcept : s_(std::move(text)) {}

  static String FromCString(const char* text) { return String(text); }
  static String FromRepeatedChar(char c, int32_t n);
  // The decimal text of value, padded with '0' to at least `width` characters ("-05" for -5, 3).
  static String FromInt(int32_t value, int32_t width = 0);
  // One character per code unit: its low byte.
  static String FromWString(const WString& text);
  static String Concat(std::string_view a, std::string_view b);

  // -1, 0 or 1; bytes compare as signed values, then the shorter text orders first.
  static int Compare(std::string_view a, std::string_view b);
  static bool Equals(std::string_view a, std::string_view b) { return a == b; }

  int32_t Length() const { return static_cast<int32_t>(s_.size()); }
  int32_t Count() const { return Length(); }
  bool IsEmpty() const { return s_.empty(); }
  const char* CStr() const { return s_.c_str(); }
  const char* Data() const { return s_.data(); }
  std::string_view View() const { return s_; }
  operator std::string_view() const noexcept { return s_; }  // NOLINT
  const std::string& Std() const { return s_; }

  char operator[](int32_t i) const { return s_[static_cast<size_t>(i)]; }  // unchecked
  // Checked access: throws GameError outside 0..Length()-1.
  char& At(int32_t i);
  char At(int32_t i) const;

  // Replaces the text, keeping the storage it has.
  void Assign(std::string_view text) { s_.assign(text); }
  void Append(std::string_view other) { s_.append(other); }
  void AppendChar(char c) { s_.push_back(c); }
  String& operator+=(std::string_view other) {
    s_.append(other);
    return *this;
  }
  friend String operator+(const String& a, std::string_view b) { return Concat(a, b); }

  // Index of the first occurrence of needle (0 for an empty needle), or -1.
  int32_t Find(std::string_view needle) const;
  int32_t IndexOfSpace() const { return IndexOf(s_.find(' ')); }
  int32_t LastIndexOf(char c) const { return IndexOf(s_.rfind(c)); }

  // Ranges are clamped to the text: a start past the end or a negative count give "".
  String Substring(int32_t start, int32_t count) const;
  String SubstringFrom(int32_t start) const { return Substring(start, Length()); }
  // From the last '.' to the end, the '.' included ("" without a '.').
  String Extension() const;
  // The part after the last '\' and before the last '.' after it (to the end without one).
  String FileTitle() const;
  // Without leading and trailing blanks (0x09-0x0D and ' '; bytes 0x80-0xFF are never blank).
  String Trim() const;
  // 'A'-'Z' become 'a'-'z'; every other byte stays.
  String ToLower() const;
  // Removes count characters from start in place; a negative count removes the -count characters
  // before start. A range that leaves the text throws GameError and changes nothing.
  void RemoveRange(int32_t start, int32_t count);
  // Decimal digits with an optional leading '-' ("" and "-" give 0; no '+', no blanks); anything
  // else throws GameError, and so does a value outside the 32-bit range.
  int32_t ToInt() const;

  // Two strings compare as they are; without this exact match, String == String would reach the
  // string_view comparison by converting either side, which C++20 finds ambiguous.
  template <class Other>
    requires std::same_as<Other, String>
  friend bool operator==(const String& a, const Other& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const String& a, std::string_view b) { return a.View() == b; }

 private:
  static int32_t IndexOf(size_t at) { return at == std::string::npos ? -1 : static_cast<int32_t>(at); }

  std::string s_;
};

class WString {
 public:
  WString() noexcept = default;
  WString(const char16_t* text) : s_(text ? text : u"") {}  // NOLINT
  WString(std::u16string_view text) : s_(text) {}          // NOLINT
  explicit WString(std::u16string&& text) noexcept : s_(std::move(text)) {}

  static WString FromCString(const char16_t* text) { return WString(text); }
  static WString FromRepeatedChar(char16_t unit, int32_t n);
  // Each byte widened as a signed value: 0x80-0xFF become U+FF80-U+FFFF.
  static WString FromString(std::string_view text);
  static WString FromInt(int32_t value);
  // "%.7f" without trailing zeros or a trailing '.': 1.5 -> "1.5", 2.0 -> "2", 0.25 -> "0.25".
  static WString FromFloat(float value);
  static WString Concat(std::u16string_view a, std::u16string_view b);

  // -1, 0 or 1; units compare as unsigned values, then the shorter text orders first.
  static int Compare(std::u16string_view a, std::u16string_view b);

  int32_t Length() const { return static_cast<int32_t>(s_.size()); }
  int32_t Count() const { return Length(); }
  bool IsEmpty() const { return s_.empty(); }
  const char16_t* CStr() const { return s_.c_str(); }
  const char16_t* Data() const { return s_.data(); }
  std::u16string_view View() const { return s_; }
  operator std::u16string_view() const noexcept { return s_; }  // NOLINT
  const std::u16string& Std() const { return s_; }

  char16_t operator[](int32_t i) const { return s_[static_cast<size_t>(i)]; }  // unchecked
  char16_t& At(int32_t i);  // checked: throws GameError outside 0..Length()-1
  char16_t At(int32_t i) const;

  // Replaces the text, keeping the storage it has.
  void Assign(std::u16string_view text) { s_.assign(text); }
  // The same with bytes taken as 8-bit characters (each byte one unit, 0x80-0xFF as U+0080-U+00FF).
  void AssignBytes(const uint8_t* bytes, size_t n) {
    s_.resize(n);
    strWidenBytes(bytes, n, s_.data());
  }
  void Append(std::u16string_view other) { s_.append(other); }
  void AppendChar(char16_t unit) { s_.push_back(unit); }
  WString& operator+=(std::u16string_view other) {
    s_.append(other);
    return *this;
  }
  friend WString operator+(const WString& a, std::u16string_view b) { return Concat(a, b); }

  // Index of the first `unit` at or after start, or -1 (also for a start at or past the end).
  int32_t IndexOf(char16_t unit, int32_t start = 0) const;
  WString Substring(int32_t start, int32_t count) const;  // clamped like String::Substring
  WString SubstringFrom(int32_t start) const { return Substring(start, Length()); }
  // Puts one unit before index (0..Length(); Length() appends); any other index throws GameError.
  void InsertAt(int32_t index, char16_t unit);
  // As String::RemoveRange: count units from start, or the -count units before start for a
  // negative count; a range that leaves the text throws GameError and changes nothing.
  void RemoveRange(int32_t start, int32_t count);
  // Without leading and trailing blanks of the character-class table (U+3000 included).
  WString Trim() const;
  // Every upper-case letter of the character-class table becomes its other case.
  WString ToLower() const;
  // Every letter with an upper case becomes it.
  WString ToUpper() const;
  // The low byte of each unit.
  String ToString() const { return String::FromWString(*this); }

  // Decimal digits with an optional leading '-' ("" and "-" give 0; no '+', no blanks); anything
  // else throws GameError, and so does a value outside the 32-bit range.
  int32_t ToInt() const;
  // The C library's conversion in the "C" locale, after the first ',' (only) became '.': leading
  // blanks skipped, the longest number prefix converted, no number gives 0.
  double ToFloat() const;
  // Two values separated by the first ';', each trimmed; a text without ';' throws GameError.
  IntPair ToIntPair() const;
  FloatPair ToFloatPair() const;
  // "true"/"1" and "false"/"0", in any case; anything else throws GameError.
  bool ToBool() const;
  // `fallback` when the trimmed text is empty, else ToInt()/ToFloat() of the untrimmed text.
  int32_t ToIntOrDefault(int32_t fallback) const;
  double ToFloatOrDefault(double fallback) const;

  template <class Other>
    requires std::same_as<Other, WString>
  friend bool operator==(const WString& a, const Other& b) {
    return a.View() == b.View();
  }
  friend bool operator==(const WString& a, std::u16string_view b) { return a.View() == b; }

 private:
  std::u16string s_;
};

// A heap copy of an 8-bit text that always has a terminator (the engine's names and paths).
class OwnedCString : public String {
 public:
  using String::String;
  OwnedCString() = default;
  explicit OwnedCString(const String& text) : String(text) {}

  static OwnedCString FromText(const char* text) { return OwnedCString(text); }
  // A copy of s with c appended, unless s is empty or already ends with '/' or '\'; the same as
  // pathAddTrailingSlash (runtime/text.h).
  static OwnedCString WithTrailingChar(std::string_view s, char c);
  // The join of data names, which use '\': left + '\' + right ("data" + "a.png" -> "data\a.png"), no
  // '\' after a left that is empty or ends in '/' or '\'; pathJoin with '\' as the separator. The
  // engine's own paths (OS paths) join with '/' through pathJoin itself.
  static OwnedCString JoinPath(std::string_view left, std::string_view right);
};

// NUL-terminated 16-bit texts. Each does nothing, or returns 0 or null, for a null pointer.
int32_t WStrLength(const char16_t* s);
// Copies units until the terminator or n units, then a terminator (dst holds n + 1 units).
void WStrCopyN(char16_t* dst, const char16_t* src, int32_t n);
void WStrCopy(char16_t* dst, const char16_t* src);  // n = 65,535
void WStrAppend(char16_t* dst, const char16_t* src);
// The first occurrence of needle in hay; null for an empty or longer needle or none.
const char16_t* WStrFind(const char16_t* hay, const char16_t* needle);
// A heap copy of an 8-bit C text (std::free releases it); null for null.
char* StrDuplicate(const char* s);
