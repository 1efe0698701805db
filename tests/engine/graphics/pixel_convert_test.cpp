// The pixel transfers and the dither: channel conversion into every texture layout, alpha and
// palette masks, mirroring, box-averaged reduction, and the error-diffusion rules.

#include "engine/graphics/pixel_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/engine/graphics/image_test_support.h"

namespace {

using namespace image_test;

// A source over bytes held by the test, rows top-down.
PixelSource SourceOf(const std::vector<uint8_t>& bytes, int w, int h, int bits, bool bgr = false,
                     const uint8_t* palette = nullptr) {
  // The source borrows the bytes and the palette, so both have to outlive it. The stride has no
  // padding: three pixels of 24 bits give 9 bytes.
  PixelSource s;
  s.top = bytes.data();
  s.stride = static_cast<ptrdiff_t>(w) * (bits / 8);
  s.width = w;
  s.height = h;
  s.bitsPerPixel = bits;
  s.bgr = bgr;
  s.palette = palette;
  return s;
}

// A w x h destination of a layout over a byte buffer.
struct Dest {
  std::vector<uint8_t> bytes;
  PixelDest d;
  Dest(int w, int h, PixelDest layout, uint8_t fill = 0)
      : bytes(static_cast<size_t>(w) * h * layout.bytesPerPixel, fill), d(layout) {
    // The destination points into this object's own buffer, so a copied Dest would still write to
    // the original's bytes. Pass it by reference.
    d.bits = bytes.data();
    d.pitch = w * layout.bytesPerPixel;
    d.width = w;
    d.height = h;
  }
  // Copies just the bytes of one pixel into a zeroed value, so the unused high bytes of 16-bit
  // pixels read as 0. The coordinates are absolute in the buffer and do not add d.x and d.y.
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    std::memcpy(&v, &bytes[static_cast<size_t>(y) * d.pitch + x * d.bytesPerPixel], d.bytesPerPixel);
    return v;
  }
};

TEST(PixelConvert, ChannelsGoToTheTopOfWiderAndTakeTheTopBitsOfNarrowerChannels) {
  const std::vector<uint8_t> rgb = {0xFF, 0x80, 0x3F};           // one 24-bit pixel, red first
  const std::vector<uint8_t> rgba = {0xFF, 0x80, 0x3F, 0x9C};    // the same with alpha
  // Little-endian this is 0x7E3F: bits 10 to 14 are 31, bits 5 to 9 are 17 and bits 0 to 4 are 31.
  const std::vector<uint8_t> x555 = {0x1F | 0x20, 0x7C | 0x02};  // red 31, green 17, blue 31
  // Narrowing drops low bits: 0x80 becomes 128 >> 2 = 32 in six bits, and 0x3F becomes 63 >> 3 = 7
  // in five. Widening shifts up and fills with zeros, so 31 becomes 0xF8 and not 0xFF, and 17
  // becomes 0x88.
  struct Case {
    const char* what;
    const std::vector<uint8_t>* pixel;
    int bits;
    PixelDest layout;
    uint32_t want;
  } cases[] = {
      {"24 -> R5G6B5", &rgb, 24, R5G6B5(), 0xF800u | 32u << 5 | 7u},
      {"24 -> X1R5G5B5", &rgb, 24, X1R5G5B5(), 31u << 10 | 16u << 5 | 7u},
      {"24 -> A1R5G5B5 (opaque)", &rgb, 24, A1R5G5B5(), 0x8000u | 31u << 10 | 16u << 5 | 7u},
      {"24 -> A4R4G4B4 (opaque)", &rgb, 24, A4R4G4B4(), 0xFF83u},
      {"24 -> A8R8G8B8", &rgb, 24, A8R8G8B8(), 0xFFFF803Fu},
      {"24 -> X8R8G8B8 fills the top byte", &rgb, 24, X8R8G8B8(), 0xFFFF803Fu},
      {"32 -> A4R4G4B4", &rgba, 32, A4R4G4B4(), 0x9F83u},
      {"32 -> A1R5G5B5", &rgba, 32, A1R5G5B5(), 0x8000u | 31u << 10 | 16u << 5 | 7u},
      {"32 -> X8R8G8B8 has no alpha", &rgba, 32, X8R8G8B8(), 0x00FF803Fu},
      {"5-5-5 -> A8R8G8B8", &x555, 16, A8R8G8B8(), 0xFF000000u | 0xF8u << 16 | 0x88u << 8 | 0xF8u},
      {"5-5-5 -> R5G6B5", &x555, 16, R5G6B5(), 31u << 11 | 34u << 5 | 31u},
  };
  for (const Case& c : cases) {
    // The fill of 0x55 makes bits that the transfer fails to write visible in the comparison.
    Dest out(1, 1, c.layout, 0x55);
    ASSERT_EQ(pxCopyColour(SourceOf(*c.pixel, 1, 1, c.bits), {0, 0, 1, 1}, out.d), 0) << c.what;
    EXPECT_EQ(out.At(0, 0), c.want) << c.what;
  }
  // Blue first (TGA) reads the same pixel from reversed bytes.
  const std::vector<uint8_t> bgr = {0x3F, 0x80, 0xFF};
  Dest out(1, 1, A8R8G8B8());
  ASSERT_EQ(pxCopyColour(SourceOf(bgr, 1, 1, 24, true), {0, 0, 1, 1}, out.d), 0);
  EXPECT_EQ(out.At(0, 0), 0xFFFF803Fu);
}

