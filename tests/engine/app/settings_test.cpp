/*
 * Checks where settings and user folders come from, each test in its own throw-away environment. A
 * value is looked up in game.ini, then in its platform section, then in the player's profgame.ini,
 * and the later layer wins. The game's name or path in game.ini also decides the user, local and
 * temporary folders, so game.ini has to be written before the first question about a folder or
 * setting. The answers are cached for the process, and tests that change the ground under them
 * call appResetSettings.
 */
#include "engine/app/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/ini.h"
#include "engine/app/log.h"
#include "engine/app/settings_testing.h"
#include "engine/platform/sys_folders_testing.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::ReadFile;

TEST(LayeredSettings, ProfileOverridesThePlatformSectionWhichOverridesTheSection) {
  EngineEnv env;
  // x has a different value at each layer: 10 in the section, 20 in the platform section with the
  // "_win" ending, and 30 in the profile below.
  env.WriteProgramFile("game.ini",
                       "[main]\nx=10\nname=Layers\ntitle=base\nempty=set\n[main_win]\nx=20\nempty=\n"
                       "[engine]\nShowFPS=0\n[engine_win]\nOnlyWin=1\n");
  fs::create_directories(env.roaming() + "/Layers");
  env.Write("xdg-data/Layers/profgame.ini", "[main]\nx=30\ntitle=mine\n[engine]\nShowFPS=1\n");

  EXPECT_EQ(cfgGetInt("main", "x", 0), 30);
  // The cfgLookup functions leave the profile out, so they stop at 20 where cfgGetInt gives 30.
  EXPECT_EQ(cfgLookupInt("main", "x", 0), 20);
  EXPECT_EQ(cfgGetInt("main", "absent", 7), 7);
  EXPECT_EQ(cfgGetString("main", "title", ""), "mine");
  EXPECT_EQ(cfgLookupString("main", "title", ""), "base");
  // The empty value in main_win hides "set" from the section below it, and the default is not used
  // either.
  EXPECT_EQ(cfgGetString("main", "empty", "default"), "") << "an empty value at a layer replaces";
  EXPECT_FALSE(cfgGetBool("engine", "ShowFPS", false)) << "booleans ignore profgame.ini";
  // The key stands only in the platform section, so a section need not hold a key for its platform
  // section to add it.
  EXPECT_TRUE(cfgGetBool("engine", "OnlyWin", false));
  EXPECT_TRUE(cfgGetBool("engine", "absent", true));
}

TEST(LayeredSettings, SetIntChangesMemoryAndReachesDiskOnlyWhenSaved) {
  EngineEnv env;
  env.WriteProgramFile("game.ini", "[main]\nname=Saver\nxs=640\n");
  // The path can be asked for before the file exists; asking does not make the file.
  const std::string prof = cfgProfileIniPath();
  EXPECT_EQ(prof, env.roaming() + "/Saver/profgame.ini");

  cfgSetInt("main", "xs", 800, false);
  EXPECT_EQ(cfgGetInt("main", "xs", 0), 800);
  EXPECT_FALSE(fs::exists(prof));
  // A save writes the whole profile, so the earlier unsaved xs reaches the disk together with ys.
  cfgSetInt("main", "ys", 600, true);
  EXPECT_EQ(ReadFile(prof), "\xEF\xBB\xBF[main]\r\nxs=800\r\nys=600\r\n");
  EXPECT_EQ(ReadFile(env.program() + "/game.ini"), "[main]\nname=Saver\nxs=640\n") << "game.ini is never written";
}

TEST(LayeredSettings, AProfileIniThatIsALinkIsSavedThroughItAndStaysALink) {
  EngineEnv env;
  env.WriteProgramFile("game.ini", "[main]\nname=Linked\n");
  const std::string prof = cfgProfileIniPath();
  const std::string kept = env.Write("dotfiles/profgame.ini", "[main]\r\nxs=640\r\n");
  fs::create_directories(fs::path(prof).parent_path());
  fs::create_symlink(kept, prof);
  EXPECT_EQ(cfgGetInt("main", "xs", 0), 640);
  cfgSetInt("main", "ys", 480, true);
  // A save that put a new file in place of the name would turn the link into a plain file and
  // leave the linked one old.
  EXPECT_TRUE(fs::is_symlink(prof));
  EXPECT_EQ(ReadFile(kept), "\xEF\xBB\xBF[main]\r\nxs=640\r\nys=480\r\n");
}

