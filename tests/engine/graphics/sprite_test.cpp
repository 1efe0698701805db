// Sprites on the recording device: the library's references, frames, the picture variants and
// alpha pictures, description files with pages, atlas packing and tiles, the cache's evictions.

#include <cctype>

#include <gtest/gtest.h>

#include "engine/graphics/gr_device.h"
#include "engine/graphics/image_file.h"
#include "engine/graphics/managed_resource.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/graphics/sprite_test_support.h"

namespace {

using sprite_test::Positions;
using sprite_test::SpritePixel;
using sprite_test::Texel;
using testing_support::LogCapture;

// The pictures carry their own coordinates: red is the low byte of x, green the low byte of y and
// blue is 0x40. A texel read back from a texture therefore tells which picture column and row
// landed there.
class Sprites : public sprite_test::SpriteGraphics {
 protected:
  std::string Png(const std::string& name, int w, int h) {
    return Write(name, imagegen::PngBytes(Positions(w, h)));
  }
  // The texel rows a frame covers in its (single) part's texture, as [first, last].
  static std::pair<int, int> Rows(const CBaseSprite* s, int frame) {
    // An atlas page may place the picture at any row, so rows are counted from the top of frame 0.
    // texBottom is exclusive, hence the 1 taken off for the last row.
    const GrSpritePart& p = s->frames.at(static_cast<size_t>(frame)).at(0);
    return {p.texTop - s->frames[0][0].texTop, p.texBottom - 1 - s->frames[0][0].texTop};
  }
};

TEST_F(Sprites, TwoLoadsOfOneNameShareASpriteWithTwoReferences) {
  const std::string path = Png("Tree.png", 32, 32);
  CBaseSprite* a = grLoadSprite(path, {});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->refCount, 1);
  CBaseSprite* b = grLoadSprite(path, {});
  EXPECT_EQ(b, a);
  EXPECT_EQ(a->refCount, 2);
  // grLoadSprite hands the caller a reference that must be released, while grGetSprite lends the
  // sprite; releasing a borrowed one would take away another holder's reference.
  EXPECT_EQ(grGetSprite(path, {}, -1), a) << "a borrowed sprite adds no reference";
  EXPECT_EQ(a->refCount, 2);
  grReleaseSprite(a);
  EXPECT_EQ(SpriteLib.Find(path), a);
  grReleaseSprite(a);
  EXPECT_EQ(SpriteLib.Find(path), nullptr) << "the second release destroys it";
  grReleaseSprite(a);  // a third does nothing: the sprite is not in the library
  EXPECT_EQ(SpriteLib.Size(), 0u);
}

TEST_F(Sprites, DataNamesFindOneEntryWhateverTheirLetterCaseAndSlashes) {
  testing_support::EngineEnv env;
  const std::vector<uint8_t> png = imagegen::PngBytes(Positions(8, 8));
  env.WriteProgramFile("data/images/Tree.png", std::string(png.begin(), png.end()));
  CBaseSprite* a = grLoadSprite("Data\\Images\\TREE.png", {});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->fileName, "data\\images\\tree.png") << "a data name is kept lower-cased";
  // The second load is found in the library by its folded name, so it too adds a reference, and
  // the test must release twice.
  EXPECT_EQ(grLoadSprite("data/images/tree.png", {}), a);
  EXPECT_EQ(a->refCount, 2);
  EXPECT_EQ(a->nameHash, strHashPath("DATA/IMAGES/TREE.PNG"));
  grReleaseSprite(a);
  grReleaseSprite(a);
}

