// The picture readers: TGA, PNG and JPEG bytes into the layouts the transfers read, the files
// they refuse, the size probes and the TGA and PNG writers.

#include "engine/graphics/image_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/image_test_support.h"
#include "tests/support/test_support.h"
#include "tools/imagegen/imagegen.h"

namespace {

using image_test::Colours;
using image_test::Decode;
using image_test::DecodeResult;
using testing_support::EngineEnv;
using testing_support::LogCapture;

// Packs R, G, B, A bytes as 0xAARRGGBB: {1, 2, 3, 4} gives 0x04010203. The cast keeps an alpha of
// 128 or more from being shifted into the sign bit of an int.
uint32_t Argb(const uint8_t* rgba) {
  return static_cast<uint32_t>(rgba[3]) << 24 | rgba[0] << 16 | rgba[1] << 8 | rgba[2];
}

// `opaque` forces alpha to 0xFF, for comparison with a format that stores no alpha.
std::vector<uint32_t> ArgbOf(const imagegen::Picture& p, bool opaque = false) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    out.push_back(Argb(&p.rgba[i]) | (opaque ? 0xFF000000u : 0u));
  }
  return out;
}

TEST(ImageFile, CreateForFileGoesByTheFirstKnownExtensionAnywhereInTheLowerCasedName) {
  // "First" is not about position in the name: TGA wins over PNG in "pic.PNG.tga" as well as in
  // "pic.tga.png". The match need not be at the end either, as the folder name shows, and ".jpeg"
  // does not contain ".jpg".
  struct Case {
    const char* name;
    const char* kind;  // "" for none
  } cases[] = {
      {"a.tga", "tga"}, {"A.TGA", "tga"}, {"pic.PNG.tga", "tga"}, {"pic.tga.png", "tga"},
      {"x.Jpg", "jpg"}, {"x.jpg.png", "jpg"}, {"x.png", "png"}, {"x.jpeg", ""},
      {"x.bmp", ""}, {"", ""}, {"folder.png\\x", "png"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<cFileImage> image = cFileImage::CreateForFile(c.name);
    const char* kind = !image                                       ? ""
                       : dynamic_cast<cTGAImage*>(image.get()) ? "tga"
                       : dynamic_cast<cJPGImage*>(image.get()) ? "jpg"
                                                               : "png";
    EXPECT_STREQ(kind, c.kind) << c.name;
  }
}

// ---- TGA

TEST(ImageFile, TgaBottomUpTopDownAndRunLengthCopiesOfOnePictureGiveTheSamePixels) {
  // At 24 bits a row is 37 * 3 = 111 bytes, not a multiple of 4, so a reader that assumed padded
  // rows would give other pixels.
  const imagegen::Picture picture = imagegen::TestPattern(37, 23, true);
  for (int bits : {16, 24, 32}) {
    std::vector<uint32_t> reference;
    for (bool topDown : {false, true}) {
      for (bool rle : {false, true}) {
        imagegen::TgaOptions o;
        o.bits = bits;
        o.topDown = topDown;
        o.runLength = rle;
        auto image = Decode("p.tga", imagegen::TgaBytes(picture, o));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->bitsPerPixel, bits);
        const std::vector<uint32_t> got = Colours(*image);
        // The first variant, bottom-up and uncompressed, becomes the reference, and the other
        // three are held against it.
        if (reference.empty()) {
          reference = got;
        } else {
          EXPECT_EQ(got, reference) << bits << " bits, top-down " << topDown << ", rle " << rle;
        }
      }
    }
    // The 16-bit copies are compared only with each other, since that depth cannot hold the
    // picture's 8-bit channels. The 24-bit ones lose their alpha, hence the opaque expectation.
    if (bits == 32) {
      EXPECT_EQ(reference, ArgbOf(picture));
    } else if (bits == 24) {
      EXPECT_EQ(reference, ArgbOf(picture, true));
    }
  }
}