TEST(UserFolders, TheFolderNameComesFromTheGameIniPathOrName) {
  struct Case {
    const char* gameIni;
    const char* ending;  // of the user folder, below the roaming folder
    bool refused;
  };
  // The path wins over the name, and a backslash in it counts as a folder separator. In a name, a
  // blank and other special characters each become one "_", also a letter of two bytes: "é!" gives
  // "__", not three. A path that is absolute or climbs with ".." is refused with a log line, and
  // the name is used instead. With neither, the roaming folder itself is taken.
  const Case cases[] = {
      {"[main]\nname=My Game 2\n", "/My_Game_2", false},
      {"[main]\nname=Caf\xC3\xA9!\n", "/Caf__", false},
      {"[main]\nname=Ignored\npath=Studio/Game\n", "/Studio/Game", false},
      {"[main]\nname=Studio\npath=Studio\\Sub\n", "/Studio/Sub", false},
      {"[main]\nname=Safe\npath=../../escape\n", "/Safe", true},
      {"[main]\nname=Safe\npath=/etc\n", "/Safe", true},
      {"[main]\n", "", false},
  };
  for (const Case& c : cases) {
    // A new environment for each case forgets the settings and folders cached from the previous
    // game.ini.
    EngineEnv env;
    LogCapture log;
    env.WriteProgramFile("game.ini", c.gameIni);
    const std::string user = appGetUserFolder();
    EXPECT_EQ(user, env.roaming() + c.ending) << c.gameIni;
    // Asking for the folder is enough to create it.
    EXPECT_TRUE(fs::is_directory(user)) << c.gameIni;
    EXPECT_EQ(log.Contains("must be a relative folder name"), c.refused) << c.gameIni;
    EXPECT_EQ(appGetLocalFolder(), env.local() + c.ending) << c.gameIni;
    EXPECT_EQ(appGetTempFolder(), env.local() + c.ending + "/org.kqengine.runtime.temp") << c.gameIni;
    EXPECT_TRUE(fs::is_directory(appGetTempFolder()));
    EXPECT_EQ(cfgEngineIniPath(), user + "/KQEngine.ini");
    EXPECT_EQ(cfgGameIniPath(), env.program() + "/game.ini");
  }
  EXPECT_EQ(std::string(kTempSubfolder).size(), 25u);
}

// The messages that name the player's folder name it as a player reads it: where XDG puts it, the
// home folder as "~"; also when it cannot be made and the game falls back on a folder of its
// program's (inside its data), which a player would never find.
TEST(UserFolders, ThePlayerIsShownTheXdgFolderWithTheHomeFolderAsATilde) {
  EngineEnv env;
  const std::string root = env.root();
  // A plain file where a folder is needed makes "a-file/data" impossible to create, which the last
  // case relies on.
  env.Write("a-file", "not a folder");
  struct Case {
    const char* what;
    std::string home;  // "" unset
    std::string data;  // XDG_DATA_HOME, "" unset
    std::string shown;
  };
  const Case cases[] = {
      {"in the home folder", root, root + "/xdg-data", "~/xdg-data/KQ"},
      {"the XDG default", root, "", "~/.local/share/KQ"},
      {"a relative XDG_DATA_HOME is ignored", root, "relative/data", "~/.local/share/KQ"},
      {"outside the home folder", root + "/home", root + "/xdg-data", root + "/xdg-data/KQ"},
      {"the home folder itself is the data folder", root, root, "~/KQ"},
      {"a folder that cannot be made: still where XDG puts it", root, root + "/a-file/data", "~/a-file/data/KQ"},
  };
  for (const Case& c : cases) {
    // The previous case's folders are cached and would hide the new environment variables.
    appResetSettings();
    // An empty text in the table means unset, which is passed on as null rather than as an empty
    // value.
    testing_support::ScopedEnv home("HOME", c.home.empty() ? nullptr : c.home.c_str());
    testing_support::ScopedEnv data("XDG_DATA_HOME", c.data.empty() ? nullptr : c.data.c_str());
    env.WriteProgramFile("game.ini", "[main]\nname=KQ\n");
    EXPECT_EQ(appShownUserFolder(), c.shown) << c.what;
    EXPECT_EQ(appShownUserFile("players.xml"), c.shown + "/players.xml") << c.what;
    // The search starts at position 0 and looks no further, so it only asks whether the text
    // begins with "KQ".
    EXPECT_EQ(appShownUserFolder().rfind("KQ", 0), std::string::npos) << c.what << ": not the program's folder";
  }
  appResetSettings();
  EXPECT_EQ(appShownPath(root + "x"), root + "x") << "a name that only starts like the home folder";
}