TEST_F(Sprites, AMissingPictureGivesNoSpriteAndLeavesNothingBehind) {
  LogCapture log;
  EXPECT_EQ(grGetSprite(Path("none.png"), {}, 0), nullptr);
  EXPECT_EQ(grLoadSprite(Path("none"), {}), nullptr);
  EXPECT_EQ(grGetSprite({}, {}, 0), nullptr);
  // A failed load must not leave an empty entry, or the next request for the name would find that
  // instead of trying the file again.
  EXPECT_EQ(SpriteLib.Size(), 0u);
  EXPECT_TRUE(log.Contains("file not found"));
  // Null sprites are accepted everywhere.
  grReleaseSprite(nullptr);
  grSetSpriteFrames(nullptr, 1, 1);
  EXPECT_EQ(grGetSpriteFrameCount(nullptr), 0);
  EXPECT_EQ(grGetSpriteAnimPeriod(nullptr), 0);
  EXPECT_EQ(grAddSpriteRef(nullptr), nullptr);
}

TEST_F(Sprites, FramesAreBandsOfTheRoundedHeightAndA70000MsPeriodReadsIn16Bits) {
  CBaseSprite* s = grLoadSprite(Png("strip.png", 40, 100), {});
  ASSERT_NE(s, nullptr);
  grSetSpriteFrames(s, 70000, 3);
  // The period is kept in 16 bits, so 70000 wraps: 70000 - 65536 = 4464.
  EXPECT_EQ(grGetSpriteAnimPeriod(s), 4464);
  ASSERT_EQ(grGetSpriteFrameCount(s), 3);
  // 100 rows in 3 frames give bands of 33 rows, and 3 * 33 = 99 leaves the last row over. The
  // sprite's height becomes that of one band.
  EXPECT_EQ(s->height, 33);
  EXPECT_EQ(s->width, 40);
  EXPECT_EQ(Rows(s, 0), std::make_pair(0, 32));
  EXPECT_EQ(Rows(s, 1), std::make_pair(33, 65));
  EXPECT_EQ(Rows(s, 2), std::make_pair(66, 98)) << "row 99 belongs to no frame";
  // The band's offset in the picture goes into the texture rows alone; a frame is still drawn from
  // the sprite's own top.
  EXPECT_EQ(s->frames[1][0].destY, 0);
  EXPECT_EQ(SpritePixel(s, 7, 0), Texel(s->frames[0][0].texture, s->frames[0][0].texLeft + 7, s->frames[0][0].texTop));
  // A count of 0 keeps one frame and divides by nothing.
  grSetSpriteFrames(s, 100, 0);
  EXPECT_EQ(s->frames.size(), 1u);
  // The full height is back after the cut into 33 rows, so a new count divides the whole picture
  // and not the band left by the last one.
  EXPECT_EQ(s->height, 100);
  // A count from a file beyond any picture's rows is cut, with a log line.
  LogCapture log;
  grSetSpriteFrames(s, 100, 1000000);
  // The limit is the largest count that 16 bits hold.
  EXPECT_EQ(grGetSpriteFrameCount(s), 65535);
  EXPECT_TRUE(log.Contains("frames asked"));
  grReleaseSprite(s);
}

TEST_F(Sprites, NameVariantsAreTriedAsNamedThenPngJpgTga) {
  const imagegen::Picture p = Positions(8, 8);
  Write("a.png", imagegen::PngBytes(p));
  Write("a.jpg", imagegen::JpegBytes(p));
  Write("a.tga", imagegen::TgaBytes(p, {}));
  Write("b.jpg", imagegen::JpegBytes(p));
  Write("b.tga", imagegen::TgaBytes(p, {}));
  Write("c.tga", imagegen::TgaBytes(p, {}));
  Write("d.pvr", std::string("not a picture"));
  Write("d.tga", imagegen::TgaBytes(p, {}));
  struct Case {
    const char* name;
    const char* found;
  } cases[] = {{"a", "a.png"}, {"a.jpg", "a.jpg"}, {"a.bmp", "a.png"}, {"b", "b.jpg"}, {"b.png", "b.jpg"},
               {"c.jpg", "c.tga"}, {"d.pvr", "d.tga"}, {"e", ""}};
  for (const Case& c : cases) {
    const std::string found = grFindSpriteImage(Path(c.name));
    // Path puts the test's folder before the name, so the comparison takes just the tail of the
    // result.
    EXPECT_EQ(found.empty() ? "" : found.substr(found.size() - std::string(c.found).size()), c.found) << c.name;
  }
  // Loading goes the same way: "b" comes from the JPEG (24-bit, opaque).
  CBaseSprite* b = grLoadSprite(Path("b"), {});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width, 8);
  // The top byte of a pixel is its alpha.
  EXPECT_EQ(SpritePixel(b, 0, 0) >> 24, 0xFFu);
  grReleaseSprite(b);
}

