// The game program with something other than a regular file where it keeps or reads its files: a
// FIFO or a folder in place of players.xml or profgame.ini, a link from them to one, a FIFO in
// place of a data file. The game starts (a FIFO would hold the open forever, deaf to SIGTERM),
// refuses each in one log line, ends in order on SIGTERM, and leaves the links and what they lead
// to as they were.
//
// The program runs as a child process on the sample data at its splash, on the offscreen driver.
// The same way: a player's files made private stay private through the saves of a session.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFolders;
using testing_support::GameProcess;
using testing_support::TempDir;

constexpr const char* kStarted = "the game's data was loaded";

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

void MakeFifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path; }

TEST(SpecialFiles, TheGameStartsRefusesEachInOneLineEndsInOrderAndKeepsThemAsTheyWere) {
  struct Case {
    const char* what;
    // Makes the thing in the tree: root, the user folder, the program folder.
    std::function<void(const fs::path&, const fs::path&, const fs::path&)> make;
    std::vector<std::string> lines;  // each in the log exactly once ("@" stands for the user folder)
    const char* link;                // the link that must stay one, in the user folder ("" for none)
    const char* kept;                // what must still be a FIFO or a folder, below the root
  };
  const Case cases[] = {
      {"players.xml is a FIFO",
       [](const fs::path&, const fs::path& user, const fs::path&) { MakeFifo(user / "players.xml"); },
       {"@/players.xml is not a regular file: the game starts without profiles",
        "cannot save \"@/players.xml\": it is a FIFO, not a regular file, and stays as it is"},
       "",
       "xdg-data/KQ/players.xml"},
      {"profgame.ini is a FIFO",
       [](const fs::path&, const fs::path& user, const fs::path&) { MakeFifo(user / "profgame.ini"); },
       {"\"@/profgame.ini\" is a FIFO, not a regular file: it is not opened",
        "cannot save \"@/profgame.ini\": it is a FIFO, not a regular file, and stays as it is"},
       "",
       "xdg-data/KQ/profgame.ini"},
      {"players.xml links to a FIFO",
       [](const fs::path& root, const fs::path& user, const fs::path&) {
         fs::create_directory(root / "elsewhere");
         MakeFifo(root / "elsewhere/fifo");
         fs::create_symlink("../../elsewhere/fifo", user / "players.xml");
       },
       {"@/players.xml is not a regular file: the game starts without profiles",
        "cannot save \"@/players.xml\": its link leads to \"@/../../elsewhere/fifo\", a FIFO, not a regular "
        "file; both stay as they are"},
       "players.xml",
       "elsewhere/fifo"},
      {"profgame.ini links to a folder",
       [](const fs::path& root, const fs::path& user, const fs::path&) {
         fs::create_directories(root / "elsewhere/settings");
         fs::create_symlink(root / "elsewhere/settings", user / "profgame.ini");
       },
       {"cannot save \"@/profgame.ini\": its link leads to \"#/elsewhere/settings\", a folder, not a regular "
        "file; both stay as they are"},
       "profgame.ini",
       "elsewhere/settings"},
      {"a data file is a FIFO",
       [](const fs::path&, const fs::path&, const fs::path& program) {
         fs::remove(program / "data/sound.ini");
         MakeFifo(program / "data/sound.ini");
       },
       {"data/sound.ini\" is a FIFO, not a regular file: it is not opened"},
       "",
       "program/data/sound.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir root;
    const fs::path program = root.path() / "program", user = root.path() / "xdg-data" / "KQ";
    testing_support::LinkSampleProgram(program.string(), true);
    fs::create_directories(user);
    c.make(root.path(), user, program);
    const GameFolders folders{program.string(), (root.path() / "xdg-data").string(),
                              (root.path() / "xdg-state").string(), root.str()};
    GameProcess game(folders, (root.path() / "game.log").string());
    ASSERT_TRUE(game.started());
    EXPECT_TRUE(game.WaitForLog(kStarted)) << game.Log();
    game.Terminate();
    EXPECT_EQ(game.WaitForExit(10000), 0) << game.Log();

    const std::string log = game.Log();
    for (std::string line : c.lines) {
      for (size_t at; (at = line.find('@')) != std::string::npos;) line.replace(at, 1, user.string());
      for (size_t at; (at = line.find('#')) != std::string::npos;) line.replace(at, 1, root.str());
      EXPECT_EQ(Count(log, line), 1u) << line << "\n" << log;
    }
    if (*c.link) {
      EXPECT_TRUE(fs::is_symlink(user / c.link)) << "the link stays";
    }
    const fs::file_status kept = fs::symlink_status(root.path() / c.kept);
    EXPECT_TRUE(fs::is_fifo(kept) || fs::is_directory(kept)) << c.kept << " stays as it was";
    for (const auto& e : fs::directory_iterator(user)) {
      EXPECT_NE(e.path().extension(), ".tmp") << "no temporary file is left: " << e.path();
    }
  }
}

TEST(SpecialFiles, TheSavesKeepThePermissionsThePlayerGaveTheFiles) {
  TempDir root;
  const fs::path program = root.path() / "program", user = root.path() / "xdg-data" / "KQ";
  testing_support::LinkSampleProgram(program.string(), true);
  root.Write("xdg-data/KQ/players.xml", "<players currentplayer=\"Ann\"><player name=\"Ann\"/></players>");
  root.Write("xdg-data/KQ/profgame.ini", "[main]\r\n");
  fs::permissions(user / "players.xml", fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(user / "profgame.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const GameFolders folders{program.string(), (root.path() / "xdg-data").string(),
                            (root.path() / "xdg-state").string(), root.str()};
  GameProcess game(folders, (root.path() / "game.log").string());
  ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
  game.Terminate();
  ASSERT_EQ(game.WaitForExit(10000), 0) << game.Log();
  EXPECT_NE(testing_support::ReadFile(user / "players.xml").find("BIN"), std::string::npos) << "rewritten by the game";
  EXPECT_NE(testing_support::ReadFile(user / "profgame.ini").find("xs"), std::string::npos) << "rewritten by the game";
  const auto mode = [&](const char* name) {
    struct stat st{};
    return ::stat((user / name).c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  EXPECT_EQ(mode("players.xml"), 0600);
  EXPECT_EQ(mode("profgame.ini"), 0640);
}

}  // namespace