TEST(PixelConvert, ColourInto32BitTexelsOfEightBitChannelsMatchesTheChannelRule) {
  // The common layouts take a row loop of their own: every source layout, order and vertical
  // mirror against the rule, on a rectangle inside a larger picture and destination.
  std::mt19937 random(3);
  for (const bool withAlpha : {true, false}) {
    for (const int bits : {24, 32}) {
      for (const bool bgr : {false, true}) {
        for (const bool mirrorY : {false, true}) {
          SCOPED_TRACE(testing::Message() << (withAlpha ? "ARGB " : "XRGB ") << bits << " bits, bgr " << bgr
                                          << ", mirrored " << mirrorY);
          const int w = 9, h = 5, bytes = bits / 8;
          std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * bytes);
          // The generator has a fixed seed, so the same pixels come up on each run and a failure
          // can be repeated.
          for (uint8_t& b : pixels) b = static_cast<uint8_t>(random());
          Dest out(8, 6, withAlpha ? PixelDest{} : X8R8G8B8(), 0x55);
          out.d.x = 2;
          out.d.y = 1;
          // A negative height keeps the rectangle on rows 1 to 3 and reverses the order in which
          // they are read.
          const ImageRect rect{1, 1, 5, mirrorY ? -3 : 3};
          ASSERT_EQ(pxCopyColour(SourceOf(pixels, w, h, bits, bgr), rect, out.d), 0);
          for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
              // The expected source pixel, worked out independently of the transfer. With
              // mirroring, output row 0 reads source row 1 + 2 = 3, so its first pixel has index 3
              // * 9 + 1 = 28.
              const uint8_t* p = &pixels[static_cast<size_t>((1 + (mirrorY ? 2 - y : y)) * w + 1 + x) * bytes];
              const uint32_t r = bgr ? p[2] : p[0], g = p[1], b = bgr ? p[0] : p[2];
              // An opaque source fills the top byte; one with alpha gives it, or nothing without alpha bits.
              const uint32_t a = bits == 24 ? 255 : (withAlpha ? p[3] : 0);
              EXPECT_EQ(out.At(2 + x, 1 + y), a << 24 | r << 16 | g << 8 | b) << x << "," << y;
            }
          }
          // The copy covers columns 2 to 6, so columns 1 and 7 are its direct neighbours and must
          // keep the fill.
          EXPECT_EQ(out.At(1, 1), 0x55555555u) << "nothing outside the copy";
          EXPECT_EQ(out.At(7, 1), 0x55555555u);
        }
      }
    }
  }
}