// A picture decoded ahead is the one its name loads, from the bytes read when it was asked for
// (the file rewritten since shows how it came); another name loads meanwhile as it always does;
// one its reader refuses is refused at its load with the line it would have had anyway.
TEST_F(Sprites, PicturesDecodedAheadAreTakenByTheirNamesAndARefusedOneIsRefusedAsWithout) {
  const std::string logo = Png("Logo.png", 16, 8);
  const std::string page = Png("Page.png", 12, 6);
  // Asked for in capitals and loaded below under the name Png returned: the waiting pictures are
  // matched without regard to letter case.
  grDecodeAhead("LOGO.PNG");
  grDecodeAhead(page);
  grDecodeAhead(page);  // asked again while it waits: decoded once
  // Both files are rewritten after the requests and before the loads. A width of 4 below would
  // mean that the picture was read at its load.
  Png("Logo.png", 4, 4);  // what a load from the file would show now
  Png("Page.png", 4, 4);
  CBaseSprite* other = grLoadSprite(Png("Other.png", 8, 8), {});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->width, 8);
  // The page was asked for second and is loaded first, so the waiting pictures need not be taken
  // in the order of the requests.
  CBaseSprite* second = grLoadSprite(page, {});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width, 12) << "decoded ahead, taken before the one asked for first";
  CBaseSprite* s = grLoadSprite(logo, {});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 16) << "decoded ahead";
  // The last texel is at column 15, row 7. The mask leaves red and green, which hold the position.
  EXPECT_EQ(SpritePixel(s, 15, 7) & 0x00FFFF00u, (15u << 16) | (7u << 8));
  grReleaseSprite(s);
  grReleaseSprite(second);
  grReleaseSprite(other);

  // The file starts with a valid PNG signature and then breaks off, so it is recognised as a PNG
  // and fails while it is being decoded.
  const std::string broken = Write("Broken.png", std::string("\x89PNG\r\n\x1a\n cut short"));
  std::vector<std::string> said[2];
  // The first pass loads directly and the second decodes ahead, with ahead as the index into said.
  // Each pass has a capture of its own, so the two sets of log lines can be compared whole.
  for (const bool ahead : {false, true}) {
    LogCapture log;
    if (ahead) grDecodeAhead(broken);
    EXPECT_EQ(grLoadSprite(broken, {}), nullptr) << (ahead ? "decoded ahead" : "loaded");
    said[ahead] = log.Lines();
  }
  EXPECT_EQ(said[1], said[0]);
  // Without this, two empty logs would pass as equal.
  EXPECT_FALSE(said[1].empty());
  grDropDecodedAhead();  // nothing waits: nothing to do
}

