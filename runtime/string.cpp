/*
 * Implements the 8-bit and 16-bit string classes and a few helpers for raw terminated texts. Work
 * common to both widths (digits, trimming, joining, erasing, integer parsing) sits in templates at
 * the top, and the class methods wrap their results. Substrings clamp a bad range, while checked
 * access, insertion, removal and integer parsing throw GameError. The pair conversions build on
 * splitting, trimming and the single-value conversions.
 */
#include "runtime/string.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <locale.h>

#include "runtime/char_class.h"
#include "runtime/error.h"
#include "runtime/text.h"

namespace {

// Clamps [start, start + count) to a text of `length` units.
std::pair<size_t, size_t> ClampRange(int32_t length, int32_t start, int32_t count) {
  // A negative start moves to 0 without shortening the count: start -2, count 3 gives the first
  // three units. With length 5, start 3 and count 10, s is 3 and n is cut to 2. The 64-bit type
  // keeps the arithmetic from overflowing.
  const int64_t s = std::clamp<int64_t>(start, 0, length);
  const int64_t n = std::clamp<int64_t>(count, 0, length - s);
  return {static_cast<size_t>(s), static_cast<size_t>(n)};
}

// The decimal digits of value's magnitude, with a '-' for a negative value, zero-padded after the
// sign to `width` characters.
template <class Text>
Text IntText(int32_t value, int32_t width) {
  // Negating in unsigned arithmetic also covers INT32_MIN, whose magnitude 2,147,483,648 does not
  // fit an int32_t.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char digits[16];
  int n = 0;
  // Digits come out lowest first and are read back in reverse below. Testing after the first pass
  // makes 0 yield one digit instead of none.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  Text out;
  if (value < 0) out.push_back('-');
  // The sign counts towards the width: -5 at width 3 has one digit and one sign, so 3 - 1 - 1 = 1
  // zero is added.
  for (int32_t pad = width - n - static_cast<int32_t>(out.size()); pad > 0; --pad) out.push_back('0');
  while (n > 0) out.push_back(static_cast<typename Text::value_type>(digits[--n]));
  return out;
}

// Removes count units from start, or the -count units before start for a negative count; a range
// that leaves the text throws GameError and changes nothing.
template <class Text>
void EraseRange(Text& text, int32_t start, int32_t count) {
  // Widened to 64 bits so that negating a count of INT32_MIN and adding start to count cannot
  // overflow. Start 5 with count -2 becomes s = 3, n = 2 and removes units 3 and 4.
  int64_t s = start;
  int64_t n = count;
  if (n < 0) {
    s += n;
    n = -n;
  }
  // Since n is no longer negative, the second test also catches a start past the end. A zero count
  // exactly at the end is accepted.
  if (s < 0 || s + n > static_cast<int64_t>(text.size())) {
    ThrowGameError("string: cannot remove %d characters at %d from a text of %zu", count, start, text.size());
  }
  text.erase(static_cast<size_t>(s), static_cast<size_t>(n));
}

// A short, printable form of a text for error messages.
template <class C>
std::string Quote(std::basic_string_view<C> text) {
  std::string out;
  for (C u : text.substr(0, 40)) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test below, so the
    // unit is compared as unsigned.
    const auto unit = static_cast<std::make_unsigned_t<C>>(u);
    out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  if (text.size() > 40) out += "...";
  return out;
}
// Lets a WString or std::u16string be passed directly; template deduction does not look through
// those conversions.
std::string Quote(std::u16string_view text) { return Quote<char16_t>(text); }

// Decimal digits with an optional leading '-'. A value outside the 32-bit range is refused as a
// non-number is: counted in 64 bits, it never wraps into a wrong number.
template <class C>
int32_t DecimalToInt(std::basic_string_view<C> s) {
  size_t i = 0;
  bool negative = false;
  if (!s.empty() && s[0] == C('-')) {
    negative = true;
    i = 1;
  }
  // The limit is on the magnitude, and the negative side reaches one further: "-2147483648" is
  // accepted, "2147483648" is not.
  const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
  int64_t value = 0;
  bool tooLarge = false;
  for (; i < s.size(); ++i) {
    const C u = s[i];
    if (u < C('0') || u > C('9')) ThrowGameError("text: \"%s\" is not an integer", Quote(s).c_str());
    // Once past the limit it stays there: the rest is only checked for digits.
    if (!tooLarge) value = value * 10 + static_cast<int64_t>(u - C('0'));
    // Accumulation stops on the first value past the limit, so value stays far below the 64-bit
    // maximum. The loop still runs on, so "99999999999x" is reported as a non-number, not as out
    // of range.
    tooLarge = tooLarge || value > limit;
  }
  if (tooLarge) ThrowGameError("text: \"%s\" lies outside the 32-bit integer range", Quote(s).c_str());
  return static_cast<int32_t>(negative ? -value : value);
}

template <class Text, class IsBlank>
Text TrimText(const Text& text, IsBlank isBlank) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  // For a text of blanks only, first has met last at the end, and substr there gives an empty
  // text.
  return text.substr(first, last - first);
}