TEST(ImageFile, TgaEightBitPicturesUseTheGreyPaletteOrTheirColourMapAndFlagABlackEntryInUse) {
  const std::vector<uint8_t> map = {0, 0, 0, /**/ 255, 0, 0, /**/ 0, 0, 255};  // black, blue, red
  // The key-colour flag follows the colour that a used index resolves to: index 0 is black in the
  // grey palette and in the map, and index 9 lies past the map's three entries. Grey 1 is nearly
  // black but sets no flag. Grey 77 is 0x4D, hence 0xFF4D4D4D.
  struct Case {
    std::vector<uint8_t> pixels;
    bool withMap;
    uint32_t firstArgb;
    uint32_t flags;
  } cases[] = {
      {{77, 200, 1, 255}, false, 0xFF4D4D4D, kImageNoColourMap},
      {{77, 0, 1, 255}, false, 0xFF4D4D4D, kImageNoColourMap | kImageKeyColour},
      {{1, 2, 1, 2}, true, 0xFF0000FF, 0},
      {{1, 0, 2, 2}, true, 0xFF0000FF, kImageKeyColour},
      {{2, 9, 2, 2}, true, 0xFFFF0000, kImageKeyColour},  // index 9 is past the map: black
  };
  for (const Case& c : cases) {
    imagegen::TgaOptions o;
    o.bits = 8;
    o.topDown = true;
    if (c.withMap) o.colourMap = map;
    auto image = Decode("p.tga", imagegen::TgaBytes(2, 2, c.pixels, o));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->flags, c.flags) << int(c.pixels[1]);
    EXPECT_EQ(Colours(*image)[0], c.firstArgb);
    EXPECT_TRUE(image->HasFlags(kImageKeyColour) == ((c.flags & kImageKeyColour) != 0));
  }
}

TEST(ImageFile, TgaIdentificationFieldIsSkipped) {
  const imagegen::Picture picture = imagegen::TestPattern(5, 4, true);
  imagegen::TgaOptions o;
  // The identification text sits between the 18-byte header and the pixels. Without the skip, its
  // 14 bytes would be read as the first three and a half 32-bit pixels.
  o.identification = "made by a test";
  auto image = Decode("p.tga", imagegen::TgaBytes(picture, o));
  ASSERT_TRUE(image);
  EXPECT_EQ(Colours(*image), ArgbOf(picture));
}

TEST(ImageFile, TgaHeadersThatClaimMoreThanTheFileHoldsAreRefusedWithALogLine) {
  // 256 entries of 3 bytes make a map of 768 bytes; the file with the cut map keeps the header and
  // only 700 of them.
  imagegen::TgaOptions mapped;
  mapped.bits = 8;
  mapped.colourMap.assign(256 * 3, 7);
  const std::vector<uint8_t> good = imagegen::TgaBytes(imagegen::TestPattern(4, 4, true), {});
  const std::vector<uint8_t> goodMapped = imagegen::TgaBytes(4, 4, std::vector<uint8_t>(16, 1), mapped);
  imagegen::TgaOptions rle;
  rle.runLength = true;
  const std::vector<uint8_t> goodRle = imagegen::TgaBytes(imagegen::TestPattern(4, 4, true), rle);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 17)},
      {"cut pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"cut colour map", std::vector<uint8_t>(goodMapped.begin(), goodMapped.begin() + 18 + 700)},
      {"cut run-length data", std::vector<uint8_t>(goodRle.begin(), goodRle.end() - 2)},
  };
  // `base` is a copy, so the good files stay intact for the next case. The offsets lie in the TGA
  // header: 0 is the identification length, 2 the image type, 7 the bits per map entry, 12 and 13
  // the width, 16 the bits per pixel. Zero width takes two nested calls, because both width bytes
  // must be cleared.
  auto mutate = [&](const char* what, std::vector<uint8_t> base, size_t at, uint8_t value) {
    base[at] = value;
    return Case{what, base};
  };
  const Case mutated[] = {
      mutate("12 bits", good, 16, 12),
      mutate("image type 0", good, 2, 0),
      mutate("image type 32", good, 2, 32),
      mutate("zero width", mutate("", good, 12, 0).bytes, 13, 0),
      mutate("huge identification field", good, 0, 255),
      mutate("colour-map entries of 8 bits", goodMapped, 7, 8),
      mutate("colour-mapped 24 bits", good, 2, 1),
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  all.insert(all.end(), std::begin(mutated), std::end(mutated));
  for (const Case& c : all) {
    // A fresh capture for each file, so a line logged for an earlier one cannot satisfy the check.
    // The result must be exactly 1: DecodeResult's -1 would mean that no reader was found.
    LogCapture log;
    EXPECT_EQ(DecodeResult("bad.tga", c.bytes), 1) << c.what;
    EXPECT_TRUE(log.Contains("image: ")) << c.what;
  }
}