// A picture its caller decoded and kept is what the next load of its name takes (the file rewritten
// since shows it was not read again); once taken or dropped, the name loads from its file.
TEST_F(Sprites, APictureKeptAfterItsDecodeIsTakenOnceAndADroppedOneIsNot) {
  const std::string ground = Png("Ground.png", 16, 8);
  std::string shouted = ground;  // letter case makes no difference
  for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The kept picture changes owner here; the next grOpenImage of the name hands it on to its
  // caller and forgets it.
  grKeepDecoded(shouted, grOpenImage(ground, {}));
  grKeepDecoded("none.png", nullptr);  // nothing decoded: nothing kept
  Png("Ground.png", 4, 4);
  std::unique_ptr<cFileImage> taken = grOpenImage(ground, {});
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->width, 16) << "the kept decode";
  std::unique_ptr<cFileImage> again = grOpenImage(ground, {});
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->width, 4) << "taken once: the file";

  // The 16-wide picture taken above is given back, so a width of 4 after the drop shows that the
  // drop removed it. It is kept under one letter case and dropped under another.
  grKeepDecoded(ground, std::move(taken));
  grDropDecoded(shouted);
  std::unique_ptr<cFileImage> read = grOpenImage(ground, {});
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->width, 4) << "dropped: the file";
  grDropDecoded(ground);  // nothing kept: nothing to do
}

TEST_F(Sprites, ASeparateAlphaPictureGivesTheAlphaAndOneOfAnotherSizeIsRefused) {
  // The alpha picture is looked for beside the colour picture, under the same stem with an
  // underscore before it: leaf.png goes with _leaf.tga.
  const std::string colour = Write("leaf.png", imagegen::PngBytes(Positions(16, 8), false));
  std::vector<uint8_t> grey(16 * 8);
  // The grey value is the texel's index, so the alpha shows its position: column 15 of row 7 is 7
  // * 16 + 15 = 127, or 0x7F.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>(i);
  imagegen::TgaOptions o;
  o.bits = 8;
  o.topDown = true;
  Write("_leaf.tga", imagegen::TgaBytes(16, 8, grey, o));
  CBaseSprite* s = grLoadSprite(colour, {});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SpritePixel(s, 3, 2), 0x23030240u) << "alpha 16 * 2 + 3 from the grey picture";
  EXPECT_EQ(SpritePixel(s, 15, 7), 0x7F0F0740u);
  grReleaseSprite(s);

  Write("stem.png", imagegen::PngBytes(Positions(16, 8), false));
  // 8 x 8 does not match the colour picture's 16 x 8. The alpha is dropped with a log line, and
  // the sprite still loads with full alpha.
  Write("_stem.tga", imagegen::TgaBytes(8, 8, std::vector<uint8_t>(64, 9), o));
  LogCapture log;
  CBaseSprite* opaque = grLoadSprite(Path("stem.png"), {});
  ASSERT_NE(opaque, nullptr);
  EXPECT_TRUE(log.Contains("size of texture != size of alpha"));
  EXPECT_EQ(SpritePixel(opaque, 3, 2), 0xFF030240u);
  grReleaseSprite(opaque);

  // A lone alpha picture is the picture; an alpha name given by the caller replaces the default.
  Write("_ghost.tga", imagegen::TgaBytes(16, 8, grey, o));
  // There is no ghost.png in the folder, so the width of 16 can come from _ghost.tga alone.
  CBaseSprite* ghost = grLoadSprite(Path("ghost.png"), {});
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->width, 16);
  grReleaseSprite(ghost);
}

TEST_F(Sprites, KeyColourTgaGetsAOneBitMask) {
  imagegen::TgaOptions o;
  o.bits = 8;
  o.topDown = true;
  // The colour map lists blue, green, red, so entry 1 is pure red: 200 is 0xC8. Entry 0 is black,
  // which is the key colour here.
  o.colourMap = {0, 0, 0, /**/ 0, 0, 200};
  CBaseSprite* s = grLoadSprite(Write("key.tga", imagegen::TgaBytes(4, 2, {0, 1, 1, 0, 1, 1, 1, 1}, o)), {});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SpritePixel(s, 0, 0) >> 24, 0u) << "the black entry is see-through";
  // The mask has no steps between: a texel that is not the key colour is fully opaque.
  EXPECT_EQ(SpritePixel(s, 1, 0), 0xFFC80000u);
  grReleaseSprite(s);
}

