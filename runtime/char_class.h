#pragma once
// The character-class table: one entry per 16-bit code unit, behind trimming, case folding and
// digit tests of the game's strings. Generated at build time from the Unicode character database
// (tools/charclass); constant data, usable before any code runs.

#include <cstdint>

struct CharClassEntry {
  uint16_t otherCase;  // the unit of the other case (the unit itself when it has none)
  uint8_t flags;       // CharClass bits
  uint8_t reserved;
};

namespace CharClass {
inline constexpr uint8_t kLetter = 1;  // general category L
inline constexpr uint8_t kUpper = 2;   // Lu (always with kLetter)
inline constexpr uint8_t kDigit = 4;   // Nd
inline constexpr uint8_t kBlank = 8;   // the 26 blank units that trimming removes
}  // namespace CharClass

extern const CharClassEntry CharClassTable[65536];

inline bool IsBlankUnit(char16_t unit) { return CharClassTable[unit].flags & CharClass::kBlank; }
inline bool IsDigitUnit(char16_t unit) { return CharClassTable[unit].flags & CharClass::kDigit; }
inline bool IsUpperUnit(char16_t unit) { return CharClassTable[unit].flags & CharClass::kUpper; }
inline bool IsLetterUnit(char16_t unit) { return CharClassTable[unit].flags & CharClass::kLetter; }
// A letter or a decimal digit: what the text boxes accept as typed characters.
inline bool IsLetterOrDigitUnit(char16_t unit) {
  return CharClassTable[unit].flags & (CharClass::kLetter | CharClass::kDigit);
}
// The lower-case form of an upper-case letter; every other unit stays as it is.
inline char16_t LowerUnit(char16_t unit) {
  const CharClassEntry& e = CharClassTable[unit];
  return (e.flags & CharClass::kUpper) ? static_cast<char16_t>(e.otherCase) : unit;
}
// The upper-case form of a letter that has one; every other unit stays as it is.
inline char16_t UpperUnit(char16_t unit) {
  const CharClassEntry& e = CharClassTable[unit];
  return (e.flags & (CharClass::kLetter | CharClass::kUpper)) == CharClass::kLetter ? static_cast<char16_t>(e.otherCase)
                                                                                   : unit;
}
