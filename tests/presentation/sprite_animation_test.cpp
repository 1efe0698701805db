/*
 * Loads animation description files and checks the entries they leave in gSpriteAnimationCache:
 * keys, page names, piece attributes, the bounding box, and what survives bad input. Most tests
 * write their XML below the fixture's program folder, load it and look the result up by key. The
 * registry is one global shared by the tests, so the exact counts checked here rely on the fixture
 * clearing it. The last test points the program folder at the sample data instead.
 */
#include "presentation/sprite_animation.h"

#include <gtest/gtest.h>

#include "data/xml_bin_writer.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/presentation/sprite_animation_fixture.h"
#include "tests/support/test_support.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

using sprite_test::SpriteAnimationTest;
using testing_support::LogCapture;

using SpriteAnimationFiles = SpriteAnimationTest;

// The key is the file's folder plus the animation's name in lower case, so a lookup in capitals
// still finds it. The file's own name goes into baseName instead, with its case kept and the
// extension dropped.
TEST_F(SpriteAnimationFiles, KeysJoinTheFilesFolderAndTheNameAndPagesFollowTheFileName) {
  Load("data\\Anims\\Worker.xml",
       "<animations><animation name=\"Walk_N\"><frame><sprite image=\"1\"/></frame></animation></animations>");
  SecondRef<SpriteAnimation> walk = Find("DATA\\ANIMS\\WALK_N");
  ASSERT_TRUE(walk);
  EXPECT_EQ(gSpriteAnimationCache->EntryAt(0).key, "data\\anims\\walk_n");
  EXPECT_EQ(walk->baseName, "data\\Anims\\Worker");
  EXPECT_EQ(walk->PageName(0), "data\\Anims\\Worker_00.png");
  EXPECT_EQ(walk->PageName(12), "data\\Anims\\Worker_12.png");
  // The only piece is on page 1, yet page 0 counts too, because the per-page arrays are indexed by
  // page number.
  EXPECT_EQ(walk->pageCount, 2) << "the highest page plus one";
  EXPECT_EQ(walk->pages.Count(), 2);
  EXPECT_EQ(walk->pageConverted.Count(), 2);
  EXPECT_FALSE(Find("data\\anims\\walk_s"));
}

// The first piece has a negative width and a decimal comma; the second leaves out "image" and
// "top" and has an unknown attribute. The real width and height stand on different pieces, and the
// second frame reaches further left and up than the first.
TEST_F(SpriteAnimationFiles, PiecesKeepTheirAttributesAndTheBoxCoversThem) {
  Load("data\\a.xml",
       "<animations>"
       "<animation name=\"right\"><frame>"
       "  <sprite image=\"2\" left=\"4\" top=\"5\" width=\"-20\" height=\"30\" x=\"10\" y=\"2,5\" realwidth=\"100\"/>"
       "  <sprite left=\"1\" width=\"8\" height=\"8\" x=\"40\" y=\"0\" realheight=\"64\" other=\"7\"/>"
       "</frame><frame><sprite width=\"4\" height=\"4\" x=\"5\" y=\"-3\" realwidth=\"60\"/></frame></animation>"
       "<animation name=\"left\"><frame><sprite width=\"10\" height=\"10\" x=\"-30\" y=\"-20\"/></frame></animation>"
       "</animations>");
  SecondRef<SpriteAnimation> right = Find("data\\right");
  ASSERT_TRUE(right);
  ASSERT_EQ(right->FrameCount(), 2);
  ASSERT_EQ(right->frames[0].Count(), 2);
  const SpritePiece& p = right->frames[0][0];
  EXPECT_EQ(p.page, 2);
  EXPECT_EQ(p.texLeft, 4.0f);
  EXPECT_EQ(p.texTop, 5.0f);
  EXPECT_EQ(p.texWidth, -20.0f) << "the texture keeps its sign";
  EXPECT_EQ(p.width, 20.0f);
  EXPECT_EQ(p.height, 30.0f);
  EXPECT_EQ(p.y, 2.5f) << "a comma is a decimal point";
  EXPECT_EQ(right->frames[0][1].page, 0) << "a piece without \"image\" is on page 0";
  // The box spans the pieces of both frames. Left is the least of 10, 40 and 5, top the least of
  // 2.5, 0 and -3. The right edge is 40 + 8 = 48 and the bottom 2.5 + 30 = 32.5, giving 43 by
  // 35.5.
  EXPECT_EQ(right->boxLeft, 5.0f);
  EXPECT_EQ(right->boxTop, -3.0f);
  EXPECT_EQ(right->boxWidth, 48.0f - 5.0f);
  EXPECT_EQ(right->boxHeight, 32.5f + 3.0f);
  // The 60 in the second frame does not replace the 100 from the first.
  EXPECT_EQ(right->realWidth, 100.0f);
  EXPECT_EQ(right->realHeight, 64.0f);

  SecondRef<SpriteAnimation> left = Find("data\\left");
  EXPECT_EQ(left->boxLeft, -30.0f);
  // The piece ends at -30 + 10 = -20, but the right edge stays at 0, so the width is 0 - (-30) =
  // 30. The height follows the same rule: 0 - (-20) = 20.
  EXPECT_EQ(left->boxWidth, 30.0f) << "the right edge starts at 0";
  EXPECT_EQ(left->boxHeight, 20.0f);
  EXPECT_EQ(left->realWidth, 0.0f);
}