TEST_F(Sprites, APowerOfTwoPictureGetsATextureOfItsOwnAndOthersArePackedWithABorder) {
  CBaseSprite* own = grLoadSprite(Png("own.png", 64, 32), {});
  ASSERT_NE(own, nullptr);
  const GrSpritePart& p = own->frames.at(0).at(0);
  // No padding marks a texture that belongs to the picture alone. Its sides are already powers of
  // two, so it can be filled edge to edge.
  EXPECT_EQ(p.padX, 0);
  EXPECT_EQ(p.texture->width, 64);
  EXPECT_EQ(p.texture, TextureLib.Find(own->fileName)) << "registered under the picture's name";

  CBaseSprite* packed = grLoadSprite(Png("packed.png", 30, 20), {});
  ASSERT_NE(packed, nullptr);
  const GrSpritePart& q = packed->frames.at(0).at(0);
  EXPECT_EQ(q.padX, 1);
  EXPECT_EQ(q.texture->width, 512);
  // The slot map tells a shared page from a picture's own texture. 30 x 20 is no power of two, so
  // the picture goes to a 512 page with a border of one texel around it.
  EXPECT_TRUE(q.texture->slotMap.HasMap());
  // The border repeats the picture's edge.
  EXPECT_EQ(Texel(q.texture, q.texLeft - 1, q.texTop), Texel(q.texture, q.texLeft, q.texTop));
  // texRight and texBottom are exclusive, so this texel lies in the border, diagonally outside the
  // last corner. It must equal that corner, or filtering at the edge would blend in a neighbour on
  // the page.
  EXPECT_EQ(Texel(q.texture, q.texRight, q.texBottom), Texel(q.texture, q.texRight - 1, q.texBottom - 1));
  EXPECT_EQ(SpritePixel(packed, 29, 19), 0xFF1D1340u);
  CBaseSprite* second = grLoadSprite(Png("second.png", 30, 20), {});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->frames[0][0].texture, q.texture) << "small pictures share the page";
  grReleaseSprite(own);
  grReleaseSprite(packed);
  grReleaseSprite(second);
}

TEST_F(Sprites, ALargePictureIsCutIntoTilesOfThePageLessItsBorder) {
  CBaseSprite* s = grLoadSprite(Png("wide.png", 1200, 300), {});
  ASSERT_NE(s, nullptr);
  const CBaseSprite::Frame& f = s->frames.at(0);
  ASSERT_EQ(f.size(), 3u);
  // A page of 512 less a border texel on either side leaves 510, and 1200 = 510 + 510 + 180. The
  // height of 300 fits in one row of tiles.
  const int widths[] = {510, 510, 180};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f[i].texRight - f[i].texLeft, widths[i]);
    EXPECT_EQ(f[i].texBottom - f[i].texTop, 300);
    EXPECT_EQ(f[i].destX, 510 * i);
    EXPECT_TRUE(f[i].texture->slotMap.HasMap()) << "none is a full 510 x 510 tile";
  }
  // The border between two tiles repeats the neighbouring picture column.
  EXPECT_EQ(Texel(f[1].texture, f[1].texLeft - 1, f[1].texTop + 4), 0xFFFD0440u) << "picture column 509";
  EXPECT_EQ(SpritePixel(s, 1199, 299), 0xFFAF2B40u);

  CBaseSprite* big = grLoadSprite(Png("big.png", 600, 600), {});
  ASSERT_NE(big, nullptr);
  // 600 = 510 + 90 on both axes, which makes 2 x 2 tiles. Just the first is a full 510 x 510.
  ASSERT_EQ(big->frames.at(0).size(), 4u);
  EXPECT_FALSE(big->frames[0][0].texture->slotMap.HasMap()) << "a full tile has a page of its own";
  // This point lies in the last tile, at (45, 2) from its corner. 555 is 0x22B and 512 is 0x200,
  // so the low bytes are 0x2B and 0.
  EXPECT_EQ(SpritePixel(big, 555, 512), 0xFF2B0040u);
  grReleaseSprite(s);
  grReleaseSprite(big);

  // Twelve parts, more than a round of copies beside the main thread takes: every part is copied.
  CBaseSprite* huge = grLoadSprite(Png("huge.png", 1600, 1100), {});
  ASSERT_NE(huge, nullptr);
  // 1600 = 3 * 510 + 70 gives 4 columns and 1100 = 2 * 510 + 80 gives 3 rows. The points below
  // include the picture's corners and places near inner cuts, such as (1020, 1020), the first
  // texel of a tile.
  ASSERT_EQ(huge->frames.at(0).size(), 12u);
  for (const auto& [x, y] : {std::pair{0, 0}, {1599, 0}, {0, 1099}, {1599, 1099}, {1020, 1020}, {1535, 515}, {777, 1090}})
    EXPECT_EQ(SpritePixel(huge, x, y), 0xFF000040u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8)) << x << "," << y;
  grReleaseSprite(huge);
}

