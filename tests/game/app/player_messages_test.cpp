// What the game tells a player in a message box of the desktop, seen on a 1280 x 800 display: the
// message that the progress cannot be saved fits the screen, its long lines broken, and names the
// player's folder as the player reads it ("~" for the home folder).
//
// The game runs as a child process on the sample data on an Xvfb server of the test's own; a new
// profile is made as a player makes it (a key at the start screen, a name and Enter), and its save
// fails. The box is the desktop's own (SDL's X11 box): the test reads its window's place and size.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/test_support.h"
#include "tests/support/x_display.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcess;
using testing_support::XGeometry;
using testing_support::XPlayer;
using testing_support::XServer;

constexpr int kScreenWidth = 1280, kScreenHeight = 800;
constexpr const char* kStarted = "the game's data was loaded";
constexpr const char* kSaveFailed = "the profiles were not saved";
// A home folder whose name makes the folder's path long, as a user's folders can be.
constexpr const char* kHome = "home-of-a-player-whose-folders-lie-deep-down-in-a-tree-of-folders-with-long-names";

TEST(PlayerMessages, TheUnwritableFolderMessageFitsTheScreenAndNamesTheFolderAsThePlayerReadsIt) {
  if (!testing_support::OnPath("Xvfb") || !testing_support::OnPath("xdotool")) {
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
  }
  if (!fs::exists("/usr/share/fonts/X11/misc")) GTEST_SKIP() << "the desktop's box needs the X fonts (xfonts-base)";
  XServer x(kScreenWidth, kScreenHeight);
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";

  testing_support::TempDir root;
  const fs::path home = root.path() / kHome;
  testing_support::LinkSampleProgram((root.path() / "program").string(), false);
  // The profiles' file is a folder: the save cannot put a file in its place, whoever runs the
  // test. The engine's settings ask for the log on stderr, which the test reads.
  fs::create_directories(home / "xdg-data" / "KQ" / "players.xml");
  root.Write(std::string(kHome) + "/xdg-data/KQ/KQEngine.ini", "[KQEngine]\nverbose=1\n");
  const testing_support::GameFolders folders{(root.path() / "program").string(), (home / "xdg-data").string(),
                                             (home / "xdg-state").string(), home.string()};
  GameProcess game(folders, (root.path() / "game.log").string(),
                   {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.Display(), "KQ_HEADLESS=0"});
  ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
  XPlayer player(x, game);
  ASSERT_TRUE(player.FindWindow());
  ASSERT_TRUE(player.UntilShown("main menu", [&] { player.Key("space"); })) << game.Log();
  // No profile yet: the menu asks for a name, and OK saves the new profile.
  for (int tries = 0; tries < 20 && !game.WaitForLog(kSaveFailed, 500); ++tries) {
    player.Type("Ann");
    player.Key("Return");
  }
  ASSERT_TRUE(game.WaitForLog(kSaveFailed)) << game.Log();

  const std::string box = testing_support::FindXWindow(x, "^Player profiles$");
  if (box.empty() && game.Log().find("the message box cannot be shown") != std::string::npos) {
    GTEST_SKIP() << "the desktop shows no message box here: " << game.Log();
  }
  ASSERT_FALSE(box.empty()) << game.Log();
  XGeometry at;
  ASSERT_TRUE(testing_support::XWindowGeometry(x, box, &at));
  EXPECT_GE(at.x, 0);
  EXPECT_GE(at.y, 0);
  EXPECT_LE(at.x + at.width, kScreenWidth) << "the box is " << at.width << " wide";
  EXPECT_LE(at.y + at.height, kScreenHeight) << "the box is " << at.height << " high";
  EXPECT_NE(game.Log().find("cannot write to its folder ~/xdg-data/KQ. "), std::string::npos) << game.Log();

  testing_support::XDo(x, {"key", "--window", box, "Return"});
  game.Terminate();
  EXPECT_NE(game.WaitForExit(10000), -1);
}

}  // namespace
