/*
 * Checks the text helpers against fixed inputs. The number parsers get good and broken text, the
 * encoders get round trips and malformed bytes, and the eight-byte ASCII fold is compared with the
 * one-byte fold, which serves as its reference.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

TEST(TextNumbers, ParseLikeTheEngineDoes) {
  // 4294967297 is 2^32 + 1, so the expected 1 asks for wrapping to the low 32 bits, not clamping.
  // "- 5" gives 0 because digits must follow the sign directly.
  const std::pair<const char*, int32_t> ints[] = {
      {" -12abc", -12}, {"+7", 7}, {"\t42", 42}, {"abc", 0}, {"", 0}, {"- 5", 0}, {"4294967297", 1},
  };
  for (const auto& [text, value] : ints) EXPECT_EQ(strParseInt(text), value) << text;
  const std::pair<const char*, float> floats[] = {
      {"3.25", 3.25f}, {"-.5", -0.5f}, {"1e3", 1.0f}, {" 2.", 2.0f}, {"1,5", 1.0f},
      {"0.1234567891234", 0.123456789f}, {"x", 0.0f},
  };
  for (const auto& [text, value] : floats) EXPECT_FLOAT_EQ(strParseFloat(text), value) << text;
}

TEST(Text, ConversionsKeepEveryCharacter) {
  const std::u16string wide = u"a\u00e9\u20ac\U0001F600z";
  EXPECT_EQ(utf8FromWide(wide), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
  EXPECT_EQ(wideFromUtf8(utf8FromWide(wide)), wide);
  // The lone FF becomes one U+FFFD, the cut-off E2 82 becomes two, one per byte. The literal is
  // split because the hex escape would otherwise take in the b.
  EXPECT_EQ(wideFromUtf8("a\xFF" "b\xE2\x82"), u"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_EQ(utf8FromWide(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8FromCp1251("\xC0\xFF\xA8\x88"), "\xD0\x90\xD1\x8F\xD0\x81\xE2\x82\xAC");
  EXPECT_TRUE(strIsValidUtf8("plain \xD0\x90"));
  EXPECT_FALSE(strIsValidUtf8("\xCF\xF0"));
  EXPECT_FALSE(strIsValidUtf8("cut \xE2\x82"));
  char buffer[4];
  EXPECT_STREQ(strCopyBounded(buffer, "abcdef", sizeof buffer), "def");
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(pathJoin("a/", "b"), "a/b");
  EXPECT_EQ(pathJoin("", "b"), "b");
  EXPECT_EQ(pathJoin("a", "b", '\\'), "a\\b");
}

TEST(Text, OneFoldForBytesAndWords) {
  EXPECT_EQ(strLowerAscii("AZaz@[`{09\xC4\xE4/\\"), "azaz@[`{09\xC4\xE4/\\");
  // Every byte value in every place of a word, beside other values: the word fold agrees with
  // the byte fold.
  for (int first = 0; first < 256; ++first) {
    uint8_t bytes[8];
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i) {
      // The cast wraps modulo 256: from first = 250 the bytes run 250, 31, 68 and so on. As first
      // takes all 256 values, so does each of the eight places.
      bytes[i] = static_cast<uint8_t>(first + 37 * i);
      word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    const uint64_t folded = strFoldAsciiWord(word);
    for (int i = 0; i < 8; ++i) {
      const auto expected = static_cast<uint8_t>(strFoldAscii(static_cast<char>(bytes[i])));
      EXPECT_EQ(static_cast<uint8_t>(folded >> (8 * i)), expected) << "byte " << int(bytes[i]);
    }
  }
}

}  // namespace
