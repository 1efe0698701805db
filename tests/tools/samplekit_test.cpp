/*
 * Checks how sample trees are described and written to disk, from single names up to whole
 * folders. Data names are first turned into paths; then a tree, which is a base folder plus a list
 * of changes, is written into temporary folders and compared with that base. The last test looks
 * at the ready-made trees. In the middle test the order counts: the second write has to put back
 * what the first one changed.
 */
#include "tools/samplekit/samplekit.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using samplekit::SampleKit;
using samplekit::SampleTree;
using samplekit::TreePath;
using testing_support::ReadFile;
using testing_support::TempDir;

TEST(SampleKit, DataNamesBecomeLowerCasePathsInsideTheTree) {
  const struct {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"Data\\Fonts\\font.font", "data/fonts/font.font"},
      {"data/settings/Objects.bin", "data/settings/objects.bin"},
      {"\\data\\music\\music1.ogg", "data/music/music1.ogg"},
      {"game.ini", "game.ini"},
      {"", nullptr},
      {"/etc/passwd", nullptr},
      {"C:\\data\\x", nullptr},
      {"./data/x", nullptr},
      {"..\\x", nullptr},
      {"data\\..\\..\\x", nullptr},
  };
  for (const auto& c : cases) {
    const std::optional<fs::path> path = TreePath(c.name);
    if (c.path) {
      // An ASSERT, because the next line dereferences the optional.
      ASSERT_TRUE(path) << c.name;
      EXPECT_EQ(path->string(), c.path);
    } else {
      EXPECT_FALSE(path) << c.name;
    }
  }
}

TEST(SampleKit, ACopyTakesTheChangesWithoutTouchingItsBase) {
  TempDir base, first, second;
  base.Write("game.ini", "[main]\nname=KQ\n");
  base.Write("data/settings/objects.bin", "the base's templates");
  base.Write("data/splines/test.xml", "<naturalcubicspline/>");
  SampleTree tree(base.path());
  // The capitals and backslashes name the base's data/settings/objects.bin, so this is a
  // replacement, while data\new.txt is an addition.
  tree.File("Data\\Settings\\Objects.bin", "a test's templates")
      .File("data\\new.txt", "new")
      .Without("data\\splines\\test.xml");
  std::string error;
  ASSERT_TRUE(tree.WriteTo(first.path(), &error)) << error;
  EXPECT_EQ(ReadFile(first.path() / "data/settings/objects.bin"), "a test's templates");
  EXPECT_EQ(ReadFile(first.path() / "data/new.txt"), "new");
  EXPECT_FALSE(fs::exists(first.path() / "data/splines/test.xml"));
  EXPECT_EQ(ReadFile(base.path() / "data/settings/objects.bin"), "the base's templates")
      << "never written through a link";
  EXPECT_TRUE(fs::exists(base.path() / "data/splines/test.xml"));
  struct stat a {
  }, b{};
  // Equal inode numbers mean one file under two names. Hard links, and this comparison, need both
  // folders on one file system.
  ASSERT_EQ(::stat((base.path() / "game.ini").c_str(), &a), 0);
  ASSERT_EQ(::stat((first.path() / "game.ini").c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino) << "unchanged files are linked, not copied";

  // A second copy over the first: the base's bytes again where this tree changes nothing.
  ASSERT_TRUE(SampleTree(base.path()).WriteTo(first.path(), &error)) << error;
  EXPECT_EQ(ReadFile(first.path() / "data/settings/objects.bin"), "the base's templates");

  // The refused name comes back in the message as it was given, backslash included. Nothing has
  // been written to `second` so far, so a game.ini there could only come from this call.
  EXPECT_FALSE(SampleTree(base.path()).File("..\\outside", "x").WriteTo(second.path(), &error));
  EXPECT_NE(error.find("..\\outside"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(second.path() / "game.ini")) << "nothing is written for a refused tree";
  // A base that does not exist is an error too, not an empty tree.
  EXPECT_FALSE(SampleTree(base.path() / "missing").WriteTo(second.path(), &error));
}

TEST(SampleKit, TheSmallestTreeIsBuiltOnceFromTheSampleSources) {
  const SampleTree tree = SampleKit::Minimal();
  EXPECT_EQ(SampleKit::Minimal().base(), tree.base()) << "made once per process";
  for (const char* file : {"game.ini", "data/fonts/font.font", "data/fonts/font.png", "data/images/cursor.cur",
                           "data/music/music1.ogg", "data/splines/star_lost_trail.xml", "data/settings/settings.ods",
                           "data/translation.ods", "data/directories.xml"}) {
    EXPECT_TRUE(fs::is_regular_file(tree.base() / file)) << file;
  }
  EXPECT_FALSE(fs::exists(tree.base() / "data/fonts/georgia.font")) << "only the default font";
  EXPECT_TRUE(fs::is_directory(SampleKit::FullSample().base() / "data"));
}

}  // namespace
