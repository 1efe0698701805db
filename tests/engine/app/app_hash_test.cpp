/*
 * Pins strMurmurHash2 to fixed results and checks that the seed matters.
 */
#include "engine/app/app_hash.h"

#include <gtest/gtest.h>

namespace {

TEST(MurmurHash2, MatchesThePublishedFunction) {
  const std::string_view text = "Lorem ipsum dolor sit amet, consectetur adipisicing elit";
  EXPECT_EQ(strMurmurHash2(text, 0x9747B28C), 0xB3BF597Eu);
  EXPECT_EQ(strMurmurHash2(text.substr(2, text.size() - 4), 0x9747B28C), 0x4D666D90u);
  // Empty text must give 0 even with a nonzero seed.
  EXPECT_EQ(strMurmurHash2("", 1234), 0u);
  EXPECT_NE(strMurmurHash2("a", 1), strMurmurHash2("a", 2));
}

}  // namespace
