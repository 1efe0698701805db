/*
 * Text helpers written as free functions that keep no state between calls, so their order does not
 * matter. Conversions pass through single code points: DecodeUtf8 feeds AppendUtf16 in one
 * direction, while utf8FromWide and utf8FromCp1251 work out the code point themselves and hand it
 * to AppendUtf8. Bad input is replaced with U+FFFD before it reaches the two Append helpers, which
 * therefore check nothing. Lowering, equality and hashing all fold through strFoldAscii, which
 * keeps the three in agreement.
 */
#include "runtime/text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The result may equal text.size() (empty or all blank), so callers test the bound again before
// they read text[i].
size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  return i;
}

// Code page 1251, bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F in order.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Expects a code point that is no surrogate and at most 0x10FFFF; the callers see to that. U+0416
// takes the two-byte branch: 0xC0 | 0x10 and 0x80 | 0x16 give D0 96.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // After the subtraction 20 bits remain, ten for each half. U+1F600 becomes 0xF600, which gives
    // 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

// Decodes one code point at `i` (advanced past it). Malformed, overlong and surrogate sequences
// yield U+FFFD and consume one byte, so the next character is still read.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The caller must ensure i < s.size(); there is no test for an empty rest.
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  // The smallest code point that needs this sequence length. A lower result is overlong: C0 AF
  // decodes to 0x2F, below 0x80, and is refused.
  char32_t min = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (static_cast<size_t>(extra) >= s.size() - i) {  // cut by the end of the text
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    // `i` still points at the lead byte here, so only that byte is given up and the byte that
    // broke the sequence is decoded afresh on the next call.
    if ((c & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

int32_t strParseInt(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  // Takes one sign at most: in "--5" the second '-' is no digit, so the result is 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;  // unsigned, so overflow wraps without undefined behaviour
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  // Negation modulo 2^32 also covers the lowest value: "-2147483648" gives 0x80000000, which
  // negates to itself and casts to INT32_MIN.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

float strParseFloat(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double whole = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + (text[i] - '0');
  uint32_t fraction = 0;
  uint32_t power = 1;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // Stopping at nine digits keeps both numbers within 32 bits; later digits are still stepped
      // over but add nothing. "2.50" ends with fraction 50 and power 100.
      if (power < 1000000000u) {
        fraction = fraction * 10u + static_cast<uint32_t>(text[i] - '0');
        power *= 10u;
      }
    }
  }
  // power is at least 1, so a text without a fraction adds 0 / 1.
  const double value = whole + static_cast<double>(fraction) / power;
  return static_cast<float>(negative ? -value : value);
}

const char* strCopyBounded(char* buffer, const char* text, size_t size) {
  if (!buffer || !text || size == 0) return nullptr;
  size_t n = 0;
  // n + 1 < size keeps one byte free for the zero. With size 4, "hello" is stored as "hel" and the
  // result points at "lo"; a result that points at the source's zero means everything fitted.
  while (n + 1 < size && text[n] != '\0') {
    buffer[n] = text[n];
    ++n;
  }
  buffer[n] = '\0';
  return text + n;
}

void strToLowerAscii(std::string& text) {
  for (char& c : text) c = strFoldAscii(c);
}

std::string strLowerAscii(std::string_view text) {
  std::string out(text);
  strToLowerAscii(out);
  return out;
}

bool strEqualNoCaseAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (strFoldAscii(a[i]) != strFoldAscii(b[i])) return false;
  }
  return true;
}

bool strIsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) & 0x80) return false;
  }
  return true;
}

std::string strFromInt(int32_t value) { return std::to_string(value); }

std::string strFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up the list it is given, so it works on a copy and leaves args for the
  // pass that writes.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  // A negative n is a formatting error and 0 an empty result; both return an empty string.
  if (n > 0) {
    // vsnprintf also writes a terminating zero, so the string is one byte longer for the call and
    // is trimmed afterwards.
    out.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(n));
  }
  va_end(args);
  return out;
}

std::u16string wideFromUtf8(std::string_view text) {
  std::u16string out;
  // Enough for any input: a byte yields at most one unit, since four-byte sequences give two units
  // and a malformed byte gives one.
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) AppendUtf16(out, DecodeUtf8(text, i));
  return out;
}

std::string utf8FromWide(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The reverse of AppendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // ++i skips the low half just used.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string utf8FromCp1251(std::string_view bytes) {
  std::string out;
  // An estimate, not a limit: table entries such as 0x2026 take three bytes, and the string then
  // grows by itself.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(c);
    } else if (b < 0xC0) {
      AppendUtf8(out, kCp1251High[b - 0x80]);
    } else {
      AppendUtf8(out, 0x0410 + (b - 0xC0));
    }
  }
  return out;
}

// Checks only the shape of sequences, not their values: C0 AF passes here although DecodeUtf8
// turns it into replacement characters. An empty buffer is valid.
bool strIsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t extra;
    if (lead < 0x80) {
      extra = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
    } else if (lead == 0xF8 || lead == 0xF9) {
      extra = 4;
    } else {
      return false;
    }
    if (extra >= bytes.size() - i) return false;  // cut by the end of the buffer
    for (size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// An empty path stays empty, so pathJoin with an empty left part returns the right part alone
// instead of a path from the root.
std::string pathAddTrailingSlash(std::string_view path, char c) {
  std::string out(path);
  if (!out.empty() && out.back() != '/' && out.back() != '\\') out.push_back(c);
  return out;
}

std::string pathJoin(std::string_view left, std::string_view right, char separator) {
  std::string out = pathAddTrailingSlash(left, separator);
  out.append(right);
  return out;
}

uint32_t strHashNoCaseAscii(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    // The cast keeps bytes from 0x80 up from being sign-extended into the upper bits of h. Folding
    // first gives names that strEqualNoCaseAscii calls equal the same hash, as unordered
    // containers require.
    h ^= static_cast<unsigned char>(strFoldAscii(c));
    h *= 16777619u;
  }
  return h;
}