template <class Text>
Text Joined(std::basic_string_view<typename Text::value_type> a, std::basic_string_view<typename Text::value_type> b) {
  Text out;
  out.reserve(a.size() + b.size());
  out.append(a).append(b);
  return out;
}

template <class Text>
Text Repeated(typename Text::value_type c, int32_t n) {
  // A negative n would turn into a huge size_t, so it is raised to 0 and gives an empty text.
  return Text(static_cast<size_t>(std::max(n, 0)), c);
}

}  // namespace

// --- String ---------------------------------------------------------------------------------

String String::FromRepeatedChar(char c, int32_t n) { return String(Repeated<std::string>(c, n)); }

String String::FromInt(int32_t value, int32_t width) { return String(IntText<std::string>(value, width)); }

String String::FromWString(const WString& text) {
  std::string out(static_cast<size_t>(text.Length()), '\0');
  // Undoes WString::FromString: byte 0x80 widened to U+FF80 comes back as 0x80. Other units above
  // 0xFF lose their high byte, so U+0141 becomes 'A'.
  for (int32_t i = 0; i < text.Length(); ++i) out[static_cast<size_t>(i)] = static_cast<char>(text[i] & 0xFF);
  return String(std::move(out));
}

String String::Concat(std::string_view a, std::string_view b) { return String(Joined<std::string>(a, b)); }

int String::Compare(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The explicit signed type keeps the order the same whether or not the platform's char is
    // signed: 0xE9 counts as -23 and sorts before 'a' (97).
    const auto x = static_cast<signed char>(a[i]);
    const auto y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

char& String::At(int32_t i) {
  if (i < 0 || i >= Length()) ThrowGameError("string: index %d outside 0..%d", i, Length() - 1);
  return s_[static_cast<size_t>(i)];
}

// Shares the range check of the other overload, which does not modify the text itself, so casting
// away const changes nothing.
char String::At(int32_t i) const { return const_cast<String*>(this)->At(i); }

int32_t String::Find(std::string_view needle) const { return IndexOf(s_.find(needle)); }

String String::Substring(int32_t start, int32_t count) const {
  const auto [s, n] = ClampRange(Length(), start, count);
  return String(s_.substr(s, n));
}

String String::Extension() const {
  const int32_t dot = LastIndexOf('.');
  return dot < 0 ? String() : SubstringFrom(dot);
}

String String::FileTitle() const {
  const int32_t slash = LastIndexOf('\\');
  const int32_t dot = LastIndexOf('.');
  // A dot before the last '\' belongs to a folder name and is not taken as the end. In
  // "img\a.b.png" the slash is at 3 and the last dot at 7, so Substring(4, 3) gives "a.b". Without
  // a slash, -1 makes the start 0.
  const int32_t end = dot > slash ? dot : Length();
  return Substring(slash + 1, end - slash - 1);
}

String String::Trim() const {
  return String(TrimText(s_, [](char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }));
}

String String::ToLower() const { return String(strLowerAscii(s_)); }

void String::RemoveRange(int32_t start, int32_t count) { EraseRange(s_, start, count); }

int32_t String::ToInt() const { return DecimalToInt<char>(s_); }

// --- WString --------------------------------------------------------------------------------

WString WString::FromRepeatedChar(char16_t unit, int32_t n) { return WString(Repeated<std::u16string>(unit, n)); }

WString WString::FromString(std::string_view text) {
  std::u16string out(text.size(), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Going through signed char first makes the sign extension independent of the platform's char:
    // 0x80 is -128 and becomes 0xFF80.
    out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(text[i])));
  }
  return WString(std::move(out));
}

