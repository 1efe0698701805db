// How the data tools read and write: bounded reads, outputs that replace the previous ones only
// whole (a full disk is simulated by the test hook), and clear failures of the programs on empty
// or missing input.
#include "tools/common/tool_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>

#include "runtime/log.h"
#include "tests/support/test_support.h"
#include "tests/tools/tool_test_support.h"
#include "tools/animwriter/animwriter.h"
#include "tools/anm2writer/anm2writer.h"
#include "tools/common/tool_files_testing.h"
#include "tools/cursorgen/cursorgen.h"
#include "tools/dirlist/dirlist.h"
#include "tools/fontbaker/fontbaker.h"
#include "tools/imagegen/imagegen.h"
#include "tools/odswriter/ods_writer.h"
#include "tools/paint/recipe.h"
#include "tools/soundgen/soundgen.h"
#include "tools/xml2bin/xml2bin.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;
using tool_test::Tree;

// The same 10-byte file reads under a cap of 100 and is refused under 9, while an empty file reads
// well: whether empty input makes sense is left to the tools. /dev/zero never ends, so the kind of
// file has to be checked and not just the amount read.
TEST(ToolFiles, ReadsTakeOnlyRegularFilesWithinTheirCap) {
  TempDir dir;
  dir.Write("ten", "0123456789");
  dir.Write("empty", "");
  struct Case {
    fs::path path;
    const char* error;  // "" when it reads
  };
  const Case cases[] = {
      {dir.path() / "ten", ""},
      {dir.path() / "empty", ""},
      {dir.path() / "none", "no such file"},
      {dir.path(), "a folder, not a file"},
      {"/dev/zero", "not a regular file"},
      {dir.path() / "ten", "larger than 9 bytes"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Only the case that expects "larger" gets the cap of 9; find() == 0 asks for the word at the
    // start of the text.
    const size_t cap = std::string(c.error).find("larger") == 0 ? 9 : 100;
    const bool read = toolfiles::ReadFile(c.path, cap, &bytes, &error);
    // An empty expected error stands for success, so one comparison covers both outcomes.
    EXPECT_EQ(read, *c.error == '\0') << c.path;
    if (!read) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find(c.path.string()), std::string::npos) << "the message names the file: " << error;
    }
  }
}