TEST_F(Sprites, ADescriptionBesideThePictureGivesItsPartsAndPages) {
  Png("tree.png", 64, 64);
  Png("tree_01.png", 32, 32);
  Png("tree_12.png", 32, 32);
  Png("leaf.png", 16, 16);
  const std::string desc =
      "<?xml version=\"1.0\"?>\n"
      "<animation name=\"tree\" frames=\"2\" time=\"50\">\n"
      " <frame>\n"
      "  <part x=\"0\" y=\"0\" w=\"32\" h=\"16\" z=\"0\" dx=\"0\" dy=\"0\" fw=\"48\" fh=\"40\" page=\"1\"/>\n"
      "  <part x=\"20\" y=\"4\" w=\"-10\" h=\"8\" z=\"0\" dx=\"32\" dy=\"0\" fw=\"0\" fh=\"0\" page=\"12\"/>\n"
      " </frame>\n"
      " <frame>\n"
      "  <part x=\"1\" y=\"2\" w=\"3\" h=\"4\" z=\"0\" dx=\"5\" dy=\"6\" fw=\"0\" fh=\"0\" page=\"@leaf.png\"/>\n"
      " </frame>\n"
      "</animation>\n";
  Write("tree.xml", desc);
  CBaseSprite* s = grLoadSprite(Path("tree.png"), {});
  ASSERT_NE(s, nullptr);
  // The size comes from fw and fh of the first part, 48 x 40, and not from the 64 x 64 picture.
  // The zeros in the later parts do not replace it.
  EXPECT_EQ(s->width, 48);
  EXPECT_EQ(s->height, 40);
  ASSERT_EQ(s->frames.size(), 2u);
  EXPECT_EQ(s->animPeriod, 100) << "frame time x frames";
  const GrSpritePart& a = s->frames[0].at(0);
  const GrSpritePart& b = s->frames[0].at(1);
  // Page 1 is read from tree_01.png. The pages are powers of two, so each has a texture registered
  // under its own path.
  EXPECT_EQ(a.texture, TextureLib.Find(Path("tree_01.png")));
  EXPECT_EQ(b.texture, TextureLib.Find(Path("tree_12.png")));
  EXPECT_TRUE(b.mirrorX);
  // x = 20 with w = -10 covers columns 10 to 20. The mirroring is kept in the flag, so code that
  // measures the rectangle never meets a negative width.
  EXPECT_EQ(b.texLeft, 10) << "a mirrored part's rectangle still runs left to right";
  EXPECT_EQ(b.texRight, 20);
  EXPECT_EQ(b.destX, 32);
  const GrSpritePart& c = s->frames[1].at(0);
  EXPECT_EQ(c.texture, TextureLib.Find(Path("leaf.png")));
  EXPECT_EQ(c.destY, 6);
  // The sprite must leave the library before the next load, or that load would return this one
  // with the described frames still in it.
  grReleaseSprite(s);

  // Without the description the picture itself is the sprite.
  std::filesystem::remove(DiskPath("tree.xml"));
  CBaseSprite* plain = grLoadSprite(Path("tree.png"), {});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->width, 64);
  EXPECT_EQ(plain->frames.size(), 1u);
  grReleaseSprite(plain);
}

