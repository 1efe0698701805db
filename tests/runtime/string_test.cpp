/*
 * Pins the byte string, the 16-bit string and the C-style helpers to exact results, with most
 * weight on edges: signed bytes, embedded NULs, range ends and text that is not a number.
 * Positions outside the text raise GameError in editing and element access but are clamped in
 * Substring. Integer parsing is strict and refuses stray characters, while float parsing reads as
 * far as it can.
 */
#include "runtime/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "runtime/char_class.h"
#include "runtime/error.h"

namespace {

TEST(String, CompareOrdersSignedBytesThenLength) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // A shared prefix is decided by length, so "ab" sorts before "abc". The byte 0xE9 is -23 when
  // signed and sorts before 'a' (97).
  const Case cases[] = {
      {"abc", "abd", -1}, {"ab", "abc", -1}, {"abc", "ab", 1},  {"abc", "abc", 0},
      {"\xE9", "a", -1},  {"a", "\xE9", 1},  {"", "", 0},       {"", "a", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(String::Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
  // The views carry their length, so the comparison goes past the NUL and finds the difference in
  // the third byte.
  EXPECT_EQ(String::Compare(std::string_view("a\0b", 3), std::string_view("a\0c", 3)), -1);
  EXPECT_EQ(WString::Compare(u"\xE9", u"a"), 1);  // 16-bit units compare unsigned
  EXPECT_EQ(WString::Compare(u"ab", u"abc"), -1);
}

TEST(String, FindAndIndexOf) {
  EXPECT_EQ(String("xabc").Find("abc"), 1);
  EXPECT_EQ(String("abc").Find("abc"), 0);
  EXPECT_EQ(String("abc").Find("abcd"), -1);
  EXPECT_EQ(String("abc").Find(""), 0);
  EXPECT_EQ(String("a b c").IndexOfSpace(), 1);
  EXPECT_EQ(String("a.b.c").LastIndexOf('.'), 3);
  // The search starts at the given index, here on 'b', and the result still counts from the start
  // of the text.
  EXPECT_EQ(WString(u"a;b;c").IndexOf(u';', 2), 3);
  EXPECT_EQ(WString(u"a;b").IndexOf(u';', 3), -1);
}

TEST(String, PathPieces) {
  const String name("data\\images\\tree.big.png");
  EXPECT_EQ(name.Extension(), ".png");
  EXPECT_EQ(name.FileTitle(), "tree.big");
  EXPECT_EQ(String("tree").FileTitle(), "tree");
  // The dot belongs to the directory, so it must not be taken for the start of an extension.
  EXPECT_EQ(String("a.d\\tree").FileTitle(), "tree");
  EXPECT_EQ(String("tree").Extension(), "");
  EXPECT_EQ(name.Substring(5, 6), "images");
  EXPECT_EQ(name.Substring(20, 100), ".png");  // clamped to the text
  // A negative start moves to 0 and the length stays 2.
  EXPECT_EQ(name.Substring(-3, 2), "da");
}

TEST(String, RemoveRangeInPlace) {
  String s("abcdef");
  s.RemoveRange(1, 2);
  EXPECT_EQ(s, "adef");
  // A negative length removes the units before the index: 1 and 2 go, and "adef" becomes "af".
  s.RemoveRange(3, -2);  // the two before index 3
  EXPECT_EQ(s, "af");
  EXPECT_THROW(s.RemoveRange(1, 2), GameError);
  EXPECT_THROW(s.RemoveRange(1, -2), GameError);
  // The range is checked before anything is changed, so a refused call leaves the text intact.
  EXPECT_EQ(s, "af");

  WString w(u"abcdef");
  w.RemoveRange(1, 2);
  EXPECT_EQ(w, u"adef");
  w.RemoveRange(3, -2);
  EXPECT_EQ(w, u"af");
  w.RemoveRange(2, 0);  // an empty range at the end
  EXPECT_THROW(w.RemoveRange(1, 2), GameError) << "past the end";
  EXPECT_THROW(w.RemoveRange(1, -2), GameError) << "before the start";
  // Even an empty range must start within the text or right at its end.
  EXPECT_THROW(w.RemoveRange(3, 0), GameError);
  EXPECT_EQ(w, u"af");
}

TEST(String, InsertAUnit) {
  WString w(u"bd");
  w.InsertAt(0, u'a');
  w.InsertAt(2, u'c');
  w.InsertAt(4, u'e');  // at the end
  EXPECT_EQ(w, u"abcde");
  // The length is 5, so 5 would be the last valid position.
  EXPECT_THROW(w.InsertAt(6, u'x'), GameError);
  EXPECT_THROW(w.InsertAt(-1, u'x'), GameError);
  EXPECT_EQ(w, u"abcde");
}

TEST(String, CheckedAccess) {
  String s("ab");
  s.At(1) = 'c';
  EXPECT_EQ(s, "ac");
  // The index equal to the length is refused too, although a terminator may follow the text.
  EXPECT_THROW(s.At(2), GameError);
  EXPECT_THROW(s.At(-1), GameError);
  EXPECT_THROW(WString(u"ab").At(2), GameError);
}

TEST(String, FromInt) {
  EXPECT_EQ(String::FromInt(7, 2), "07");
  EXPECT_EQ(String::FromInt(123, 2), "123");
  EXPECT_EQ(String::FromInt(-5, 0), "-5");
  EXPECT_EQ(String::FromInt(0, 0), "0");
  // The sign counts towards the width: three places hold "-05".
  EXPECT_EQ(String::FromInt(-5, 3), "-05");
  // This value has no positive counterpart in 32 bits, so it cannot be formatted by simply
  // negating it.
  EXPECT_EQ(String::FromInt(INT32_MIN), "-2147483648");
  EXPECT_EQ(WString::FromInt(-42), u"-42");
}

TEST(String, TrimAndCase) {
  EXPECT_EQ(String(" \t a b \r\n").Trim(), "a b");
  EXPECT_EQ(String("\xA0x\xA0").Trim(), "\xA0x\xA0");  // bytes 0x80-0xFF are never blank
  EXPECT_EQ(String("AbZ\xC9").ToLower(), "abz\xC9");
  EXPECT_EQ(WString(u" \u3000\u00A0 ").Trim(), u"");
  EXPECT_EQ(WString(u"\u3000x y\u2028").Trim(), u"x y");
  EXPECT_EQ(WString(u"").Trim(), u"");
  EXPECT_EQ(WString(u"ÀBC\u0130\u0391").ToLower(), u"àbci\u03B1");
  // Upper case: letters with an upper form take it; digits, blanks and upper letters stay.
  EXPECT_EQ(WString(u"stone pit 2 àé\u03B1Z").ToUpper(), u"STONE PIT 2 ÀÉ\u0391Z");
}

TEST(String, CharacterClassTable) {
  struct Row {
    char16_t unit;
    char16_t otherCase;
    uint8_t flags;
  };
  // The flags are bits: 1 for a letter, 2 added for upper case, 4 for a digit and 8 for a blank.
  // 'A' therefore has 1 + 2 = 3.
  const Row rows[] = {
      {u'A', u'a', 3},         {u'a', u'A', 1},   {u'0', u'0', 4},        {u' ', u' ', 8},
      {u'\u0130', u'i', 3},    {u'\u00E9', u'\u00C9', 1}, {u'\u0663', u'\u0663', 4},
      {u'\u180E', u'\u180E', 8},  // listed as blank although no longer a space separator
      {u'_', u'_', 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CharClassTable[r.unit].otherCase, r.otherCase) << std::hex << int(r.unit);
    EXPECT_EQ(CharClassTable[r.unit].flags, r.flags) << std::hex << int(r.unit);
  }
  int blanks = 0;
  for (const CharClassEntry& e : CharClassTable) blanks += (e.flags & CharClass::kBlank) != 0;
  // Counts over the whole table, so a blank added or lost in a place the rows do not cover still
  // shows.
  EXPECT_EQ(blanks, 26);
}

TEST(String, IntegerConversion) {
  EXPECT_EQ(WString(u"-42").ToInt(), -42);
  EXPECT_EQ(WString(u"0017").ToInt(), 17);
  EXPECT_EQ(WString(u"").ToInt(), 0);
  EXPECT_EQ(WString(u"-").ToInt(), 0);
  EXPECT_EQ(WString(u"2147483647").ToInt(), INT32_MAX);
  EXPECT_EQ(WString(u"-2147483648").ToInt(), INT32_MIN);
  // Leading zeros do not count towards the size, so the range check must look at the value and not
  // at the number of digits.
  EXPECT_EQ(WString(u"-0002147483648").ToInt(), INT32_MIN);
  EXPECT_EQ(String("-2147483648").ToInt(), INT32_MIN);
  // Outside the 32-bit range is refused as a non-number is, never wrapped.
  for (const char16_t* bad : {u"4 2", u"+4", u" 4", u"4a", u"\u0664", u"2147483648", u"-2147483649", u"4294967296",
                              u"4294967297", u"99999999999", u"184467440737095516160", u"99999999999999999999999x"}) {
    // Wrapping in 32 bits would turn 4294967296 into 0 and 4294967297 into 1, and
    // 184467440737095516160, ten times 2^64, would become 0 even in 64 bits.
    EXPECT_THROW(WString(bad).ToInt(), GameError) << WString(bad).ToString().CStr();
    EXPECT_THROW(WString(bad).ToIntOrDefault(9), GameError) << WString(bad).ToString().CStr();
  }
  for (const char* bad : {"2147483648", "4294967296", "99999999999"}) {
    EXPECT_THROW(String(bad).ToInt(), GameError) << bad;
  }
  // The pair trims its halves, whereas a single integer with blanks around it is refused.
  EXPECT_EQ(WString(u" 3 ; 4 ").ToIntPair(), (IntPair{3, 4}));
  EXPECT_THROW(WString(u"3").ToIntPair(), GameError);
  // The default stands in for blank text alone; text that is present but malformed still throws.
  EXPECT_EQ(WString(u"  ").ToIntOrDefault(9), 9);
  EXPECT_THROW(WString(u" 5 ").ToIntOrDefault(9), GameError);
}

TEST(String, FloatConversion) {
  EXPECT_EQ(WString(u"1,5").ToFloat(), 1.5);
  // The first comma serves as the decimal point and the second ends the number.
  EXPECT_EQ(WString(u"1,5,5").ToFloat(), 1.5);
  EXPECT_EQ(WString(u"  -2.25e1xyz").ToFloat(), -22.5);
  EXPECT_EQ(WString(u"+.5").ToFloat(), 0.5);
  EXPECT_EQ(WString(u"abc").ToFloat(), 0.0);
  EXPECT_TRUE(std::isinf(WString(u"1e999").ToFloat()));
  EXPECT_EQ(WString(u"1.5;-2").ToFloatPair(), (FloatPair{1.5f, -2.0f}));
  EXPECT_EQ(WString(u" 5 ").ToFloatOrDefault(9), 5.0);
  EXPECT_EQ(WString(u"").ToFloatOrDefault(9), 9.0);
  // Every text reads as the C library's strtod reads it, sign of zero and all.
  for (const char* text : {"0", "-0", "1.5", "-0.25", ".5", "-.5", "5.", "1e3", "1E-3", "2.5e+2", "1e", "1e+", "12abc",
                           " 7", "\t-7", "+8", "0x1A", "-0X1p3", "inf", "-Infinity", "nan", "1e999", "-1e999", "1e-320",
                           "1e-400", "-", ".", "3.14159265358979323846264338327950288419716939937510582097494459",
                           "123456789012345678901234567890123456789012345678901234567890123456789", "0.1", "1;2"}) {
    const WString wide = WString::FromString(text);
    const double got = wide.ToFloat(), want = std::strtod(text, nullptr);
    // NaN is unequal to itself, so it needs a check of its own.
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << text;
    } else {
      EXPECT_EQ(got, want) << text;
      // 0.0 and -0.0 compare equal, so only the sign bit tells them apart.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << text;
    }
  }

  EXPECT_EQ(WString::FromFloat(100.0f), u"100");
  // 0.1f is really 0.100000001..., so digits beyond float precision must not be printed.
  EXPECT_EQ(WString::FromFloat(0.1f), u"0.1");
  EXPECT_EQ(WString::FromFloat(1.5f), u"1.5");
  EXPECT_EQ(WString::FromFloat(0.25f), u"0.25");
  EXPECT_EQ(WString::FromFloat(-3.0f), u"-3");
  EXPECT_EQ(WString::FromFloat(0.0f), u"0");
  EXPECT_EQ(WString::FromFloat(1e-9f), u"0");
}

TEST(String, TruthValues) {
  EXPECT_TRUE(WString(u"TRUE").ToBool());
  EXPECT_TRUE(WString(u"1").ToBool());
  EXPECT_FALSE(WString(u"False").ToBool());
  EXPECT_FALSE(WString(u"0").ToBool());
  EXPECT_THROW(WString(u"yes").ToBool(), GameError);
}

TEST(String, ByteAndUnitConversions) {
  const WString wide = WString::FromString("a\xE9");
  // 0xE9 is -23 as a signed byte, which is 0xFFE9 in 16 bits; the way back keeps the low byte.
  EXPECT_EQ(wide, u"a\uFFE9");  // bytes widen as signed values
  EXPECT_EQ(wide.ToString(), "a\xE9");
  EXPECT_EQ(String::FromRepeatedChar('x', 3), "xxx");
  EXPECT_EQ(WString::FromRepeatedChar(u'y', 2), u"yy");
  String s("a");
  s.AppendChar('\0');
  s.Append("b");
  // The length is stored, so the NUL counts as a character and does not cut off what follows.
  EXPECT_EQ(s.Length(), 3);
  EXPECT_EQ(String::Concat(s, "c").Length(), 4);
}

TEST(String, OwnedPaths) {
  // A backslash is added unless the directory is empty or already ends in either kind of slash.
  EXPECT_EQ(OwnedCString::JoinPath("data", "a.png"), "data\\a.png");
  EXPECT_EQ(OwnedCString::JoinPath("data\\", "a.png"), "data\\a.png");
  EXPECT_EQ(OwnedCString::JoinPath("data/", "a.png"), "data/a.png");
  EXPECT_EQ(OwnedCString::JoinPath("", "a.png"), "a.png");
  EXPECT_STREQ(OwnedCString().CStr(), "");
}

TEST(String, NulTerminatedUnits) {
  char16_t buffer[16] = u"ab";
  WStrAppend(buffer, u"cd");
  EXPECT_EQ(WStrLength(buffer), 4);
  EXPECT_EQ(WStrFind(buffer, u"cd"), buffer + 2);
  // An empty needle gives null here, while String::Find returns 0 for one.
  EXPECT_EQ(WStrFind(buffer, u""), nullptr);
  EXPECT_EQ(WStrFind(buffer, u"abcde"), nullptr);
  WStrCopyN(buffer, u"xyz", 2);
  // The buffer held "abcd", so reading back just "xy" shows that the copy wrote its own
  // terminator.
  EXPECT_EQ(std::u16string_view(buffer), u"xy");
  EXPECT_EQ(WStrLength(nullptr), 0);
  char* copy = StrDuplicate("text");
  EXPECT_STREQ(copy, "text");
  // The copy belongs to the caller and is released with free, not delete.
  std::free(copy);
  EXPECT_EQ(StrDuplicate(nullptr), nullptr);
}

}  // namespace