// "Run" and "RUN" in one folder give the same key. The frame counts differ, 1 against 2, so the
// last check shows that the first animation stays registered.
TEST_F(SpriteAnimationFiles, ADuplicateKeyThrows) {
  Load("data\\x\\a.xml", sprite_test::Frames("Run", 1));
  Write("data\\x\\b.xml", sprite_test::Frames("RUN", 2));
  EXPECT_THROW(LoadAnimationFile("data\\x\\b.xml"), GameError);
  EXPECT_EQ(Find("data\\x\\run")->FrameCount(), 1);
}

TEST_F(SpriteAnimationFiles, BadInputKeepsWhatWasReadBeforeItAndSaysWhere) {
  struct Case {
    const char* what;
    const char* xml;
    int32_t animations;  // registered
    const char* log;     // part of the log line
  };
  // A bad page number drops its own animation and ends the reading: in the first case "a" stays,
  // "b" is dropped and "c" is never reached. A parse error differs, as the animation it interrupts
  // is still registered, hence 2.
  const Case cases[] = {
      {"a page number of 256", "<animations><animation name=\"a\"><frame/></animation><animation name=\"b\">"
                               "<frame><sprite image=\"256\"/></frame></animation><animation name=\"c\"/></animations>",
       1, "256 is outside 0..255"},
      {"a negative page number", "<animations><animation name=\"b\"><frame><sprite image=\"-1\"/></frame></animation>"
                                 "</animations>", 0, "-1 is outside"},
      {"an image that is no integer", "<animations><animation name=\"b\"><frame><sprite image=\"1.5\"/></frame>"
                                      "</animation></animations>", 0, "animation \"b\""},
      {"a parse error", "<animations><animation name=\"a\"><frame/></animation><animation name=\"b\"><frame "
                        "<sprite/></frame></animation></animations>", 2, "the rest of the file is skipped"},
      {"a missing file", nullptr, 0, "Unable to open file"},
      {"a binary file cut short", "BIN\x05\x00\x00\x00", 0, "no animation of it is loaded"},
  };
  for (const Case& c : cases) {
    // Two cases register "a" from the same file name, which would throw as a duplicate without
    // this.
    gSpriteAnimationCache->Clear();
    LogCapture log;
    // A null text means no file is written, and the load then asks for a name that does not exist.
    if (c.xml) Write("data\\bad.xml", c.xml);
    ASSERT_NO_THROW(LoadAnimationFile(c.xml ? "data\\bad.xml" : "data\\none.xml")) << c.what;
    EXPECT_EQ(gSpriteAnimationCache->Count(), c.animations) << c.what;
    EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0]);
  }
}

// The binary form is stored under an .xml name, so the loader has to tell the two forms apart by
// content.
TEST_F(SpriteAnimationFiles, BinaryDescriptionFilesReadAsText) {
  XmlBinWriter writer("spin.xml");
  const std::string text = sprite_test::Frames("spin", 3);
  xml2bin::Convert(std::vector<uint8_t>(text.begin(), text.end()), "spin", writer);
  const std::vector<uint8_t> bytes = writer.ToBytes();
  // The size is passed explicitly because binary data may hold zero bytes, which would end a plain
  // C string early.
  Load("data\\fx\\spin.xml", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  SecondRef<SpriteAnimation> spin = Find("data\\fx\\spin");
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->FrameCount(), 3);
  // Frames() places frame i at left = 10 * i, so the third frame reads 20.
  EXPECT_EQ(spin->frames[2][0].texLeft, 20.0f);
}

TEST_F(SpriteAnimationFiles, TheListNamesFilesWithAnyAnimationElement) {
  Write("data\\animations.xml",
        "<list><animation filename=\"data\\one\\a.xml\"/>"
        "<group><animation other=\"x\" filename=\"data\\two\\b.xml\"/><file filename=\"data\\c.xml\"/></group></list>");
  // All three files exist, so the third animation can only be absent because its list element has
  // another name.
  Write("data\\one\\a.xml", sprite_test::Frames("first", 1));
  Write("data\\two\\b.xml", sprite_test::Frames("second", 2));
  Write("data\\c.xml", sprite_test::Frames("third", 1));
  LoadAnimationList();
  EXPECT_TRUE(Find("data\\one\\first"));
  EXPECT_TRUE(Find("data\\two\\second"));
  EXPECT_FALSE(Find("data\\third")) << "only \"animation\" elements name description files";
  EXPECT_EQ(gSpriteAnimationCache->Count(), 2);
}

TEST_F(SpriteAnimationFiles, TheSampleListLoads) {
  sysSetProgramFolder(testing_support::SampleDir().string());
  LogCapture log;
  LoadAnimationList();
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
  for (const char* key : {"data\\images\\skarnd\\run\\n", "data\\images\\skarnd\\run\\se", "data\\images\\skarnd\\idle"}) {
    SecondRef<SpriteAnimation> a = Find(key);
    ASSERT_TRUE(a) << key;
    EXPECT_GE(a->FrameCount(), 6) << key;
    EXPECT_EQ(a->frames[0].Count(), 2) << "shadow and figure";
    EXPECT_EQ(a->realWidth, 128.0f) << "a worker's box";
  }
}

}  // namespace