TEST_F(Sprites, ASingleOwnPageDescriptionUsesTheSpritesPictureAndNamedPagesStayInTheFolder) {
  Png("bush.png", 32, 32);
  Write("bush.xml",
        "<a><b c=\"d\" time=\"0\"><f><p x=\"0\" y=\"0\" w=\"8\" h=\"8\" z=\"0\" dx=\"0\" dy=\"0\" fw=\"32\" "
        "fh=\"32\" page=\"0\"/><p x=\"8\" y=\"0\" w=\"8\" h=\"8\" z=\"0\" dx=\"8\" dy=\"0\" fw=\"0\" fh=\"0\" "
        "page=\"0\"/></f></b></a>");
  CBaseSprite* s = grLoadSprite(Path("bush.png"), {});
  ASSERT_NE(s, nullptr);
  const CBaseSprite::Frame& f = s->frames.at(0);
  ASSERT_EQ(f.size(), 2u);
  // Page 0 in all parts means one page, so the sprite's own bush.png is used without a number
  // being added to the name.
  EXPECT_EQ(f[0].texture, TextureLib.Find(Path("bush.png")));
  EXPECT_EQ(f[1].texture, f[0].texture) << "consecutive parts share the page";
  // Two parts use the texture and it counts two references, though they name the same page.
  EXPECT_EQ(f[0].texture->refCount, 2);
  EXPECT_EQ(f[1].texLeft, 8);
  grReleaseSprite(s);

  Png("hedge.png", 32, 32);
  Write("hedge.xml",
        "<a><b c=\"d\" time=\"0\"><f><p x=\"0\" y=\"0\" w=\"8\" h=\"8\" z=\"0\" dx=\"0\" dy=\"0\" fw=\"32\" "
        "fh=\"32\" page=\"@..\\hedge.png\"/></f></b></a>");
  LogCapture log;
  CBaseSprite* h = grLoadSprite(Path("hedge.png"), {});
  ASSERT_NE(h, nullptr);
  // The part stays in the frame without a texture, so one refused page does not fail the whole
  // sprite. Code that walks the parts has to expect a null texture.
  EXPECT_EQ(h->frames.at(0).at(0).texture, nullptr) << "a page name leaving the folder is refused";
  EXPECT_TRUE(log.Contains("..\\hedge.png"));
  EXPECT_FALSE(log.Contains("file not found")) << "a named page shows no box";
  grReleaseSprite(h);
}

TEST_F(Sprites, UnloadedByTheirTextureTheyReloadOnTheirNextUse) {
  CBaseSprite* s = grLoadSprite(Png("walk.png", 40, 90), {});
  ASSERT_NE(s, nullptr);
  grSetSpriteFrames(s, 300, 3);
  CBaseTexture* page = s->frames[0][0].texture;
  // The counter runs on over the sprite library's life, so the test compares it with its value
  // before.
  const uint32_t unloads = grSpriteCounters().unloads;
  grUnloadSpritesUsingTexture(page);
  // Check this before asking for the frame count: that call is a use and loads the sprite again.
  // The object and the caller's reference outlive the unload.
  EXPECT_FALSE(s->loaded);
  EXPECT_EQ(grSpriteCounters().unloads, unloads + 1);
  EXPECT_EQ(grGetSpriteFrameCount(s), 3) << "reloaded, cut again";
  EXPECT_TRUE(s->loaded);
  // The count of 3 is remembered over the unload and applied to the reloaded picture: 90 / 3 = 30
  // rows.
  EXPECT_EQ(s->height, 30);
  grReleaseSprite(s);
}