TEST(ImageFile, TgaSaveWritesTheTopDownDescriptorForANegativeHeightAndReadsBack) {
  EngineEnv env;  // pictures are read by data name, from the program folder
  const uint8_t pixels[] = {1, 2, 3, 4, 5, 6};  // 2 x 1, 24-bit
  cTGAImage writer;
  // With a single row both directions store the same pixel bytes, so the descriptor at byte 17 is
  // what tells the two files apart.
  for (int h : {-1, 1}) {
    const std::string name = h < 0 ? "down.tga" : "up.tga";
    const std::string path = env.program() + "/" + name;
    ASSERT_EQ(writer.SaveFile(path, pixels, 24, 2, h), 0);
    const std::string bytes = testing_support::ReadFile(path);
    ASSERT_EQ(bytes.size(), 18u + 6u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[17]), h < 0 ? 0x20 : 8);
    EXPECT_EQ(bytes[2], 2) << "a new TGA image saves as uncompressed true colour";
    EXPECT_EQ(bytes.substr(18), std::string("\1\2\3\4\5\6", 6));
    cTGAImage reader;
    ASSERT_EQ(reader.LoadFile(name), 0);
    // TGA stores blue first, so bytes 1, 2, 3 become 0xFF030201; a 24-bit file has no alpha and
    // reads as opaque.
    EXPECT_EQ(Colours(reader), (std::vector<uint32_t>{0xFF030201, 0xFF060504}));
    ASSERT_TRUE(reader.ReadSize(name));
    EXPECT_EQ(reader.width, 2);
    EXPECT_EQ(reader.height, 1);
  }
  EXPECT_EQ(writer.SaveFile(env.program() + "/x.tga", pixels, 12, 2, 1), -1);
  {
    LogCapture log;
    EXPECT_EQ(writer.SaveFile(env.program() + "/no/folder/x.tga", pixels, 24, 2, 1), -1);
  }
  cTGAImage missing;
  EXPECT_EQ(missing.LoadFile("missing.tga"), 1);
  EXPECT_FALSE(missing.ReadSize("missing.tga"));
}

TEST(ImageFile, TgaReadRowsCopiesTheRowsTopDown) {
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};  // 2 x 3, 8-bit
  imagegen::TgaOptions o;
  o.bits = 8;
  auto image = Decode("p.tga", imagegen::TgaBytes(2, 3, pixels, o));
  ASSERT_TRUE(image);
  // The pitch is 4 for rows of 2 bytes: the zeros expected after each row show that the padding is
  // not written.
  std::vector<uint8_t> rows(3 * 4, 0);
  ASSERT_EQ(image->ReadRows(rows.data(), 4), 0);
  EXPECT_EQ(rows, (std::vector<uint8_t>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0}));
  EXPECT_EQ(image->ReadRows(rows.data(), 1), -1) << "a pitch shorter than a row";
}

// ---- PNG

std::vector<uint8_t> PngOf(int colourType, int depth, int w, int h, std::vector<uint8_t> rows,
                           std::vector<uint8_t> palette = {}, std::vector<uint8_t> trns = {},
                           bool interlaced = false) {
  imagegen::PngOptions o;
  o.width = w;
  o.height = h;
  o.colourType = colourType;
  o.bitDepth = depth;
  // The samples are already packed at the given depth, leftmost in the high bits: three 1-bit
  // pixels 1, 0, 1 are the byte 0b10100000. 16-bit samples come high byte first.
  o.rows = std::move(rows);
  o.palette = std::move(palette);
  // The meaning depends on the colour type. For a palette it is one alpha byte per entry; for grey
  // or RGB it is the one colour that turns transparent, two bytes per sample, so {0, 7} means grey
  // 7.
  o.transparency = std::move(trns);
  o.interlaced = interlaced;
  return imagegen::PngBytes(o);
}