TEST(PixelConvert, AlphaTransfersChangeOnlyTheAlphaBits) {
  const std::vector<uint8_t> grey = {0x10, 0x20, 0x30, 0xC0, 0xD0, 0xE0};  // 24-bit: first byte is the alpha
  const std::vector<uint8_t> rgba = {1, 2, 3, 0x40};
  const std::vector<uint8_t> indices = {0, 1, 2};
  // Three bytes per entry. The second and third entries are chosen to tell a rule that reads the
  // first byte from one that looks at the whole colour.
  const uint8_t palette[256 * 3] = {0, 0, 0, /**/ 200, 0, 0, /**/ 0, 0, 9};
  {
    Dest out(2, 1, A8R8G8B8(), 0x77);
    ASSERT_EQ(pxCopyAlpha(SourceOf(grey, 2, 1, 24), {0, 0, 2, 1}, out.d), 0);
    EXPECT_EQ(out.At(0, 0), 0x10777777u);
    EXPECT_EQ(out.At(1, 0), 0xC0777777u);
  }
  {
    Dest out(1, 1, A4R4G4B4(), 0x77);
    ASSERT_EQ(pxCopyAlpha(SourceOf(rgba, 1, 1, 32), {0, 0, 1, 1}, out.d), 0);
    // 0x40 cut to four bits is 4, and the twelve colour bits keep the fill.
    EXPECT_EQ(out.At(0, 0), 0x4777u);
  }
  {
    Dest out(3, 1, A8R8G8B8(), 0x77);
    ASSERT_EQ(pxCopyAlpha(SourceOf(indices, 3, 1, 8, false, palette), {0, 0, 3, 1}, out.d), 0);
    EXPECT_EQ(out.At(0, 0), 0x00777777u);
    EXPECT_EQ(out.At(1, 0), 0xC8777777u);
    EXPECT_EQ(out.At(2, 0), 0x00777777u) << "the first byte of the entry";
  }
  {
    Dest out(3, 1, A1R5G5B5(), 0x77);
    // The mask looks at all three bytes of an entry: (0, 0, 9) is not black and so comes out
    // opaque, whereas pxCopyAlpha above gave it 0. The fill 0x7777 has the alpha bit clear, and
    // setting it gives 0xF777.
    ASSERT_EQ(pxCopyPaletteMask(SourceOf(indices, 3, 1, 8, false, palette), {0, 0, 3, 1}, out.d), 0);
    EXPECT_EQ(out.At(0, 0), 0x7777u) << "black: transparent";
    EXPECT_EQ(out.At(1, 0), 0xF777u);
    EXPECT_EQ(out.At(2, 0), 0xF777u) << "red is not the key colour";
  }
  Dest out(1, 1, A8R8G8B8());
  EXPECT_EQ(pxCopyPaletteMask(SourceOf(rgba, 1, 1, 32), {0, 0, 1, 1}, out.d), -1) << "8-bit sources only";
}