TEST(EngineVerbosity, IsReadOnceFromKQEngineIni) {
  EngineEnv env;
  env.WriteProgramFile("game.ini", "[main]\nname=Verbose\n");
  env.Write("xdg-data/Verbose/KQEngine.ini", "[KQEngine]\nverbose=4\n");
  EXPECT_EQ(dbgGetVerbosity(), kVerbosityUnread);
  {
    LogCapture log;
    // Even a message of level 0 is held back while the verbosity is unread.
    dbgPrint(0, "before the verbosity is read");
    EXPECT_TRUE(log.Lines().empty());
  }
  dbgReadVerbosity();
  EXPECT_EQ(dbgGetVerbosity(), 4);
  // The file now says 0, but the second read must keep the 4 it has already taken.
  iniSetInt(cfgEngineIniPath(), "KQEngine", "verbose", 0, true);
  dbgReadVerbosity();
  EXPECT_EQ(dbgGetVerbosity(), 4) << "read once";
  LogCapture log;
  // A message is printed when its level is not above the verbosity: 4 passes and 5 does not.
  dbgPrint(4, "detail %d", 1);
  dbgPrint(5, "too detailed");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"engine: detail 1"});
}

TEST(Folders, DeleteFilesKeepsSubfoldersAndNeverFollowsALink) {
  EngineEnv env;
  env.Write("t/a.txt", "a");
  env.Write("t/b", "b");
  env.Write("t/sub/c.txt", "c");
  // Files directly in the folder go, with or without an extension; the subfolder and what is in it
  // stay.
  dirDeleteFiles(env.root() + "/t");
  EXPECT_FALSE(fs::exists(env.root() + "/t/a.txt"));
  EXPECT_FALSE(fs::exists(env.root() + "/t/b"));
  EXPECT_TRUE(fs::exists(env.root() + "/t/sub/c.txt"));
  // Links are never followed out of the folder: a link inside it stays, and so does its target.
  env.Write("outside/keep.txt", "keep");
  fs::create_symlink(env.root() + "/outside/keep.txt", env.root() + "/t/link.txt");
  fs::create_symlink(env.root() + "/outside", env.root() + "/t/folder-link");
  dirDeleteFiles(env.root() + "/t");
  EXPECT_TRUE(fs::is_symlink(env.root() + "/t/link.txt"));
  EXPECT_TRUE(fs::is_symlink(env.root() + "/t/folder-link"));
  EXPECT_TRUE(fs::exists(env.root() + "/outside/keep.txt"));

  // A folder that is itself a link is refused, with a log line.
  fs::create_symlink(env.root() + "/outside", env.root() + "/linked");
  LogCapture log;
  dirDeleteFiles(env.root() + "/linked");
  EXPECT_TRUE(fs::exists(env.root() + "/outside/keep.txt"));
  EXPECT_TRUE(log.Contains("is a link"));

  // Both kinds of separator are accepted in one path, and the missing folders in between are made
  // too.
  EXPECT_TRUE(dirCreate(env.root() + "/x\\y/z"));
  EXPECT_TRUE(fs::is_directory(env.root() + "/x/y/z"));
  EXPECT_FALSE(dirCreate(env.root() + "/x/y/z")) << "an existing folder gives false";
}