TEST(ImageFile, PngOfEveryDepthAndColourTypeBecomesEightBitsPerChannel) {
  const std::vector<uint8_t> rgbPalette = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  // Narrow greys are stretched to the full range: a 2-bit 1 becomes 255 / 3 = 85, or 0x55, and a
  // 4-bit 1 becomes 17, or 0x11. 16-bit samples keep their high byte, so 0x1234 gives 0x12. Grey
  // and palette pictures stay at 8 bits per pixel unless they carry alpha or tRNS, which widens
  // them to 32.
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    int bits;
    std::vector<uint32_t> argb;  // of the first pixels
  } cases[] = {
      {"grey 8", PngOf(0, 8, 2, 1, {0x10, 0xF0}), 8, {0xFF101010, 0xFFF0F0F0}},
      {"grey 16", PngOf(0, 16, 2, 1, {0x12, 0x34, 0xAB, 0xCD}), 8, {0xFF121212, 0xFFABABAB}},
      {"grey 1", PngOf(0, 1, 3, 1, {0b10100000}), 8, {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
      {"grey 2", PngOf(0, 2, 2, 1, {0b11010000}), 8, {0xFFFFFFFF, 0xFF555555}},
      {"grey 4", PngOf(0, 4, 2, 1, {0xF1}), 8, {0xFFFFFFFF, 0xFF111111}},
      {"palette 8", PngOf(3, 8, 2, 1, {3, 1}, rgbPalette), 8, {0xFF646E78, 0xFF28323C}},
      {"palette 2", PngOf(3, 2, 3, 1, {0b11000100}, rgbPalette), 8, {0xFF646E78, 0xFF0A141E, 0xFF28323C}},
      {"palette 4 with tRNS", PngOf(3, 4, 2, 1, {0x01}, rgbPalette, {255, 128}), 32, {0xFF0A141E, 0x8028323C}},
      {"grey + alpha", PngOf(4, 8, 1, 1, {0x40, 0x80}), 32, {0x80404040}},
      {"grey 16 + alpha", PngOf(4, 16, 1, 1, {0x40, 0, 0x80, 0}), 32, {0x80404040}},
      {"grey with tRNS", PngOf(0, 8, 2, 1, {7, 9}, {}, {0, 7}), 32, {0x00070707, 0xFF090909}},
      {"rgb 8", PngOf(2, 8, 1, 1, {1, 2, 3}), 24, {0xFF010203}},
      {"rgb 16", PngOf(2, 16, 1, 1, {1, 0, 2, 0, 3, 0}), 24, {0xFF010203}},
      {"rgb with tRNS", PngOf(2, 8, 2, 1, {1, 2, 3, 4, 5, 6}, {}, {0, 4, 0, 5, 0, 6}), 32, {0xFF010203, 0x00040506}},
      {"rgba 8", PngOf(6, 8, 1, 1, {1, 2, 3, 4}), 32, {0x04010203}},
      {"rgba 16", PngOf(6, 16, 1, 1, {1, 9, 2, 9, 3, 9, 4, 9}), 32, {0x04010203}},
  };
  for (const Case& c : cases) {
    auto image = Decode("p.png", c.png);
    ASSERT_TRUE(image) << c.what;
    EXPECT_EQ(image->bitsPerPixel, c.bits) << c.what;
    const std::vector<uint32_t> got = Colours(*image);
    // Guards the range built below, which would run past the end of `got` if the decoder gave too
    // few pixels.
    ASSERT_GE(got.size(), c.argb.size()) << c.what;
    EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<ptrdiff_t>(c.argb.size())), c.argb)
        << c.what;
  }
}

TEST(ImageFile, PngInterlacedAndPlainCopiesOfOnePictureGiveTheSamePixels) {
  // PNG interlacing works on 8 x 8 blocks, and neither 19 nor 13 is a multiple of 8, so the passes
  // must cope with partial blocks at the right and bottom edges. The result is compared with the
  // source picture itself.
  const imagegen::Picture picture = imagegen::TestPattern(19, 13, true);
  imagegen::PngOptions o;
  o.width = picture.width;
  o.height = picture.height;
  o.rows = picture.rgba;
  o.interlaced = true;
  auto interlaced = Decode("i.png", imagegen::PngBytes(o));
  ASSERT_TRUE(interlaced);
  EXPECT_EQ(Colours(*interlaced), ArgbOf(picture));
}

TEST(ImageFile, PngPaletteIsKeptBlueFirstAndTheGreyPaletteServesGreyPictures) {
  // Entry 0 is red 10, green 20, blue 30, so blue first puts 30 in byte 0 and 10 in byte 2. Byte 3
  // starts entry 1, which the file does not define.
  auto palette = Decode("p.png", PngOf(3, 8, 1, 1, {0}, {10, 20, 30}));
  ASSERT_TRUE(palette);
  ASSERT_NE(palette->GetPalette(), nullptr);
  EXPECT_EQ(palette->GetPalette()[0], 30);
  EXPECT_EQ(palette->GetPalette()[2], 10);
  EXPECT_EQ(palette->GetPalette()[3], 0) << "entries past the file's palette are black";
  auto grey = Decode("g.png", PngOf(0, 8, 1, 1, {5}));
  ASSERT_TRUE(grey);
  // This compares pointers: a grey picture hands out the shared table itself, not a copy.
  EXPECT_EQ(grey->GetPalette(), imgDefaultPalette());
  EXPECT_EQ(imgDefaultPalette()[3 * 200 + 1], 200);
  EXPECT_FALSE(grey->HasFlags(kImageKeyColour));
}

