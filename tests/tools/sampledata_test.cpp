/*
 * Builds the sample-data tree in temporary folders and checks when the output folder may be
 * replaced and what survives a failure. RefusalReason decides whether a folder may be built into,
 * and Build leaves a refused folder untouched. A marker file in the output identifies it as an
 * earlier build, which is what allows a later one to replace it. Failed builds are judged by
 * comparing whole trees before and after.
 */
#include "tools/sampledata/sampledata.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/test_support.h"
#include "tests/tools/tool_test_support.h"
#include "tools/common/tool_files_testing.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using tool_test::Tree;

TEST(SampleData, CopiesTheTreeAndReplacesTheOldOutputWhole) {
  TempDir dir;
  dir.Write("sample/tree/game.ini", "[main]\n");
  dir.Write("sample/tree/data/a/b.txt", "b");
  dir.Write("sample/tree/.gitkeep", "");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  dir.Write("out/stale.txt", "from an older build");
  // The trailing slash must name the same folder as before; the marker from the first build lets
  // this one replace it even though it is not empty.
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out/"));
  EXPECT_EQ(ReadFile(dir.path() / "out/game.ini"), "[main]\n");
  EXPECT_EQ(ReadFile(dir.path() / "out/data/a/b.txt"), "b");
  EXPECT_FALSE(fs::exists(dir.path() / "out/stale.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "out/.gitkeep"));
  EXPECT_TRUE(fs::exists(dir.path() / "out" / sampledata::kMarkerName));
  EXPECT_EQ(ReadFile(dir.path() / "out/data/directories.xml").find(sampledata::kMarkerName), std::string::npos)
      << "the marker is not part of the data";
  // The two entries are "sample" and "out". A staging or backup folder left behind would be a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
      << "nothing is left beside the output";
}

TEST(SampleData, RefusesFoldersThatAreNotItsOwn) {
  TempDir dir;
  dir.Write("sample/tree/game.ini", "[main]\n");
  dir.Write("mine/notes.txt", "the user's own file");
  dir.Write("file", "a file");
  fs::create_directories(dir.path() / "empty");
  TempDir homes;
  fs::create_directories(homes.path() / "me");
  const testing_support::ScopedEnv home("HOME", (homes.path() / "me").c_str());
  const fs::path sample = dir.path() / "sample";
  struct Case {
    fs::path out;
    const char* reason;  // "" when the folder may be built into
  };
  // Holding a protected folder is refused, but lying inside the home folder is fine, so "me/out"
  // is allowed while "me" and its parent are not. A missing or empty folder needs no marker.
  const Case cases[] = {
      {".", "holds the current folder"},
      {fs::current_path().parent_path(), "holds the current folder"},
      {"/", "is the root folder"},
      {homes.path() / "me", "holds the home folder"},
      {homes.path(), "holds the home folder"},
      {homes.path() / "me/out", ""},
      {dir.path(), "holds the sample sources"},
      {sample, "holds the sample sources"},
      {sample / "tree/out", "inside the sample sources"},
      {dir.path() / "mine", "not empty and no earlier sample build made it"},
      {dir.path() / "file", "a file"},
      {"", "no folder"},
      {dir.path() / "empty", ""},
      {dir.path() / "new/out", ""},
  };
  for (const Case& c : cases) {
    const std::string why = sampledata::RefusalReason(sample, c.out);
    if (*c.reason == '\0') {
      EXPECT_EQ(why, "") << c.out;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.out << " -> \"" << why << "\"";
    }
  }
  // Refused means untouched.
  testing_support::LogCapture log;
  EXPECT_FALSE(sampledata::Build(sample, dir.path() / "mine"));
  EXPECT_TRUE(log.Contains("will not build into"));
  EXPECT_EQ(Tree(dir.path() / "mine"), (std::map<std::string, std::string>{{"notes.txt", "the user's own file"}}));
}

TEST(SampleData, AFailedBuildLeavesTheOldTreeWhole) {
  TempDir dir;
  dir.Write("sample/tree/game.ini", "[main]\n");
  dir.Write("sample/tree/data/sound/click.wav.sound", "noise 0.01\n");
  ASSERT_TRUE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  const auto before = Tree(dir.path() / "out");

  // The source is changed so that any part of a failed build reaching "out" would show up in the
  // tree comparison.
  dir.Write("sample/tree/game.ini", "[main]\nchanged=1\n");
  testing_support::LogCapture log;
  // A full disk half-way (the third file the tools write), then a bad source.
  toolfiles::testing::FailStagedWrite(2);
  // The argument counts the writes that succeed first: 2 lets two files through and fails the
  // third.
  EXPECT_FALSE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  dir.Write("sample/tree/data/sound/bad.ogg.sound", "bits 8\ntone 440 0.1\n");
  EXPECT_FALSE(sampledata::Build(dir.path() / "sample", dir.path() / "out"));
  EXPECT_TRUE(log.Contains("is left as it was"));
  EXPECT_EQ(Tree(dir.path() / "out"), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
      << "the new tree is removed";
}

// Relies on a tree built before the test program starts; running the tests without that step fails
// here.
TEST(SampleData, TheBuiltTreeExists) {
  EXPECT_TRUE(fs::is_directory(testing_support::SampleDir())) << "the sample_data target builds it before the tests";
  EXPECT_TRUE(fs::exists(testing_support::SampleDir() / sampledata::kMarkerName));
}

}  // namespace
