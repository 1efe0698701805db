#pragma once
// The engine's text toolbox, shared by every layer: number parsing that never depends on the C
// locale, bounded copies, ASCII case folding and the hash and equality of names that ignore ASCII
// letter case, printf into a string, UTF-8 / UTF-16 / code page 1251 conversion, the engine's
// UTF-8 test, and path joining. It needs nothing of the engine, so the platform layer uses it too.
//
// Engine texts and paths are UTF-8 in std::string; 16-bit texts are UTF-16 in std::u16string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Skips blanks and tabs, an optional '+' or '-', then decimal digits up to the first other
// character (none: 0). Overflow wraps.
int32_t strParseInt(std::string_view text);

// Skips blanks and tabs, an optional sign, integer digits, and after a '.' the fraction digits
// (at most nine are significant). Only '.' separates the fraction; an exponent or any other
// character ends the number: "1e3" is 1.
float strParseFloat(std::string_view text);

// Copies at most size - 1 bytes of text into buffer and always ends the copy with a zero.
// Returns the position in the source after the copied part; nullptr when either pointer is
// missing or size is 0.
const char* strCopyBounded(char* buffer, const char* text, size_t size);

// The engine's one ASCII case fold: 'A'..'Z' -> 'a'..'z', every other byte as it is. Every name
// that compares, hashes or keys without regard to letter case folds through it (or its word form).
constexpr char strFoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// strFoldAscii on each of the eight bytes of a word at once, for lookups that fold a word at a time
// (the resource pack's keys). Bytes from 0x80 up stay as they are, as strFoldAscii leaves them.
[[gnu::always_inline]] constexpr uint64_t strFoldAsciiWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = kOnes * 0x80;
  // Per byte, without carries between bytes: the high bit marks a 7-bit value >= 'A', then > 'Z'.
  const uint64_t low = word & ~kHigh;
  const uint64_t fromA = low + kOnes * (0x80 - 'A');
  const uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
  return word | (fromA & ~pastZ & ~word & kHigh) >> 2;  // 0x20 on the upper-case letters
}
// Each of n bytes as one 16-bit unit (0x80-0xFF as U+0080-U+00FF), sixteen at a time where the
// machine can.
inline void strWidenBytes(const uint8_t* from, size_t n, char16_t* out) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
  }
#endif
  for (; i < n; ++i) out[i] = from[i];
}
void strToLowerAscii(std::string& text);               // in place
std::string strLowerAscii(std::string_view text);      // a folded copy
bool strEqualNoCaseAscii(std::string_view a, std::string_view b);
bool strIsAscii(std::string_view text);                // no byte has its top bit set
std::string strFromInt(int32_t value);                 // decimal text

// printf into a new string.
std::string strFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// UTF-8 -> UTF-16. A malformed sequence becomes U+FFFD, as the system conversion does.
std::u16string wideFromUtf8(std::string_view text);
// UTF-16 -> UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf8FromWide(std::u16string_view text);
// Windows code page 1251 bytes -> UTF-8.
std::string utf8FromCp1251(std::string_view bytes);

// The engine's test of a buffer before it reads it as UTF-8: a lead byte 110xxxxx needs one
// continuation byte, 1110xxxx two, 11110xxx three, 0xF8 and 0xF9 four; a sequence cut by the end of
// the buffer or any other lead byte makes the buffer invalid.
bool strIsValidUtf8(std::string_view bytes);

// Two kinds of names are joined: the engine's own paths (OS paths: the program, user and temporary
// folders and what lies in them) use '/', the default here; data names ("data\images\logo.png")
// use '\', and OwnedCString::JoinPath joins them (pathJoin with that separator). Either separator
// already at the end of the left part counts.
//
// The path with `c` appended, unless it is empty or ends in '/' or '\'.
std::string pathAddTrailingSlash(std::string_view path, char c = '/');
// left, a separator unless left is empty or ends in '/' or '\', then right.
std::string pathJoin(std::string_view left, std::string_view right, char separator = '/');

// 32-bit FNV-1a over the ASCII-folded bytes: the hash of the engine's name indexes.
uint32_t strHashNoCaseAscii(std::string_view text);

// Hash and equality functors for unordered containers keyed ASCII-case-insensitively.
struct NoCaseAsciiHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return strHashNoCaseAscii(s); }
};
struct NoCaseAsciiEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return strEqualNoCaseAscii(a, b); }
};