TEST(ImageFile, PngThatIsNotOneOrIsCutShortIsRefusedWithALogLine) {
  const std::vector<uint8_t> good = imagegen::PngBytes(imagegen::TestPattern(8, 8, true));
  // Eight bytes are the signature and nothing more, dropping the first byte spoils the signature,
  // and a cut of 40 bytes reaches past the 12-byte closing chunk. The wide picture has all its
  // 20000 samples, so it is refused for its width and not for missing data.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* line;
  } cases[] = {
      {"empty", {}, "empty file"},
      {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "Read error"},
      {"no signature", std::vector<uint8_t>(good.begin() + 1, good.end()), "not a PNG file"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 40), "Read error"},
      {"too wide", PngOf(0, 8, 20000, 1, std::vector<uint8_t>(20000, 0)), "image: bad.png"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(DecodeResult("bad.png", c.bytes), 1) << c.what;
    EXPECT_TRUE(log.Contains(c.line)) << c.what;
  }
}

TEST(ImageFile, PngSizeProbeReadsOnlyTheHeaderAndTheWriterWritesWhatTheReaderReads) {
  EngineEnv env;  // pictures are read by data name, from the program folder
  const imagegen::Picture picture = imagegen::TestPattern(300, 7, true);
  cPNGImage writer;
  // This writer takes R, G, B, A with the top row first for a positive height, while the TGA
  // writer stores its bytes as given, blue first.
  ASSERT_EQ(writer.SaveFile(env.program() + "/p.png", picture.rgba.data(), 32, 300, 7), 0);
  cPNGImage probe;
  ASSERT_TRUE(probe.ReadSize("p.png"));
  EXPECT_TRUE(probe.headerSeen);
  EXPECT_EQ(probe.width, 300);
  EXPECT_EQ(probe.height, 7);
  // LoadFile of the PNG reader returns -1, so the bytes are fetched here and go through LoadMemory
  // inside Decode.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(imgLoadFile("p.png", bytes));
  auto image = Decode("p.png", bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(Colours(*image), ArgbOf(picture));

  EXPECT_FALSE(probe.ReadSize("missing.png"));
  // 500 bytes are more than a PNG signature and header need, so the probe fails on the content and
  // not on the length.
  env.WriteProgramFile("junk.png", std::string(500, 'x'));
  EXPECT_FALSE(probe.ReadSize("junk.png"));
  EXPECT_EQ(probe.LoadFile("p.png"), -1) << "the PNG reader loads from memory only";
}

// ---- JPEG

TEST(ImageFile, JpegDecodesColourAndGreyPicturesToRgb) {
  const imagegen::Picture picture = imagegen::TestPattern(40, 24, false);
  for (bool grey : {false, true}) {
    auto image = Decode("p.jpg", imagegen::JpegBytes(picture, 95, grey));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitsPerPixel, 24) << "grey " << grey;
    const std::vector<uint32_t> got = Colours(*image);
    // JPEG loses detail, so the differences are summed over all 40 * 24 * 3 = 2880 samples and
    // only their mean is checked. The integer division drops the fraction: a total of 14399 still
    // counts as 4.
    int64_t error = 0;
    for (size_t i = 0; i < got.size(); ++i) {
      const uint8_t* p = &picture.rgba[i * 4];
      // Grey is expected as the plain mean of the three channels, repeated in each.
      const int want[3] = {grey ? (p[0] + p[1] + p[2]) / 3 : p[0], grey ? (p[0] + p[1] + p[2]) / 3 : p[1],
                           grey ? (p[0] + p[1] + p[2]) / 3 : p[2]};
      EXPECT_EQ(got[i] >> 24, 0xFFu);
      for (int c = 0; c < 3; ++c) {
        error += std::abs(static_cast<int>((got[i] >> (16 - 8 * c)) & 0xFF) - want[c]);
      }
    }
    EXPECT_LE(error / static_cast<int64_t>(got.size() * 3), 4) << "mean error, grey " << grey;
  }
}