TEST_F(Sprites, ASpriteWhosePageTheCacheGivesUpReloadsAtItsNextDraw) {
  // Each picture fills most of an atlas page (1 MB); the budget holds three and a half.
  grSetTextureCacheBudget(7 * 512 * 512 * 4 / 2);
  // The sprites are told apart by name, so the same bytes under four names fill four pages. With
  // 400 of 512 rows taken, a page has no room for a second picture.
  const std::vector<uint8_t> png = imagegen::PngBytes(Positions(500, 400));
  CBaseSprite* s[4];
  for (int i = 0; i < 4; ++i) {
    s[i] = grLoadSprite(Write("s" + std::to_string(i) + ".png", png), {});
    ASSERT_NE(s[i], nullptr);
  }
  // Four pages need 4 MB against a budget of 3.5 MB. The cache gives up all three older pages and
  // not just one, which leaves the single page counted below.
  EXPECT_FALSE(s[0]->loaded) << "the fourth page went over the budget: the oldest pages went";
  EXPECT_FALSE(s[1]->loaded);
  EXPECT_FALSE(s[2]->loaded);
  EXPECT_TRUE(s[3]->loaded);
  EXPECT_EQ(grTextureCacheUsed(), 512u * 512 * 4);
  grBeginFrame();
  // s[0] is still a valid pointer although its page is gone, so callers may keep a sprite over an
  // eviction and draw it without checking.
  grDrawSpriteRect(kGrStretchedSpriteBlock, 0, 0, 500, 400, s[0], 0, 0, 500, 400, 0xFFFFFFFF, 0);
  EXPECT_TRUE(s[0]->loaded) << "the draw loaded it again";
  // The last texel shows that the picture came back whole: 499 is 0x1F3 and 399 is 0x18F.
  EXPECT_EQ(SpritePixel(s[0], 499, 399), 0xFFF38F40u);
  grEndFrame(nullptr, nullptr);
  for (CBaseSprite* x : s) grReleaseSprite(x);
}

TEST_F(Sprites, ASixteenBitDesktopDithersPicturesToItsFormat) {
  gfx::RecordingConfig c;
  // The desktop format has to be in the configuration before the device starts, hence the restart.
  // A JPEG is opaque, so a format without alpha bits can hold it.
  c.desktop.format = gfx::FMT_R5G6B5;
  Restart(c);
  CBaseSprite* s = grLoadSprite(Write("smooth.jpg", imagegen::JpegBytes(imagegen::TestPattern(64, 64, false))), {});
  ASSERT_NE(s, nullptr);
  const GrSpritePart& p = s->frames.at(0).at(0);
  EXPECT_EQ(p.texture->format->format, gfx::FMT_R5G6B5);
  EXPECT_EQ(p.texture->format->bytesPerPixel, 2);
  grReleaseSprite(s);
}

TEST_F(Sprites, RenderTargetSpritesFollowTheirTarget) {
  CRenderTarget* rt = grCreateRenderTarget(64, 32);
  CBaseSprite* s = grCreateRenderTargetSprite(rt);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->refCount, 1);
  EXPECT_EQ(s->width, 64);
  EXPECT_EQ(grGetSpriteFrameCount(s), 1);
  EXPECT_EQ(s->frames[0][0].texture, rt->GetTexture());
  // With no file behind it, the sprite cannot be reloaded from disk; its texture has to come from
  // the target.
  EXPECT_FALSE(s->IsFileBacked());
  // A device reset: the target's new texture is taken at the reload.
  grReleaseDeviceObjects();
  EXPECT_FALSE(s->loaded);
  grRestoreDeviceObjects(true);
  EXPECT_TRUE(s->loaded);
  // The target is asked for its texture again because the one from before the reset has been
  // replaced, and a pointer kept from then would be stale.
  EXPECT_EQ(s->frames[0][0].texture, rt->GetTexture());
  grReleaseSprite(s);
  grReleaseRenderTarget(rt);
  // Once the sprite and its target are released, no managed resource may remain registered.
  EXPECT_EQ(gResman::Count(), 0);
}

}  // namespace