// Every tool, with every output of one run in the order it writes them: whichever write fails,
// the previous outputs stay as they were, nothing is left beside them, the tool says which file
// it could not write and fails; with the disk free again it replaces them all.
TEST(ToolFiles, OnAFullDiskEveryToolKeepsItsPreviousOutput) {
  TempDir dir;
  const fs::path in = dir.path() / "in", out = dir.path() / "out";
  dir.Write("in/recipe.sound", "tone 440 0.01\n");
  dir.Write("in/cursor.txt", "picture\nx\n");
  dir.Write("in/level.xml", "<level time=\"90\"/>");
  dir.Write("in/sheets/objects.tsv", "table_start\tcost\n");
  // Two frames on 16-pixel pages come out on a page each, which gives this recipe its fx_00 and
  // fx_01 outputs below.
  dir.Write("in/anim.txt", "page 16\nanimation s star 2 16 16\n");
  dir.Write("in/comic.txt", "track 0 1 intro\nnode\nend\n");
  dir.Write("in/mask.txt", "2 1\n#.\n");
  dir.Write("in/p.picture", "picture 4 4\nlayer gradient 0 0 4 4\n");
  // BakeFile returns its message through `error`; logging it here lets the loop below look for it
  // in the log as it does for the other tools.
  const auto bake = [&](const char* name, bool states) {  // its message goes to the caller
    std::string error;
    const bool baked = fontbaker::BakeFile(std::string(fontbaker::kDejaVuFolder) + "/DejaVuSans.ttf", 10, "ascii",
                                           out / name, &error, states);
    if (!baked) kqLog("fontbaker", "%s", error.c_str());
    return baked;
  };
  struct Case {
    const char* tool;
    // The position in this list is also the number of the write that is made to fail, so an entry
    // out of order would look for the wrong file name in the log.
    std::vector<const char*> outputs;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"soundgen", {"a.wav"}, [&] { return soundgen::ConvertRecipe(in / "recipe.sound", out / "a.wav"); }},
      {"cursorgen", {"a.cur"}, [&] { return cursorgen::ConvertRecipe(in / "cursor.txt", out / "a.cur"); }},
      {"xml2bin", {"level.bin"}, [&] { return xml2bin::ConvertFile(in / "level.xml", out / "level.bin"); }},
      {"odswriter", {"s.ods"}, [&] { return odswriter::ConvertFolder(in / "sheets", out / "s.ods"); }},
      {"imagegen", {"p.png"}, [&] { return imagegen::WriteBytes(out / "p.png", imagegen::PngBytes(imagegen::Picture(2, 2))); }},
      {"animwriter", {"fx.xml", "fx_00.png", "fx_00.alpha", "fx_01.png", "fx_01.alpha"},
       [&] { return animwriter::ConvertRecipe(in / "anim.txt", out / "fx.xml"); }},
      {"animwriter --list", {"data/animations.xml"}, [&] { return animwriter::BuildList({}, out); }},
      {"anm2writer", {"c.anm2", "c.apl"}, [&] { return anm2writer::ConvertDescription(in / "comic.txt", out / "c.anm2"); }},
      {"anm2writer mask", {"m.raw"}, [&] { return anm2writer::ConvertMask(in / "mask.txt", out / "m.raw"); }},
      {"fontbaker", {"f.font", "f.png"}, [&] { return bake("f.font", false); }},
      {"fontbaker fxml", {"c.fxml", "c_0.png", "c_0_disabled.png", "c_0_selected.png", "c_0_pressed.png"},
       [&] { return bake("c.fxml", true); }},
      {"fontbaker fh", {"b.fh", "b.png"}, [&] { return bake("b.fh", false); }},
      {"dirlist", {"list.xml"}, [&] { return dirlist::WriteList(in, out / "list.xml"); }},
      {"paint", {"p.jpg"}, [&] { return paint::ConvertPicture(in / "p.picture", out / "p.jpg"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    // A fresh folder for each tool, since Tree lists everything in it and files of the tool before
    // would count as leftovers.
    fs::remove_all(out);
    for (const char* name : c.outputs) dir.Write("out/" + std::string(name), "previous");
    // Folders are in the map as well, so a leftover temporary file or folder shows up as a
    // difference.
    const auto previous = Tree(out);
    for (size_t k = 0; k < c.outputs.size(); ++k) {
      testing_support::LogCapture log;
      // Writes count from 0: for anm2writer, k = 1 lets c.anm2 be staged and fails c.apl, and
      // c.anm2 still has to keep its previous text.
      toolfiles::testing::FailStagedWrite(static_cast<int>(k));
      EXPECT_FALSE(c.run()) << "write " << k;
      EXPECT_EQ(Tree(out), previous) << "write " << k;
      EXPECT_TRUE(log.Contains("cannot write \"" + (out / c.outputs[k]).string() + "\"")) << "write " << k;
    }
    // -1 is no write's number, so the last run goes through.
    toolfiles::testing::FailStagedWrite(-1);
    ASSERT_TRUE(c.run());
    const auto written = Tree(out);
    // An ASSERT, and at() below throws for a name that is gone, so a missing output cannot pass
    // unnoticed.
    ASSERT_EQ(written.size(), previous.size()) << "the same files, nothing beside them";
    for (const char* name : c.outputs) EXPECT_NE(written.at(name), "previous") << name;
  }
}

TEST(ToolFiles, AnOutputIntoNewFoldersLeavesNoFoldersWhenItFails) {
  TempDir dir;
  toolfiles::OutputSet outputs;
  // The two files share a and differ below it, so folders of two levels have to be taken away
  // again, including a/b, although only the second write fails.
  outputs.Add(dir.path() / "a/b/one.txt", "1");
  outputs.Add(dir.path() / "a/c/two.txt", "2");
  toolfiles::testing::FailStagedWrite(1);
  std::string error;
  EXPECT_FALSE(outputs.Commit(&error));
  EXPECT_NE(error.find("two.txt"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(toolfiles::WriteFile(dir.path(), "x", &error)) << "a folder is not replaced by a file";
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
}

// The programs themselves: empty or meaningless input ends in exit status 1, a message and no
// output file.
TEST(ToolPrograms, EmptyInputIsAnError) {
  TempDir dir;
  dir.Write("empty", "");
  // A valid statement that makes no sound: a recipe can be well formed and still have nothing to
  // write.
  dir.Write("comments.sound", "# only a comment\nrate 22050\n");
  dir.Write("picture", "picture 2 2\n");
  // The blank in this name works only because the commands below put paths in single quotes.
  fs::create_directories(dir.path() / "no sheets");
  dir.Write("no sheets/readme.txt", "not a sheet");
  const fs::path tools = testing_support::BinaryDir() / "tools";
  const std::string d = dir.str() + "/";
  struct Case {
    std::string command;
    const char* message;
  };
  const Case cases[] = {
      {"xml2bin '" + d + "empty' '" + d + "out'", "no root element"},
      {"bin2xml '" + d + "empty' '" + d + "out'", "no root element"},
      {"soundgen '" + d + "comments.sound' '" + d + "out.wav'", "holds no sound"},
      {"soundgen '" + d + "empty' '" + d + "out.wav'", "holds no sound"},
      {"odswriter '" + d + "no sheets' '" + d + "out'", "holds no sheets"},
      {"odswriter '" + d + "none' '" + d + "out'", "cannot list"},
      {"animwriter '" + d + "empty' '" + d + "out'", "has no animation"},
      {"animwriter '" + d + "none' '" + d + "out'", "no such file"},
      {"animwriter --list '" + d + "none'", "no such folder"},
      {"cursorgen '" + d + "empty' '" + d + "out'", "1 to 256 rows"},
      {"anm2writer '" + d + "empty' '" + d + "out'", "no node"},
      {"fontbaker '" + d + "empty' 12 '" + d + "out'", "only 0 bytes"},
      {"fontbaker '" + d + "no sheets' 12 '" + d + "out'", "a folder"},
      {"fontbaker /dev/zero 12 '" + d + "out'", "not a regular file"},
      {"paint '" + d + "empty' '" + d + "out.png'", "has no \"picture WIDTH HEIGHT\""},
      {"paint '" + d + "none' '" + d + "out.png'", "no such file"},
      {"paint '" + d + "picture' '" + d + "out'", "is written as .png or .jpg"},
  };
  for (const Case& c : cases) {
    const std::string log = d + "log";
    // tools / "" ends in a slash, so the command's first word completes the program's path. The
    // shell sends the messages to the log, which starts empty for each command.
    const int status = std::system(((tools / "").string() + c.command + " 2>'" + log + "'").c_str());
    // system() returns a wait status, and WEXITSTATUS has a meaning only after WIFEXITED.
    ASSERT_TRUE(WIFEXITED(status)) << c.command;
    // A shell that cannot find the program exits with 127, so 1 also shows that the tool itself
    // ran.
    EXPECT_EQ(WEXITSTATUS(status), 1) << c.command;
    EXPECT_NE(ReadFile(log).find(c.message), std::string::npos) << c.command << "\n" << ReadFile(log);
    // These are the targets named in the commands above; a tool that fails must not leave even an
    // empty one.
    for (const char* out : {"out", "out.wav", "out.png"}) EXPECT_FALSE(fs::exists(d + out)) << c.command;
  }
}

}  // namespace