TEST(ImageFile, JpegThatIsCorruptIsRefusedAndOneCutShortStillDecodes) {
  std::vector<uint8_t> good = imagegen::JpegBytes(imagegen::TestPattern(64, 64, false));
  {
    LogCapture log;
    EXPECT_EQ(DecodeResult("bad.jpg", {}), 1);
    EXPECT_EQ(DecodeResult("bad.jpg", std::vector<uint8_t>(100, 0x55)), 1);
    EXPECT_TRUE(log.Contains("image: "));
  }
  {
    LogCapture log;
    // Half the file still holds the headers, so the size is known. Missing scan data costs only a
    // warning, whereas a PNG cut short is refused.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
    auto image = Decode("cut.jpg", cut);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_TRUE(log.Contains("decoded with a warning"));
  }
}

TEST(ImageFile, JpegSizeProbeReadsTheStartOfTheFile) {
  EngineEnv env;  // pictures are read by data name, from the program folder
  ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/p.jpg", imagegen::JpegBytes(imagegen::TestPattern(33, 17, false))));
  cJPGImage probe;
  ASSERT_TRUE(probe.ReadSize("p.jpg"));
  EXPECT_EQ(probe.width, 33);
  EXPECT_EQ(probe.height, 17);
  EXPECT_FALSE(probe.ReadSize("none.jpg"));
  cJPGImage loaded;
  EXPECT_EQ(loaded.LoadFile("p.jpg"), 0);
  EXPECT_EQ(loaded.width, 33);
  EXPECT_EQ(loaded.LoadFile("none.jpg"), 1);
}

// The probe walks the markers to the frame header wherever it lies, as the decoder does.
TEST(ImageFile, JpegSizeProbeWalksTheMarkersToTheFrame) {
  const std::vector<uint8_t> jpeg = imagegen::JpegBytes(imagegen::TestPattern(33, 17, false));
  // A segment of `length` bytes (its length field included) of kind `code`.
  const auto segment = [](uint8_t code, size_t length) {
    // The length is stored high byte first and counts its own two bytes but not the marker, so a
    // segment takes 2 + length bytes: 60000 is written as 0xEA 0x60 and fills 60002.
    std::vector<uint8_t> s = {0xFF, code, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
    s.resize(2 + length, 0x5A);
    return s;
  };
  // The picture with `inserted` after its start marker.
  const auto after = [&](std::vector<uint8_t> inserted) {
    // The first two bytes are the start marker and must stay in front; the rest of the picture
    // follows the inserted bytes unchanged.
    inserted.insert(inserted.begin(), jpeg.begin(), jpeg.begin() + 2);
    inserted.insert(inserted.end(), jpeg.begin() + 2, jpeg.end());
    return inserted;
  };
  std::vector<uint8_t> metadata;
  // A 16-bit length cannot exceed 65535, so 180 KB has to be split over several segments, here
  // with the codes 0xE1 to 0xE3.
  for (int i = 0; i < 3; ++i) {
    const std::vector<uint8_t> app = segment(static_cast<uint8_t>(0xE1 + i), 60000);  // EXIF, ICC, ...
    metadata.insert(metadata.end(), app.begin(), app.end());
  }
  // 0xDA starts a scan. The frame header that holds the size must come before it, so the probe is
  // expected to give up here although a frame follows.
  std::vector<uint8_t> scanFirst = segment(0xDA, 12);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    bool found;
  };
  // In the stray-byte case the extra 0xFF, the 0x00 and the 0x12 must be passed over; 0xFF 0xFE
  // with length 2 is then a comment segment without content. A length below 2 is impossible, since
  // it includes its own two bytes.
  const Case cases[] = {
      {"a plain picture", jpeg, true},
      {"180 KB of metadata before the frame", after(metadata), true},
      {"fill bytes and stray bytes between segments", after({0xFF, 0xFF, 0x00, 0x12, 0xFF, 0xFE, 0x00, 0x02}), true},
      {"cut before the frame", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), false},
      {"a scan before any frame", after(scanFirst), false},
      {"a segment length below 2", after({0xFF, 0xE0, 0x00, 0x01}), false},
      {"no start marker", std::vector<uint8_t>(jpeg.begin() + 2, jpeg.end()), false},
      {"empty", {}, false},
  };
  EngineEnv env;  // pictures are read by data name, from the program folder
  for (const Case& c : cases) {
    ASSERT_TRUE(imagegen::WriteBytes(env.program() + "/p.jpg", c.file));
    cJPGImage probe;
    EXPECT_EQ(probe.ReadSize("p.jpg"), c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(probe.width, 33) << c.what;
      EXPECT_EQ(probe.height, 17) << c.what;
      EXPECT_EQ(probe.LoadFile("p.jpg"), 0) << c.what << ": the decoder reads it too";
    }
  }
}

}  // namespace