WString WString::FromInt(int32_t value) { return WString(IntText<std::u16string>(value, 0)); }

WString WString::FromFloat(float value) {
  // Ample for fixed notation: the largest float has 39 digits before the point, and the point and
  // 7 decimals follow.
  char text[400];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                       std::chars_format::fixed, 7);
  size_t n = ec == std::errc() ? static_cast<size_t>(end - text) : 0;
  // Only a text with a point may lose zeros; "inf" and "nan" pass through as they are. "2.0000000"
  // is cut to "2." and then to "2".
  const bool hasPoint = std::memchr(text, '.', n) != nullptr;
  if (hasPoint) {
    while (n > 0 && text[n - 1] == '0') --n;
    if (n > 0 && text[n - 1] == '.') --n;
  }
  return FromString(std::string_view(text, n));
}

WString WString::Concat(std::u16string_view a, std::u16string_view b) {
  return WString(Joined<std::u16string>(a, b));
}

int WString::Compare(std::u16string_view a, std::u16string_view b) {
  const int c = a.compare(b);  // char16_t compares as an unsigned value
  // The library promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

char16_t& WString::At(int32_t i) {
  if (i < 0 || i >= Length()) ThrowGameError("string: index %d outside 0..%d", i, Length() - 1);
  return s_[static_cast<size_t>(i)];
}

char16_t WString::At(int32_t i) const { return const_cast<WString*>(this)->At(i); }

int32_t WString::IndexOf(char16_t unit, int32_t start) const {
  if (start < 0) start = 0;
  if (start >= Length()) return -1;
  const size_t at = s_.find(unit, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

void WString::InsertAt(int32_t index, char16_t unit) {
  if (index < 0 || index > Length()) ThrowGameError("string: cannot insert at %d in a text of %d", index, Length());
  s_.insert(s_.begin() + index, unit);
}

void WString::RemoveRange(int32_t start, int32_t count) { EraseRange(s_, start, count); }

WString WString::Substring(int32_t start, int32_t count) const {
  const auto [s, n] = ClampRange(Length(), start, count);
  return WString(s_.substr(s, n));
}

WString WString::Trim() const { return WString(TrimText(s_, [](char16_t u) { return IsBlankUnit(u); })); }

WString WString::ToLower() const {
  std::u16string out = s_;
  // Mapped unit by unit, so the length never changes.
  for (char16_t& u : out) u = LowerUnit(u);
  return WString(std::move(out));
}

WString WString::ToUpper() const {
  std::u16string out = s_;
  for (char16_t& u : out) u = UpperUnit(u);
  return WString(std::move(out));
}

int32_t WString::ToInt() const { return DecimalToInt<char16_t>(s_); }

double WString::ToFloat() const {
  // The decimal comma of the first ',' is accepted; the conversion itself runs in the "C" locale.
  // The usual short decimal goes through from_chars, which reads what strtod reads, as fast as it
  // can; strtod takes what from_chars does not know (leading blanks, a '+', hexadecimal, a number
  // out of range) and the long texts.
  constexpr size_t kShort = 64;
  // Holds up to 64 characters without a terminator, so only from_chars, which takes an end
  // pointer, may read it directly.
  char shortText[kShort];
  std::string longText;
  size_t length = 0;
  bool commaReplaced = false, hex = false;
  for (char16_t u : s_) {
    if (u == 0 || u >= 0x80) break;  // no number continues past a non-ASCII unit
    char c = static_cast<char>(u);
    // Later commas stay and end the number: "1,5,2" becomes "1.5,2" and reads as 1.5.
    if (c == ',' && !commaReplaced) {
      c = '.';
      commaReplaced = true;
    }
    // from_chars would accept "0x10" as 0 and stop at the 'x', so any x sends the text to
    // strtod_l, which reads 16.
    hex = hex || c == 'x' || c == 'X';
    if (length < kShort) {
      shortText[length] = c;
    } else {
      // At the 65th character the first 64 move to longText, which from then on holds the whole
      // text.
      if (length == kShort) longText.assign(shortText, kShort);
      longText.push_back(c);
    }
    ++length;
  }
  const char first = length > 0 ? shortText[0] : '\0';
  const bool blank = first == ' ' || (first >= '\t' && first <= '\r');
  if (length > 0 && length <= kShort && !hex && first != '+' && !blank) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(shortText, shortText + length, value);
    // Any error falls through to strtod_l: "abc" then gives 0, and "1e999" gives infinity.
    if (error == std::errc()) return value;
  }
  // Short texts that were not settled above exist only in the array so far; copying them supplies
  // the terminator strtod_l needs.
  if (length <= kShort) longText.assign(shortText, length);
  // Created on the first call that gets here and reused for the rest of the process.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(longText.c_str(), nullptr, cLocale);
}

namespace {

std::pair<WString, WString> SplitPair(const WString& text) {
  const int32_t at = text.IndexOf(u';');
  if (at < 0) ThrowGameError("text: \"%s\" is not a pair of values", Quote(text).c_str());
  // Trimming matters for integers, since ToInt refuses blanks: "10; 20" gives "10" and "20". Any
  // further ';' stays in the second half, so "1;2;3" makes ToIntPair throw while ToFloatPair reads
  // 2 and stops.
  return {text.Substring(0, at).Trim(), text.SubstringFrom(at + 1).Trim()};
}

}  // namespace

IntPair WString::ToIntPair() const {
  const auto [a, b] = SplitPair(*this);
  return {a.ToInt(), b.ToInt()};
}

FloatPair WString::ToFloatPair() const {
  const auto [a, b] = SplitPair(*this);
  return {static_cast<float>(a.ToFloat()), static_cast<float>(b.ToFloat())};
}

bool WString::ToBool() const {
  // The text is lowered but not trimmed, so " true" with a leading blank throws.
  const WString lower = ToLower();
  if (lower == u"true" || lower == u"1") return true;
  if (lower == u"false" || lower == u"0") return false;
  ThrowGameError("text: \"%s\" is not a truth value", Quote(s_).c_str());
}

// The trimmed copy only decides whether to fall back: "  " gives the fallback, but " 5" throws
// because ToInt sees the blank.
int32_t WString::ToIntOrDefault(int32_t fallback) const { return Trim().IsEmpty() ? fallback : ToInt(); }

double WString::ToFloatOrDefault(double fallback) const { return Trim().IsEmpty() ? fallback : ToFloat(); }

// --- OwnedCString ---------------------------------------------------------------------------

OwnedCString OwnedCString::WithTrailingChar(std::string_view s, char c) {
  return OwnedCString(pathAddTrailingSlash(s, c));
}

OwnedCString OwnedCString::JoinPath(std::string_view left, std::string_view right) {
  return OwnedCString(pathJoin(left, right, '\\'));
}

// --- NUL-terminated 16-bit texts -------------------------------------------------------------

int32_t WStrLength(const char16_t* s) {
  if (!s) return 0;
  int32_t n = 0;
  while (s[n]) ++n;
  return n;
}

void WStrCopyN(char16_t* dst, const char16_t* src, int32_t n) {
  if (!dst || !src) return;
  int32_t i = 0;
  // The bound is tested before src is read, so src needs no terminator within its first n units.
  // With n zero or negative only the terminator is written.
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
}

void WStrCopy(char16_t* dst, const char16_t* src) { WStrCopyN(dst, src, 65535); }

void WStrAppend(char16_t* dst, const char16_t* src) {
  if (!dst || !src) return;
  // dst must already be terminated and have room for both texts plus one unit; the copy below
  // brings src's terminator along.
  char16_t* end = dst + WStrLength(dst);
  const int32_t n = WStrLength(src);
  std::memcpy(end, src, (static_cast<size_t>(n) + 1) * sizeof(char16_t));
}

const char16_t* WStrFind(const char16_t* hay, const char16_t* needle) {
  // An empty needle would otherwise be found at 0 and return hay itself.
  if (!hay || !needle || !needle[0]) return nullptr;
  const std::u16string_view h(hay);
  const size_t at = h.find(std::u16string_view(needle));
  // The result points into hay, so it lasts only as long as that text.
  return at == std::u16string_view::npos ? nullptr : hay + at;
}

char* StrDuplicate(const char* s) {
  if (!s) return nullptr;
  // Includes the terminator, so the memcpy below copies it too.
  const size_t n = std::strlen(s) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (!copy) ThrowGameError("memory: out of memory for a text of %zu bytes", n);
  std::memcpy(copy, s, n);
  return copy;
}
