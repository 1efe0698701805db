/*
 * Turns small grid pictures written as text into map files and compares the result byte by byte.
 * ParsePicture fills a GridPicture or an error message, MapBytes lays a parsed picture out as file
 * contents, and ConvertPicture goes from a source file to a target file. The expected bytes and
 * messages are spelled out here, so a change of file layout or wording has to be made in these
 * tests too.
 */
#include "tools/mapwriter/mapwriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

std::string Picture(int32_t width, int32_t height, char c) {
  std::string rows;
  for (int32_t r = 0; r < height; ++r) rows += std::string(static_cast<size_t>(width), c) + "\n";
  return rows;
}

TEST(MapWriter, PicturesBecomeMapFilesOfTheGridsSizeByDefault) {
  mapwriter::GridPicture p;
  std::string error;
  ASSERT_TRUE(mapwriter::ParsePicture("# a comment\nlegend ~ 0\npicture\r\n" + std::string(101, '.') + "~\n" +
                                          Picture(102, 75, '3') + "\n\n",
                                      &p, &error))
      << error;
  EXPECT_EQ(p.width, 102);
  EXPECT_EQ(p.height, 76);
  const std::vector<uint8_t> bytes = mapwriter::MapBytes(p);
  // A 15-byte header (three letters, then encoding, width and height as 4-byte little-endian
  // numbers) is followed by one byte per cell, row after row without padding. Offset 15 + 101 is
  // thus the last cell of row 0 and 15 + 102 the first of row 1.
  ASSERT_EQ(bytes.size(), 15u + 102 * 76);
  const std::vector<uint8_t> header = {'M', 'A', 'P', 0, 0, 0, 0, 102, 0, 0, 0, 76, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15), header);
  EXPECT_EQ(bytes[15], 1);
  EXPECT_EQ(bytes[15 + 101], 0) << "the legend's ~";
  EXPECT_EQ(bytes[15 + 102], 3);

  // The same p is parsed into again, so the 102 x 76 picture must be fully replaced. Encoding -2
  // is stored in two's complement, low byte first: FE FF FF FF.
  ASSERT_TRUE(mapwriter::ParsePicture("size 2 1\nencoding -2\nlegend x 200\npicture\nx5\n", &p, &error)) << error;
  EXPECT_EQ(mapwriter::MapBytes(p), (std::vector<uint8_t>{'M', 'A', 'P', 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 1, 0, 0, 0, 200, 5}));

  ASSERT_TRUE(mapwriter::ParsePicture("layout older\nsize 2 1\npicture\n#4\n", &p, &error)) << error;
  const std::vector<uint8_t> older = mapwriter::MapBytes(p);
  // Two cells take 48 bytes, 24 each, after an 8-byte header. Offset 32 = 8 + 24 is therefore
  // where the second cell starts.
  ASSERT_EQ(older.size(), 8u + 48);
  EXPECT_EQ(older[0], 2);
  EXPECT_EQ(older[4], 1);
  EXPECT_EQ(older[8], 1) << "byte 0: bit 0 set";
  EXPECT_EQ(older[32], 0);
}

TEST(MapWriter, MistakesNameTheirLine) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: no picture"},
      {"size 2 2\n", "line 1: no picture"},
      {"size 0 5\npicture\n", "line 1: the size is two numbers 1..4096"},
      {"size 4097 1\npicture\n", "line 1: the size"},
      {"encoding 9999999999\npicture\n", "line 1: the encoding"},
      {"legend x 256\npicture\n", "line 1: a legend byte is 0..255"},
      {"legend xy 1\npicture\n", "line 1: expected"},
      {"width 3\n", "line 1: expected"},
      {"size 3 2\npicture\n...\n", "line 4: the picture has 1 of 2 rows"},
      {"size 3 2\npicture\n...\n..\n", "line 4: a row of 2 characters, not 3"},
      {"size 3 1\npicture\n.x.\n", "line 3: column 2: 'x' has no legend entry"},
      {"size 3 1\npicture\n...\n...\n", "line 4: more than 1 rows"},
  };
  for (const Case& c : cases) {
    mapwriter::GridPicture p;
    std::string error;
    EXPECT_FALSE(mapwriter::ParsePicture(c.text, &p, &error)) << c.text;
    // rfind from position 0 matches only at the start, so an expected text may be a prefix of the
    // full message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(MapWriter, TheConverterReplacesItsOutputOnlyWhole) {
  TempDir dir;
  const auto source = dir.Write("level.map.txt", "size 2 1\npicture\n.#\n");
  const auto target = dir.path() / "level.map";
  ASSERT_TRUE(mapwriter::ConvertPicture(source, target));
  EXPECT_EQ(ReadFile(target).size(), 17u);

  testing_support::LogCapture log;
  const auto broken = dir.Write("broken.map.txt", "size 2 1\npicture\n.\n");
  EXPECT_FALSE(mapwriter::ConvertPicture(broken, target));
  EXPECT_TRUE(log.Contains("broken.map.txt: line 3")) << log.Lines().front();
  EXPECT_EQ(ReadFile(target).size(), 17u) << "the old output stays";
  EXPECT_FALSE(mapwriter::ConvertPicture(dir.Write("empty.map.txt", ""), target));
  EXPECT_TRUE(log.Contains("empty"));
  EXPECT_FALSE(mapwriter::ConvertPicture(dir.path() / "missing.map.txt", target));
  EXPECT_FALSE(mapwriter::ConvertPicture(source, dir.path() / "no" / "such" / "folder.map"));
}

}  // namespace
