// Frame-description files: the parts read by position, numbered and named pages, and names that
// would leave the data folder.

#include "engine/graphics/sprite_description.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using testing_support::LogCapture;

// The parser takes raw bytes, so the test texts are copied without a closing zero.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(SpriteDescription, PartsAreReadByPositionAndNumberedPagesMakeItMultiPage) {
  GrSpriteDescription d;
  // Fields are found by place, not by attribute name: token 0 is the element's own name, so x is
  // token 1 and page is token 10, and a full part counts 11 tokens.
  ASSERT_TRUE(grParseSpriteDescription(
      Bytes("<?xml version=\"1.0\"?>\n"
            "<animation name=\"tree\" frames=\"2\" time=\"80\">\n"
            " <frame><part x=\"1\" y=\"2\" w=\"-3\" h=\"4\" z=\"9\" dx=\"5\" dy=\"6\" fw=\"64\" fh=\"48\" page=\"0\"/>\n"
            "  <part x=\"7\"/></frame>\n"
            " <frame></frame>\n"
            "</animation>\n"),
      &d));
  EXPECT_EQ(d.frameTime, 80);
  // The period is the frame time multiplied by the frames listed: 80 * 2, with the empty second
  // frame counted.
  EXPECT_EQ(d.Period(), 160);
  ASSERT_EQ(d.frames.size(), 2u);
  ASSERT_EQ(d.frames[0].size(), 2u);
  const GrDescribedPart& p = d.frames[0][0];
  EXPECT_EQ(p.x, 1);
  EXPECT_EQ(p.width, -3);
  EXPECT_EQ(p.destX, 5);
  EXPECT_EQ(p.destY, 6);
  EXPECT_EQ(p.spriteWidth, 64);
  EXPECT_EQ(p.spriteHeight, 48);
  EXPECT_EQ(p.page, "0");
  EXPECT_EQ(p.tokens, 11u);
  EXPECT_EQ(d.frames[0][1].x, 7);
  EXPECT_EQ(d.frames[0][1].page, "") << "missing tokens read as 0 and empty";
  EXPECT_FALSE(d.multiPage) << "page 0 everywhere is the sprite's own picture";

  // The outer d element takes the place of the xml declaration. In the element below it the time
  // is token 3 after a, b and c.
  ASSERT_TRUE(grParseSpriteDescription(
      Bytes("<d><a b c t=\"1\"><f><p x=\"0\" y=\"0\" w=\"1\" h=\"1\" z=\"0\" dx=\"0\" dy=\"0\" fw=\"1\" fh=\"1\" "
            "page=\"3\"/></f></a></d>"),
      &d));
  EXPECT_TRUE(d.multiPage);
  EXPECT_FALSE(grParseSpriteDescription({}, &d));
  // The same d held a frame from the parse before, so the empty list also shows that old frames do
  // not stay behind.
  ASSERT_TRUE(grParseSpriteDescription(Bytes("<only/>"), &d));
  EXPECT_TRUE(d.frames.empty()) << "no animation element: no frames";
}

// A page number is padded to two digits and put before the extension, and a dot in a folder name
// does not count as one. A name after '@' is joined to the sprite's folder whether multi is set or
// not; an empty result means the page is refused.
TEST(SpriteDescription, PagePaths) {
  struct Case {
    const char* sprite;
    const char* page;
    bool multi;
    const char* path;
  } cases[] = {
      {"data\\tree.png", "0", false, "data\\tree.png"},
      {"data\\tree.png", "", false, "data\\tree.png"},
      {"data\\tree.png", "7", true, "data\\tree_07.png"},
      {"data\\tree.png", "12", true, "data\\tree_12.png"},
      {"data\\tree.png", "0", true, "data\\tree_00.png"},
      {"data.v2\\tree", "1", true, "data.v2\\tree_01"},
      {"data\\tree.png", "@leaf.png", true, "data/leaf.png"},
      {"data\\sub\\tree.png", "@more\\leaf.png", false, "data/sub/more/leaf.png"},
      {"tree.png", "@leaf.png", false, "leaf.png"},
      {"data\\tree.png", "@..\\..\\secret.png", false, ""},
      {"data\\tree.png", "@C:\\secret.png", false, ""},
  };
  LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(grDescriptionPagePath(c.sprite, c.page, c.multi), c.path) << c.sprite << " " << c.page;
  }
  EXPECT_TRUE(log.Contains("secret.png")) << "refusals are logged";
}

}  // namespace
