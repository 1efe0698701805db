/*
 * Checks the file layer against real files in temporary folders. The tests run from name lookup
 * (backslashes, letter case, names that leave the data folder) through opening and atomic saving
 * to folder operations and whole-file reads. Most of them set up a small tree, make a call, then
 * look at the tree with std::filesystem or ReadFile, which do not go through the layer under test.
 * LogCapture counts the log lines, because a refusal should be reported once and a success not at
 * all.
 */
#include "engine/platform/sys_files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::TempDir;

// Reads to the end and closes the stream, so the caller must not use f afterwards; f must not be
// null.
std::string ReadAll(FILE* f) {
  std::string s;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

TEST(DataNames, ResolveBackslashesAndLetterCaseFolderByFolder) {
  TempDir root;
  root.Write("data/settings/levels/a.bin", "level A");
  const std::string found = sysResolveDataName(root.str(), "Data\\Settings\\Levels\\A.bin");
  // The result is spelled as on disk, not as asked for.
  EXPECT_EQ(found, root.str() + "/data/settings/levels/a.bin");
  FILE* f = sysOpenFile(root.str() + "\\DATA\\settings\\LEVELS\\a.BIN", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadAll(f), "level A");
  EXPECT_EQ(sysResolveDataName(root.str(), "data\\settings\\levels\\b.bin"), "");
  // Here a.bin is a file used as if it were a folder, so the lookup finds nothing instead of
  // stopping at the file.
  EXPECT_EQ(sysResolveDataName(root.str(), "data\\settings\\levels\\a.bin\\x"), "");
}

TEST(DataNames, NamesLeavingTheDataFolderAreRefusedWithALogLine) {
  TempDir root;
  root.Write("data/x", "inside");
  // This file really exists outside data, so the empty results for "..\\x" below come from the
  // refusal and not from a missing file.
  root.Write("x", "outside the data folder");
  struct Case {
    const char* name;
    bool safe;
  };
  // Both slashes count as separators, and ".." is refused as a whole component: "data\\.." is
  // refused even though it ends at the root itself, while "a..b.png" merely contains two dots and
  // is accepted.
  const Case cases[] = {
      {"..\\x", false},        {"/etc/passwd", false}, {"\\etc\\passwd", false},
      {"data/../../x", false}, {"C:\\x", false},        {"data\\..", false},
      {"data\\x", true},       {"data\\a..b.png", true}, {"./data/x", true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(sysIsSafeDataName(c.name), c.safe) << c.name;
    EXPECT_EQ(log.Contains("refused data name"), !c.safe) << c.name;
  }
  LogCapture log;
  EXPECT_EQ(sysResolveDataName(root.str() + "/data", "..\\x"), "");
  EXPECT_EQ(sysResolveDataName(root.str() + "/data", "/etc/passwd"), "");
  // One line for each of the two refused lookups; the count is taken before the next check, which
  // may log as well.
  EXPECT_EQ(log.Lines().size(), 2u);
  // The length is given because a plain C string would end at the zero byte and be just "a".
  EXPECT_FALSE(sysIsSafeDataName(std::string_view("a\0b", 3)));
}

TEST(CaseResolution, PrefersTheExactNameElseTheFirstInSortedOrderAndLogsOnce) {
  TempDir root;
  root.Write("Foo.txt", "upper");
  root.Write("foo.txt", "lower");
  LogCapture log;
  EXPECT_EQ(ReadAll(sysOpenFile(root.str() + "/foo.txt", "rb")), "lower");
  EXPECT_EQ(ReadAll(sysOpenFile(root.str() + "/Foo.txt", "rb")), "upper");
  // An exact match is not ambiguous, so nothing is logged although both spellings exist.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(ReadAll(sysOpenFile(root.str() + "/FOO.TXT", "rb")), "upper");  // 'F' sorts before 'f'
  EXPECT_EQ(ReadAll(sysOpenFile(root.str() + "/fOO.txt", "rb")), "upper");
  // Two ambiguous lookups in the same folder, one line.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("differ only in letter case"), std::string::npos);
}

TEST(CaseResolution, SeesFilesMadeAfterTheFolderWasListed) {
  TempDir root;
  root.Write("dir/one.txt", "1");
  EXPECT_NE(sysResolvePath(root.str() + "/DIR/ONE.txt"), "");
  // This miss comes after the folder has been looked through, so a remembered listing would lack
  // the file written next. The lookup after that must still find it.
  EXPECT_EQ(sysResolvePath(root.str() + "/DIR/TWO.txt"), "");
  root.Write("dir/Two.txt", "2");
  EXPECT_EQ(sysResolvePath(root.str() + "/DIR/TWO.txt"), root.str() + "/dir/Two.txt");
}

TEST(Writing, ResolvesFoldersAndReusesAFileOfAnotherCase) {
  TempDir root;
  root.Write("Data/old.TXT", "old");
  // The folder is matched to the existing "Data", while the new file keeps the spelling it was
  // asked for.
  FILE* f = sysOpenFile(root.str() + "\\data\\New.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  EXPECT_EQ(ReadFile(root.path() / "Data/New.txt"), "new");
  f = sysOpenFile(root.str() + "/DATA/OLD.txt", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("replaced", f);
  std::fclose(f);
  // The write went into the existing file under its old spelling, so no second file differing only
  // in case appears.
  EXPECT_EQ(ReadFile(root.path() / "Data/old.TXT"), "replaced");
  // Opening for writing does not create missing folders.
  EXPECT_EQ(sysOpenFile(root.str() + "/missing/x.txt", "wb"), nullptr);
  EXPECT_EQ(sysOpenFile(root.str() + "/Data", "rb"), nullptr) << "a folder is not a file";
  // The mode "r+b" needs a file that is already there, so it must not create one.
  EXPECT_EQ(sysOpenFile(root.str() + "/Data/none.txt", "r+b"), nullptr);
}

TEST(Writing, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
  TempDir root;
  const std::string path = root.str() + "/profile.bin";
  ASSERT_TRUE(sysWriteFileAtomic(path, "first", 5));
  // The second save goes over an existing file, which is the case a rename has to replace.
  ASSERT_TRUE(sysWriteFileAtomic(path, "second", 6));
  EXPECT_EQ(ReadFile(path), "second");

  root.Write("taken/keep.txt", "keep");  // the target is a folder: the rename fails
  LogCapture log;
  EXPECT_FALSE(sysWriteFileAtomic(root.str() + "/taken", "x", 1));
  EXPECT_FALSE(sysWriteFileAtomic(root.str() + "/no/such/folder.bin", "x", 1));
  // One line for each failed save.
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(ReadFile(root.path() / "taken/keep.txt"), "keep");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // Comparing the full listing catches a leftover under whatever name, from the failed saves as
  // well as the good ones.
  EXPECT_EQ(names, (std::vector<std::string>{"profile.bin", "taken"})) << "no temporary file is left";
}

TEST(Writing, ASaveOfALinkWritesTheFileItsLinksEndInAndTheLinksStay) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // name in "home" -> what it points at
    const char* written;  // the file that takes the save ("" for none), below the root
  };
  // A target starting with '@' is completed with the temporary root, which is known only at run
  // time: "@/kept/profgame.ini" becomes root + "/kept/profgame.ini". In the loop, the two links
  // point at each other, so there is no file to write.
  const Case cases[] = {
      {"a relative link", {{"profgame.ini", "../kept/profgame.ini"}}, "kept/profgame.ini"},
      {"an absolute link", {{"profgame.ini", "@/kept/profgame.ini"}}, "kept/profgame.ini"},
      {"a chain of two", {{"profgame.ini", "second.ini"}, {"second.ini", "../kept/profgame.ini"}}, "kept/profgame.ini"},
      {"a link to a file not there yet", {{"profgame.ini", "../kept/new.ini"}}, "kept/new.ini"},
      {"a loop", {{"profgame.ini", "second.ini"}, {"second.ini", "profgame.ini"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    root.Write("kept/profgame.ini", "old");
    fs::create_directory(root.path() / "home");
    for (const auto& [name, to] : c.links) {
      // Relative targets are stored as they stand, so they are resolved from "home", the folder
      // holding the link.
      const std::string target = to[0] == '@' ? root.str() + (to + 1) : std::string(to);
      fs::create_symlink(target, root.path() / "home" / name);
    }
    LogCapture log;
    const bool saved = sysWriteFileAtomic(root.str() + "/home/profgame.ini", "new", 3);
    // An empty `written` marks the case where the save must fail.
    EXPECT_EQ(saved, *c.written != '\0');
    // Had the save renamed its temporary file over the link itself, the link would now be a
    // regular file.
    for (const auto& [name, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(root.path() / "home" / name)) << name << " is still a link";
    }
    if (saved) {
      EXPECT_EQ(ReadFile(root.path() / c.written), "new");
      EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
    } else {
      EXPECT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Lines());
    }
    // When the save goes to new.ini or fails in the loop, the file already in "kept" must not be
    // touched.
    if (std::string(c.written) != "kept/profgame.ini") {
      EXPECT_EQ(ReadFile(root.path() / "kept/profgame.ini"), "old");
    }
    // Both folders are searched, since a temporary file could be left beside the link or beside
    // the file it leads to.
    for (const char* folder : {"home", "kept"}) {
      for (const auto& e : fs::directory_iterator(root.path() / folder)) {
        EXPECT_EQ(e.path().extension(), ".ini") << "no temporary file is left: " << e.path();
      }
    }
  }
}

// A save never replaces what is not a regular file, at the name or at the end of its links: it is
// refused in one line, however often it is tried, and the links and what they lead to stay.
TEST(Writing, ASaveOfAFifoOrAFolderOrALinkToOneIsRefusedAndLeavesThemAsTheyWere) {
  struct Case {
    const char* what;
    const char* fifo;    // made as a FIFO, below the root ("" for none)
    const char* folder;  // made as a folder ("" for none)
    std::vector<std::pair<const char*, const char*>> links;  // name in "home" -> what it points at
    const char* line;    // what the refusal says after the name
  };
  // Each case sets either a FIFO or a folder, not both; the checks after the saves rely on that to
  // choose what must still exist.
  const Case cases[] = {
      {"a FIFO", "home/profgame.ini", "", {}, "it is a FIFO, not a regular file, and stays as it is"},
      {"a folder", "", "home/profgame.ini", {}, "it is a folder, not a regular file, and stays as it is"},
      {"a link to a FIFO", "kept/fifo", "", {{"profgame.ini", "../kept/fifo"}}, "its link leads to"},
      {"a link to a folder", "", "kept/dir", {{"profgame.ini", "../kept/dir"}}, "a folder, not a regular file"},
      {"a chain ending in a FIFO", "kept/fifo", "", {{"profgame.ini", "second.ini"}, {"second.ini", "../kept/fifo"}},
       "/home/../kept/fifo\", a FIFO, not a regular file; both stay as they are"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    fs::create_directories(root.path() / "home");
    fs::create_directories(root.path() / "kept");
    if (*c.fifo) {
      ASSERT_EQ(::mkfifo((root.path() / c.fifo).c_str(), 0600), 0);
    }
    if (*c.folder) fs::create_directory(root.path() / c.folder);
    for (const auto& [name, to] : c.links) fs::create_symlink(to, root.path() / "home" / name);
    LogCapture log;
    // The second try checks that a repeated refusal is not logged again, as would happen with a
    // file saved over and over.
    for (int save = 0; save < 2; ++save) EXPECT_FALSE(sysWriteFileAtomic(root.str() + "/home/profgame.ini", "new", 3));
    ASSERT_EQ(log.Lines().size(), 1u) << "one line for both saves: " << testing::PrintToString(log.Lines());
    EXPECT_NE(log.Lines()[0].find("cannot save \"" + root.str() + "/home/profgame.ini\": "), std::string::npos)
        << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << log.Lines()[0];
    for (const auto& [name, to] : c.links) EXPECT_TRUE(fs::is_symlink(root.path() / "home" / name)) << name;
    const fs::path kept = root.path() / (*c.fifo ? c.fifo : c.folder);
    // symlink_status does not follow links, so a link or a regular file put in the place of the
    // FIFO or folder would be noticed.
    EXPECT_TRUE(*c.fifo ? fs::is_fifo(fs::symlink_status(kept)) : fs::is_directory(fs::symlink_status(kept)));
    for (const char* folder : {"home", "kept"}) {
      for (const auto& e : fs::directory_iterator(root.path() / folder)) {
        EXPECT_NE(e.path().extension(), ".tmp") << "no temporary file is left: " << e.path();
      }
    }
  }
}

// A save keeps the permissions of the file it replaces (a private one stays private, from the
// first byte written); a file saved for the first time gets 0644 less the umask.
TEST(Writing, ASaveKeepsTheModeOfTheFileItReplacesAndANewFileTakes0644LessTheUmask) {
  TempDir root;
  const std::string path = root.str() + "/players.xml";
  // Gives the permission bits with setuid, setgid and sticky, or -1 if there is no such file. stat
  // follows links, so for a link it reports the file at the end.
  const auto modeOf = [](const std::string& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  // Mode 0444 works because a rename needs write permission on the folder, not on the file being
  // replaced.
  for (const int mode : {0600, 0640, 0444, 0664}) {
    root.Write("players.xml", "old");
    // chmod sets the mode exactly, whatever the umask is.
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
    ASSERT_TRUE(sysWriteFileAtomic(path, "new", 3));
    EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(ReadFile(path), "new");
  }
  fs::create_directory(root.path() / "kept");
  root.Write("kept/real.xml", "old");
  ASSERT_EQ(::chmod((root.path() / "kept/real.xml").c_str(), 0600), 0);
  fs::create_symlink("kept/real.xml", root.path() / "linked.xml");
  // The link itself is not where the mode comes from: the file it leads to is private, and has to
  // remain so after its replacement.
  ASSERT_TRUE(sysWriteFileAtomic(root.str() + "/linked.xml", "new", 3));
  EXPECT_EQ(modeOf(root.str() + "/kept/real.xml"), 0600) << "the file the link leads to keeps its mode";

  for (const mode_t mask : {022, 077, 002}) {
    // The umask belongs to the whole process, so it is put back before the first assertion that
    // could leave the test.
    const mode_t before = ::umask(mask);
    // A separate name per mask makes each save a first one. The mask is printed in decimal, so 022
    // gives new18.xml.
    const std::string fresh = root.str() + "/new" + std::to_string(mask) + ".xml";
    const bool saved = sysWriteFileAtomic(fresh, "x", 1);
    ::umask(before);
    ASSERT_TRUE(saved);
    // A mask of 077 leaves 0600, while 022 and 002 both leave 0644, as 0644 has no write bit for
    // the group or others to take away.
    EXPECT_EQ(modeOf(fresh), static_cast<int>(0644 & ~mask)) << "umask " << std::oct << mask;
  }
}

TEST(Writing, AnInterruptedSavesLeftoversGoAtTheNextSaveOfThatFile) {
  TempDir root;
  // What interrupted saves leave: the temporary files of this file, and of another one.
  for (const char* leftover : {"profile.bin.a1B2c3.tmp", "profile.bin.ZZZZZZ.tmp", "other.bin.a1B2c3.tmp"}) {
    // A leftover is named after its target, then a dot, six letters or digits and ".tmp". The one
    // for other.bin stays, as that file is not being saved.
    root.Write(leftover, "half");
  }
  // Files of the player's that merely look alike stay.
  for (const char* kept : {"profile.bin.backup", "profile.bin.a1B2c3", "profile.bin.a1-2c3.tmp", "profile.bin.bak"}) {
    // Each of these misses the pattern in one point: a different ending, no ".tmp" at the end, or
    // a '-' among the six characters.
    root.Write(kept, "mine");
  }
  // "folder" has six letters, so this name does fit the pattern; it must stay because it is a
  // directory.
  fs::create_directory(root.path() / "profile.bin.folder.tmp");
  ASSERT_TRUE(sysWriteFileAtomic(root.str() + "/profile.bin", "whole", 5));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"other.bin.a1B2c3.tmp", "profile.bin", "profile.bin.a1-2c3.tmp",
                                             "profile.bin.a1B2c3", "profile.bin.backup", "profile.bin.bak",
                                             "profile.bin.folder.tmp"}));
}

TEST(Folders, MakeListDeleteAndRename) {
  TempDir root;
  // The result tells whether something was made: true here for three new levels, false below when
  // the whole path exists.
  EXPECT_TRUE(sysMakeFolders(root.str() + "\\a\\b\\c"));
  EXPECT_FALSE(sysMakeFolders(root.str() + "/a/b/c")) << "existing";
  EXPECT_FALSE(sysMakeFolders(root.str() + "/A/B")) << "existing in another case";
  // The existing a/b is reused under its own spelling and just d is added, so no second tree "A/B"
  // appears.
  EXPECT_TRUE(sysMakeFolders(root.str() + "/A/B/d"));
  EXPECT_TRUE(fs::is_directory(root.path() / "a/b/d"));
  root.Write("a/z.txt", "z");
  root.Write("a/m.txt", "m");
  // z.txt was written before m.txt, so the expected order b, m.txt, z.txt does not come from the
  // order of creation.
  const auto entries = sysListFolder(root.str() + "/A");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "b");
  EXPECT_TRUE(entries[0].folder);
  EXPECT_EQ(entries[1].name, "m.txt");
  EXPECT_FALSE(entries[1].folder);
  // The old name is found in another letter case, while the new one is taken as spelled.
  EXPECT_TRUE(sysRenameFile(root.str() + "/A/M.TXT", root.str() + "/a/n.txt"));
  EXPECT_TRUE(sysFileExists(root.str() + "/a/N.txt"));
  EXPECT_TRUE(sysDeleteFile(root.str() + "/a/n.TXT"));
  EXPECT_FALSE(sysFileExists(root.str() + "/a/n.txt"));
  // Deleting what is already gone reports false.
  EXPECT_FALSE(sysDeleteFile(root.str() + "/a/n.txt"));
  EXPECT_TRUE(sysListFolder(root.str() + "/nothing").empty());
}

// Only regular files are opened, and the open never waits: a FIFO (with no writer, or with no
// reader for a write), a folder or a link to one is refused in one line.
TEST(Reading, OnlyARegularFileIsOpenedAndAFifoNeverHoldsTheOpen) {
  TempDir root;
  // A plain blocking open of a FIFO waits until its other end is opened; nobody does that here, so
  // such an open would hang the test.
  ASSERT_EQ(::mkfifo((root.path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(root.path() / "folder");
  fs::create_symlink("fifo", root.path() / "to-fifo");
  fs::create_symlink("folder", root.path() / "to-folder");
  root.Write("file", "bytes");
  fs::create_symlink("file", root.path() / "to-file");
  // The modes cover reading, updating, truncating and appending, because each could block or fail
  // in its own way. "FIFO" in capitals takes the route through the case lookup.
  const struct {
    const char* name;
    const char* mode;
    const char* kind;  // "" for a regular file, which opens
  } cases[] = {
      {"fifo", "rb", "a FIFO"},     {"FIFO", "r+b", "a FIFO"},     {"fifo", "wb", "a FIFO"},
      {"fifo", "ab", "a FIFO"},     {"to-fifo", "rb", "a FIFO"},   {"folder", "rb", "a folder"},
      {"to-folder", "rb", "a folder"}, {"folder", "wb", "a folder"}, {"to-file", "rb", ""},
      {"file", "ab", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.mode);
    LogCapture log;
    FILE* f = sysOpenFile(root.str() + "/" + c.name, c.mode);
    if (!*c.kind) {
      ASSERT_NE(f, nullptr);
      // O_NONBLOCK is a way to keep an open from waiting, but it must not remain set on the stream
      // handed to the caller.
      EXPECT_EQ(::fcntl(::fileno(f), F_GETFL) & O_NONBLOCK, 0) << "a regular file's stream blocks as any other";
      // Close-on-exec keeps the descriptor from leaking into programs started later.
      EXPECT_NE(::fcntl(::fileno(f), F_GETFD) & FD_CLOEXEC, 0);
      std::fclose(f);
      EXPECT_TRUE(log.Lines().empty());
      continue;
    }
    EXPECT_EQ(f, nullptr);
    // If the expectation above fails, the stream is still closed and the remaining cases run.
    if (f) std::fclose(f);
    ASSERT_EQ(log.Lines().size(), 1u) << testing::PrintToString(log.Lines());
    EXPECT_NE(log.Lines()[0].find(std::string(c.kind) + ", not a regular file: it is not opened"), std::string::npos)
        << log.Lines()[0];
  }
  std::vector<uint8_t> bytes;
  // Whole-file reads follow the same rule as sysOpenFile: a link to a FIFO is refused, a link to a
  // regular file is read.
  EXPECT_FALSE(sysReadFile(root.str() + "/to-fifo", bytes));
  EXPECT_TRUE(sysReadFile(root.str() + "/to-file", bytes));
  EXPECT_EQ(bytes.size(), 5u);
  EXPECT_TRUE(fs::is_fifo(root.path() / "fifo"));
  EXPECT_EQ(ReadFile(root.path() / "file"), "bytes");
}

TEST(Reading, WholeFilesWithASizeCap) {
  TempDir root;
  root.Write("f.bin", std::string(100, 'x'));
  root.Write("empty", "");
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(sysReadFile(root.str() + "/F.BIN", bytes));
  EXPECT_EQ(bytes.size(), 100u);
  // The file has 100 bytes, one over the cap. The read fails as a whole instead of returning the
  // first 99, and the 100 bytes left in the vector by the previous read are cleared.
  EXPECT_FALSE(sysReadFile(root.str() + "/f.bin", bytes, 99));
  EXPECT_TRUE(bytes.empty());
  // An empty file is a success with no bytes, unlike the missing file that follows.
  EXPECT_TRUE(sysReadFile(root.str() + "/empty", bytes));
  EXPECT_FALSE(sysReadFile(root.str() + "/none", bytes));
  EXPECT_FALSE(sysReadFile(root.str(), bytes)) << "a folder";
}

}  // namespace