// An installed game enters its data folder, found relative to the executable, from any working
// folder, also one that holds another game's game.ini; without an installed data folder the
// working folder's game.ini is taken (a developer's build started in its data tree). Every folder
// looked in is kept for the messages, in the order looked.
TEST(Folders, AnInstalledGameEntersItsOwnDataFolderFromAnyWorkingFolder) {
  EngineEnv env;
  env.Write("prefix/share/kq/game.ini", "[main]\nname=KQ\n");
  env.Write("prefix/share/empty/readme.txt", "no game here");
  // A folder with the right name must not pass for the game's file.
  env.Write("prefix/share/odd/game.ini/readme.txt", "a folder named game.ini");
  env.Write("other/game.ini", "[main]\nname=Another game\n");
  env.Write("elsewhere/notes.txt", "");
  // Links are resolved first, because the current folder is later compared with paths built from
  // this one.
  const fs::path root = fs::canonical(env.root());
  // Relative data folders are counted from the folder of the running program, here the test
  // program, so the table is built from that place.
  const fs::path executable = fs::canonical("/proc/self/exe").parent_path();
  const auto relative = [&](const char* folder) { return fs::relative(root / folder, executable).string(); };
  // The working folder belongs to the whole process; it is kept here and put back after the last
  // case.
  const fs::path before = fs::current_path();
  // The installed folder wins even when the working folder holds a game.ini. An empty relative
  // path means that there is no installed folder, and it is not listed among the places looked at.
  const struct {
    const char* from;
    std::string relative;
    bool found;
    const char* after;
    std::vector<std::string> lookedAt;
  } cases[] = {
      {"elsewhere", relative("prefix/share/kq"), true, "prefix/share/kq", {"prefix/share/kq/"}},
      {"other", relative("prefix/share/kq"), true, "prefix/share/kq", {"prefix/share/kq/"}},
      {"other", relative("prefix/share/empty"), true, "other", {"prefix/share/empty/", "other/"}},
      {"other", relative("prefix/share/odd"), true, "other", {"prefix/share/odd/", "other/"}},
      {"other", "", true, "other", {"other/"}},
      {"elsewhere", relative("prefix/share/empty"), false, "elsewhere", {"prefix/share/empty/", "elsewhere/"}},
      {"elsewhere", "", false, "elsewhere", {"elsewhere/"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.relative);
    // The state of the previous case is forgotten before the next search.
    appResetSettings();
    fs::current_path(root / c.from);
    EXPECT_EQ(appEnterDataFolder("game.ini", c.relative), c.found);
    // A failed search leaves the working folder where it was.
    EXPECT_EQ(fs::current_path(), root / c.after);
    std::vector<std::string> lookedAt;
    // The endings in the table keep their slash, since the engine reports each folder with one at
    // its end.
    for (const std::string& folder : c.lookedAt) lookedAt.push_back((root / folder).string());
    EXPECT_EQ(appDataFoldersLookedAt(), lookedAt);
  }
  fs::current_path(before);
}

}  // namespace

namespace {

TEST(SampleData, GameIniNamesTheGameAndItsWindow) {
  EngineEnv env;
  LogCapture log;
  // The program folder is moved from the empty one of the environment to the sample data, and only
  // then are the settings reset, so that nothing read for the old folder is used.
  sysSetProgramFolder(testing_support::SampleDir().string());
  appResetSettings();
  dbgSetVerbosity(1);
  EXPECT_EQ(iniGetString("game.ini", "main", "name", ""), "KQ");
  EXPECT_EQ(cfgGetInt("main", "xs", 0), 1024);
  EXPECT_EQ(cfgGetInt("main", "ys", 0), 768);
  EXPECT_EQ(iniGetString("game.ini", "SupportedLanguages", "en", ""), "en");
  // Only the program folder was changed: the user folder still lies in the temporary environment,
  // so the test does not touch the real one.
  EXPECT_EQ(appGetUserFolder(), env.roaming() + "/KQ");
  // No warning means that the sample's game.ini carries a signature.
  EXPECT_FALSE(log.Contains("Performance warning"));
  EXPECT_FALSE(log.Contains("message box"));
}

}  // namespace