TEST(PixelConvert, NegativeSizesMirrorAndRectanglesOutsideEitherSideAreRefused) {
  // 3 x 2 grey pixels through the default palette: value = 10 * (x + 3 y).
  const std::vector<uint8_t> px = {0, 10, 20, 30, 40, 50};
  const PixelSource s = SourceOf(px, 3, 2, 8, false, imgDefaultPalette());
  // Returns the lowest byte of each pixel in a row, which is enough because the values are grey.
  const auto Row = [](const Dest& o, int y) {
    std::vector<uint32_t> r;
    for (int x = 0; x < o.d.width; ++x) r.push_back(o.At(x, y) & 0xFF);
    return r;
  };
  Dest out(2, 2, A8R8G8B8());
  // The corner stays at (1, 0) and the signs only turn the reading order, so columns 1 and 2 of
  // both rows are read backwards. The first output pixel is source (2, 1), with value 10 * (2 + 3)
  // = 50.
  ASSERT_EQ(pxCopyColour(s, {1, 0, -2, -2}, out.d), 0);
  EXPECT_EQ(Row(out, 0), (std::vector<uint32_t>{50, 40}));
  EXPECT_EQ(Row(out, 1), (std::vector<uint32_t>{20, 10}));

  Dest at(4, 3, A8R8G8B8());
  at.d.x = 2;
  at.d.y = 1;
  ASSERT_EQ(pxCopyColour(s, {0, 1, 2, 1}, at.d), 0);
  EXPECT_EQ(Row(at, 1), (std::vector<uint32_t>{0, 0, 30, 40}));

  // In turn: past the right edge (2 + 2 > 3), past the bottom (1 + 2 > 2), a negative corner, and
  // wider than the picture.
  const ImageRect outside[] = {{2, 0, 2, 1}, {0, 1, 1, 2}, {-1, 0, 1, 1}, {0, 0, 5, 1}};
  for (const ImageRect& r : outside) {
    EXPECT_EQ(pxCopyColour(s, r, out.d), -1) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
  // The source rectangle is valid here; it is the destination that is too small, as 3 + 2 exceeds
  // its width of 4.
  at.d.x = 3;
  EXPECT_EQ(pxCopyColour(s, {0, 0, 2, 1}, at.d), -1) << "the copy would leave the destination";
}

TEST(PixelConvert, ScaledTransfersAverageBoxesOfThePicture) {
  // 4 x 2, 32-bit: each 2 x 2 box averages to a known colour.
  const std::vector<uint8_t> px = {
      0, 0, 0, 255,  100, 0, 0, 255,  10, 10, 10, 0,  30, 30, 30, 0,
      0, 0, 0, 255,  100, 0, 0, 255,  20, 20, 20, 0,  40, 40, 40, 0,
  };
  const PixelSource s = SourceOf(px, 4, 2, 32);
  Dest out(2, 1, A8R8G8B8());
  ASSERT_EQ(pxCopyColourScaled(s, {0, 0, 4, 2}, out.d, 2, 1), 0);
  // Red averages (0 + 100 + 0 + 100) / 4 = 50, or 0x32. The second box gives (10 + 30 + 20 + 40) /
  // 4 = 25, or 0x19, and alpha is averaged as well.
  EXPECT_EQ(out.At(0, 0), 0xFF320000u);
  EXPECT_EQ(out.At(1, 0), 0x00191919u);
  ASSERT_EQ(pxCopyColourScaled(s, {0, 0, -4, 2}, out.d, 2, 1), 0);
  EXPECT_EQ(out.At(0, 0), 0x00191919u) << "mirrored";

  Dest alpha(2, 1, A8R8G8B8(), 0x11);
  // Only the alpha of each box is stored, and the colour bits keep their 0x11.
  ASSERT_EQ(pxCopyAlphaScaled(s, {0, 0, 4, 2}, alpha.d, 2, 1), 0);
  EXPECT_EQ(alpha.At(0, 0), 0xFF111111u);
  EXPECT_EQ(alpha.At(1, 0), 0x00111111u);

  Dest own(4, 2, A8R8G8B8());
  ASSERT_EQ(pxCopyColourScaled(s, {0, 0, 4, 2}, own.d, -1, -1), 0);
  EXPECT_EQ(own.At(1, 1), 0xFF640000u) << "a negative size is the source's own: a 1:1 copy";
}

TEST(PixelConvert, DitherFollowsTheErrorDiffusionRules) {
  // One row of three equal values dithered to 5 bits, visited right to left.
  std::vector<uint8_t> row = {100, 0, 0, 100, 0, 0, 100, 0, 0};
  // 100 lies midway between the steps 96 and 104 and goes up to 104. The overshoot is taken from
  // the next pixel on the left, which falls to 96, and its remainder lifts the last one to 104
  // again. Without diffusion all three would be 104.
  pxDither(row.data(), 9, 3, 1, 3, 5, 8, 8);
  EXPECT_EQ(row[6], 104);
  EXPECT_EQ(row[3], 96);
  EXPECT_EQ(row[0], 104);
  // Above the top the value is capped at the last step, and the fourth byte is never touched.
  std::vector<uint8_t> bright = {254, 254, 254, 7};
  // 254 is nearest to 256, which a byte cannot hold, so the result stops at 31 * 8 = 248.
  pxDither(bright.data(), 4, 1, 1, 4, 5, 5, 5);
  EXPECT_EQ(bright, (std::vector<uint8_t>{248, 248, 248, 7}));
  // All channels 8 bits or more: nothing changes.
  std::vector<uint8_t> same = {1, 2, 3, 4, 5, 6};
  pxDither(same.data(), 6, 2, 1, 3, 8, 8, 9);
  EXPECT_EQ(same, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PixelConvert, DitheringTo565LeavesOnlyTheBitsA565TexelKeepsAndPreservesTheMean) {
  std::mt19937 random(7);
  const int w = 64, h = 32;
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (uint8_t& b : px) b = static_cast<uint8_t>(random());
  // Dithering works in place, so the input has to be kept for the comparison.
  std::vector<uint8_t> original = px;
  pxDither(px.data(), w * 4, w, h, 4, 5, 6, 5);
  int64_t before[3] = {0, 0, 0}, after[3] = {0, 0, 0};
  for (size_t i = 0; i < px.size(); i += 4) {
    // A channel of n bits leaves the low 8 - n bits zero: three for red and blue, two for green.
    EXPECT_EQ(px[i] & 7, 0);
    EXPECT_EQ(px[i + 1] & 3, 0);
    EXPECT_EQ(px[i + 2] & 7, 0);
    EXPECT_EQ(px[i + 3], original[i + 3]);
    for (int c = 0; c < 3; ++c) {
      before[c] += original[i + c];
      after[c] += px[i + c];
    }
  }
  for (int c = 0; c < 3; ++c) {
    // Cutting off the low three bits would lower the mean of random values by about 3.5. A limit
    // of 1 therefore fails unless the rounding errors are balanced out.
    EXPECT_NEAR(static_cast<double>(after[c]) / (w * h), static_cast<double>(before[c]) / (w * h), 1.0)
        << "channel " << c;
  }
}

}  // namespace
