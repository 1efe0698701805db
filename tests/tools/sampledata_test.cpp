#include "tools/sampledata/sampledata.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using testing_support::ReadFile;
using testing_support::TempDir;

TEST(SampleData, CopiesTheTreeAndReplacesTheOldOutputWhole) {
  TempDir dir;
  dir.Write("sample/tree/game.ini", "[main]\n");
  dir.Write("sample/tree/data/a/b.txt", "b");
  dir.Write("sample/tree/.gitkeep", "");
  dir.Write("out/stale.txt", "from an older build");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  EXPECT_EQ(ReadFile(dir.path() / "out/game.ini"), "[main]\n");
  EXPECT_EQ(ReadFile(dir.path() / "out/data/a/b.txt"), "b");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/stale.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out/.gitkeep"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out.tmp"));
}

TEST(SampleData, TheBuiltTreeExists) {
  EXPECT_TRUE(std::filesystem::is_directory(testing_support::SampleDir()))
      << "the sample_data target builds it before the tests";
}

}  // namespace
