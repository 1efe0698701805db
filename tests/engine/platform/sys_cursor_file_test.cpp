/*
 * Builds cursor and icon files in memory and checks what sysDecodeCursorFile makes of them. A
 * Picture is turned into a bitmap by Bitmap, File puts one or more bitmaps behind a directory, and
 * the decoded image is read back through Pixel. The first two tests cover pictures that decode,
 * with and without alpha; the last one damages a good file in one place at a time and expects a
 * refusal with its reason in the log.
 */
#include "engine/platform/sys_cursor_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/byte_order.h"
#include "tests/support/test_support.h"

namespace {

// Both pixels and transparent need width * height entries, since Bitmap indexes them without a
// check.
struct Picture {
  int width;
  int height;
  int bits;
  std::vector<uint32_t> palette;       // BGRA entries, for 1..8 bits
  std::vector<uint32_t> pixels;        // top row first: BGRA values, or palette indices
  std::vector<bool> transparent;       // the mask, top row first
};

// Lays out a picture as these files store it: a 40-byte header, the palette, the colour rows, then
// the 1-bit mask. Both sets of rows are written bottom row first, hence the downward loops over y.
std::vector<uint8_t> Bitmap(const Picture& p) {
  std::vector<uint8_t> out;
  AppendLE32(out, 40);
  AppendLE32(out, static_cast<uint32_t>(p.width));
  // The stored height counts the colour rows and the mask rows together, so a picture 2 high
  // stores 4.
  AppendLE32(out, static_cast<uint32_t>(p.height * 2));
  AppendLE16(out, 1);
  AppendLE16(out, static_cast<uint32_t>(p.bits));
  for (int i = 0; i < 4; ++i) AppendLE32(out, 0);  // compression, image size, resolution
  AppendLE32(out, static_cast<uint32_t>(p.palette.size()));  // colours used
  AppendLE32(out, 0);
  for (uint32_t c : p.palette) AppendLE32(out, c);
  // Rows are padded to whole 32-bit units. One 24-bit pixel gives (24 + 31) / 32 = 1 unit, so 4
  // bytes; two 32-bit pixels give 95 / 32 = 2 units, so 8 bytes.
  const size_t stride = ((static_cast<size_t>(p.width) * p.bits + 31) / 32) * 4;
  const size_t maskStride = ((static_cast<size_t>(p.width) + 31) / 32) * 4;
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < p.width; ++x) {
      const uint32_t v = p.pixels[static_cast<size_t>(y) * p.width + x];
      if (p.bits == 32) {
        // On a little-endian machine the value 0xAARRGGBB lands in memory as B, G, R, A, the order
        // the file wants.
        std::memcpy(&row[x * 4], &v, 4);
      } else if (p.bits == 24) {
        std::memcpy(&row[x * 3], &v, 3);
      } else {
        const int perByte = 8 / p.bits;
        // Indices are packed from the high bits down. At 4 bits, x = 0 shifts by 4 and x = 1 by 0,
        // so the indices 2 and 1 make the byte 0x21.
        row[x / perByte] |= static_cast<uint8_t>(v << (8 - p.bits * (1 + x % perByte)));
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = p.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < p.width; ++x) {
      // The leftmost pixel is the top bit of its mask byte, and a set bit means transparent.
      if (p.transparent[static_cast<size_t>(y) * p.width + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// A cursor (type 2) or icon (type 1) file holding the given pictures.
std::vector<uint8_t> File(uint16_t type, const std::vector<std::vector<uint8_t>>& pictures, int hotX = 0, int hotY = 0) {
  std::vector<uint8_t> out;
  AppendLE16(out, 0);
  AppendLE16(out, type);
  AppendLE16(out, static_cast<uint32_t>(pictures.size()));
  // Picture data starts after the 6-byte header and one 16-byte entry per picture: at 22 for one
  // picture, at 38 for two.
  uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
  for (const std::vector<uint8_t>& pic : pictures) {
    // The entry's width and height bytes stay 0, so the real size stands only in the picture's
    // bitmap header.
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    out.push_back(0);
    AppendLE16(out, static_cast<uint32_t>(hotX));
    AppendLE16(out, static_cast<uint32_t>(hotY));
    AppendLE32(out, static_cast<uint32_t>(pic.size()));
    AppendLE32(out, offset);
    offset += static_cast<uint32_t>(pic.size());
  }
  for (const std::vector<uint8_t>& pic : pictures) out.insert(out.end(), pic.begin(), pic.end());
  return out;
}

// Points at the four bytes R, G, B, A of one pixel, inside the image's own buffer; the pointer
// does not outlive a change to that buffer.
const uint8_t* Pixel(const SysCursorImage& image, int x, int y) {
  return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
}

TEST(CursorFile, ReadsAlphaPicturesTopRowFirstWithTheHotSpot) {
  // 2 x 2, 32 bits: top-left opaque red, top-right half-transparent green, bottom row blue.
  Picture p{2, 2, 32, {}, {0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF0000FF}, {false, false, false, false}};
  const std::vector<uint8_t> file = File(2, {Bitmap(p)}, 1, 0);
  SysCursorImage image;
  ASSERT_TRUE(sysDecodeCursorFile(file.data(), file.size(), "t.cur", image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 1);
  EXPECT_EQ(image.hotY, 0);
  // The source value 0xFFFF0000 is A, R, G, B from the top byte down, so this also checks that the
  // decoder reorders the channels to R, G, B, A.
  EXPECT_EQ(std::vector<uint8_t>(Pixel(image, 0, 0), Pixel(image, 0, 0) + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(Pixel(image, 1, 0), Pixel(image, 1, 0) + 4), (std::vector<uint8_t>{0, 255, 0, 128}));
  EXPECT_EQ(Pixel(image, 0, 1)[2], 255);
}

TEST(CursorFile, WithoutAlphaTheMaskDecidesAndTheLargestPictureWins) {
  // A 1-bit 3 x 2 picture (white and black, one transparent pixel) beside a smaller 24-bit one.
  Picture mono{3, 2, 1, {0x00000000, 0x00FFFFFF}, {1, 0, 1, 0, 1, 0}, {false, true, false, false, false, false}};
  Picture small{1, 1, 24, {}, {0x00123456}, {false}};
  // The smaller picture comes first, so a decoder that simply took the first one would fail the
  // width check.
  const std::vector<uint8_t> file = File(1, {Bitmap(small), Bitmap(mono)});
  SysCursorImage image;
  ASSERT_TRUE(sysDecodeCursorFile(file.data(), file.size(), "t.ico", image));
  ASSERT_EQ(image.width, 3);
  EXPECT_EQ(image.hotX, 1) << "an icon's hot spot is its centre";
  EXPECT_EQ(Pixel(image, 0, 0)[0], 255);
  EXPECT_EQ(Pixel(image, 0, 0)[3], 255);
  EXPECT_EQ(Pixel(image, 1, 0)[3], 0) << "masked out";
  // This pixel has palette index 0, black, and no mask bit: it must come out opaque although its
  // palette entry has a zero top byte.
  EXPECT_EQ(Pixel(image, 0, 1)[0], 0);
  EXPECT_EQ(Pixel(image, 0, 1)[3], 255);

  Picture indexed{2, 1, 4, {0x00000000, 0x000000FF, 0x0000FF00}, {2, 1}, {false, false}};
  // Index 2 is green and index 1 is blue, so swapping the two halves of the packed byte would
  // show. The image of the previous decode is reused, and must be replaced.
  const std::vector<uint8_t> file4 = File(2, {Bitmap(indexed)});
  ASSERT_TRUE(sysDecodeCursorFile(file4.data(), file4.size(), "t4.cur", image));
  EXPECT_EQ(Pixel(image, 0, 0)[1], 255);
  EXPECT_EQ(Pixel(image, 1, 0)[2], 255);
}

TEST(CursorFile, RefusesWhatItCannotReadWithALogLine) {
  Picture p{2, 2, 32, {}, {1, 2, 3, 4}, {false, false, false, false}};
  const std::vector<uint8_t> good = File(2, {Bitmap(p)});
  // Returns a copy of the good file with some bytes overwritten; at() throws if a patch would fall
  // outside the file.
  auto with = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> f = good;
    for (size_t i = 0; i < bytes.size(); ++i) f.at(at + i) = bytes[i];
    return f;
  };
  std::vector<uint8_t> png = good;
  // Byte 22 is where the only picture starts, after the header and one directory entry.
  std::memcpy(&png[22], "\x89PNG", 4);
  // The patches at 22 + n hit the bitmap header: width at 4, stored height at 8, bits per pixel at
  // 14, compression at 16. The width bytes 0, 0, 1, 0 read as 65536, and a stored height of 3
  // cannot be split into equal colour and mask halves.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "shorter than its header"},
      {"animated", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'C', 'O', 'N'}, "animated"},
      {"a bitmap", with(0, {'B', 'M'}), "not a cursor or icon"},
      {"no pictures", with(4, {0, 0}), "holds no picture"},
      {"directory past the end", with(4, {200, 0}), "directory runs past the end"},
      {"truncated rows", std::vector<uint8_t>(good.begin(), good.end() - 1), "runs past the end"},
      {"huge width", with(22 + 4, {0, 0, 1, 0}), "size out of range"},
      {"odd stored height", with(22 + 8, {3, 0, 0, 0}), "size out of range"},
      {"PNG picture", png, "PNG"},
      {"16 bits per pixel", with(22 + 14, {16, 0}), "bits per pixel"},
      {"compressed", with(22 + 16, {1, 0, 0, 0}), "compressed"},
  };
  for (const auto& c : cases) {
    testing_support::LogCapture log;
    SysCursorImage image;
    EXPECT_FALSE(sysDecodeCursorFile(c.bytes.data(), c.bytes.size(), "bad.cur", image)) << c.what;
    // A refused file must not leave a half-decoded picture behind.
    EXPECT_TRUE(image.rgba.empty()) << c.what;
    EXPECT_TRUE(log.Contains("bad.cur: refused")) << c.what;
    EXPECT_TRUE(log.Contains(c.reason)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}

}  // namespace
