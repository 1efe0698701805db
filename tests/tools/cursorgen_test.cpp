/*
 * Checks the cursor generator by a round trip: a text recipe is rendered to cursor file bytes, and
 * the engine's own decoder must give back the same size, hot spot and pixels. Bad recipes must
 * fail with a telling message. The last test decodes the cursor in the sample data tree, which has
 * to be built before it runs.
 */
#include "tools/cursorgen/cursorgen.h"

#include <gtest/gtest.h>

#include "engine/platform/sys_cursor_file.h"
#include "engine/platform/sys_files.h"
#include "tests/support/test_support.h"

namespace {

TEST(CursorGen, ARecipeBecomesACursorTheEngineReads) {
  const std::string recipe =
      "# a 3 x 2 test cursor\n"
      "hotspot 2 1\n"
      "colour r FF0000\n"
      "colour g 00FF00 128\n"
      "picture\n"
      "r.g\n"
      "gr.\n";
  std::vector<uint8_t> file;
  std::string error;
  ASSERT_TRUE(cursorgen::RenderRecipe(recipe, &file, &error)) << error;
  SysCursorImage image;
  ASSERT_TRUE(sysDecodeCursorFile(file.data(), file.size(), "test.cur", image));
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.hotX, 2);
  EXPECT_EQ(image.hotY, 1);
  // Rows come top first, four bytes a pixel. A colour without an alpha gets 255, g keeps its 128,
  // and a dot becomes four zero bytes.
  EXPECT_EQ(image.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 128,  //
                                              0, 255, 0, 128, 255, 0, 0, 255, 0, 0, 0, 0}));
}

TEST(CursorGen, BadRecipesAreRefusedWithTheReason) {
  // A picture without rows has no size, and a hot spot at x 5 lies outside a picture two pixels
  // wide.
  const std::pair<const char*, const char*> cases[] = {
      {"picture\n", "1 to 256"},
      {"picture\nab\nabc\n", "differ in length"},
      {"hotspot 5 0\npicture\nab\n", "hot spot"},
      {"colour x 12345\npicture\nx\n", "colour C RRGGBB"},
      {"colour x 123456 300\npicture\nx\n", "colour C RRGGBB"},
      {"size 4\n", "unknown statement"},
  };
  for (const auto& [recipe, reason] : cases) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_FALSE(cursorgen::RenderRecipe(recipe, &file, &error)) << recipe;
    // The reason may stand anywhere in the message.
    EXPECT_NE(error.find(reason), std::string::npos) << recipe << " -> " << error;
  }
}

TEST(CursorGen, TheSampleCursorIsBuilt) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(sysReadFile((testing_support::SampleDir() / "data/images/cursor.cur").string(), bytes));
  SysCursorImage image;
  ASSERT_TRUE(sysDecodeCursorFile(bytes.data(), bytes.size(), "cursor.cur", image));
  EXPECT_EQ(image.hotX, 0);
  EXPECT_EQ(image.hotY, 0);
}

}  // namespace
