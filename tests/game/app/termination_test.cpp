// The game program asked to end by a signal, as a logout, a shutdown, `kill`, a service manager
// (SIGTERM) or Ctrl+C in its terminal (SIGINT) ask it: at the splash, at the main menu and in a
// level it ends within 2 s with status 0, without its farewell screen, with the profiles and the
// settings saved; a second signal in the same burst changes nothing.
//
// The program runs as a child process on the sample data, on its real clock. The splash needs no
// input and runs on the offscreen driver; the menu and the level are reached as a player reaches
// them, with keys and clicks from xdotool into the game's window on an Xvfb server of the test's own.

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/x_display.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFolders;
using testing_support::GameProcess;
using testing_support::ReadFile;
using testing_support::OnPath;
using testing_support::TempDir;
using testing_support::XPlayer;
using testing_support::XServer;

constexpr const char* kStarted = "the game's data was loaded";
constexpr const char* kFarewell = "the quit screen";
#if defined(__SANITIZE_ADDRESS__)
constexpr int kOrderlyEndMs = 6000;  // the sanitizers' build ends slower, and checks for leaks at the end
#else
constexpr int kOrderlyEndMs = 2000;
#endif

// A profile that has played the tutorial: the map opens on level 1, whose start goes straight to
// its briefing. The window is a window (not full screen), so clicks land where they are aimed.
constexpr const char* kPlayedProfile =
    "<players currentplayer=\"Ann\"><player name=\"Ann\" selectedmode=\"1\" fullscreen=\"false\">"
    "<normalstats level_rating_0=\"3\" level_rating_1=\"3\" level_rating_2=\"3\" level_rating_3=\"0\" "
    "lastselectedlevelindex=\"3\"/></player></players>";

// Where the sample's buttons are (in the 1024 x 768 window): the main menu's play button and the
// map's start button, at their middles.
constexpr int kPlayX = 512, kPlayY = 311;
constexpr int kStartX = 639, kStartY = 736;

// The program folder (game.ini and the sample's data, without the logos when asked, so the splash
// gives way at once) and the user folders, in a temporary folder.
class Tree {
 public:
  explicit Tree(bool withLogos) {
    testing_support::LinkSampleProgram(Program().string(), withLogos);
    fs::create_directories(UserFolder());
  }
  fs::path Program() const { return root_.path() / "program"; }
  fs::path UserFolder() const { return root_.path() / "xdg-data" / "KQ"; }
  GameFolders Folders() const {
    return {Program().string(), (root_.path() / "xdg-data").string(), (root_.path() / "xdg-state").string(),
            root_.str()};
  }
  std::string LogPath() const { return (root_.path() / "game.log").string(); }
  void PutProfile(const char* text) const { root_.Write("xdg-data/KQ/players.xml", text); }
  // The files the game saves at its end, removed now: present afterwards, they were saved then.
  void ForgetSaves() const {
    fs::remove(UserFolder() / "players.xml");
    fs::remove(UserFolder() / "profgame.ini");
  }
  bool Saved() const { return fs::exists(UserFolder() / "players.xml") && fs::exists(UserFolder() / "profgame.ini"); }
  std::string Profiles() const { return ReadFile(UserFolder() / "players.xml"); }

 private:
  TempDir root_;
};

// Sends the signal and checks the orderly end: status 0 within 2 s, the request heard, no
// farewell screen, the profiles and the settings saved.
void ExpectOrderlyEnd(GameProcess& game, const Tree& tree, int sig) {
  tree.ForgetSaves();
  const auto sent = std::chrono::steady_clock::now();
  game.Signal(sig);
  const int status = game.WaitForExit(10000);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  EXPECT_EQ(status, 0) << game.Log();
  EXPECT_LE(took.count(), kOrderlyEndMs) << "the end took " << took.count() << " ms";
  const std::string log = game.Log();
  EXPECT_NE(log.find(sig == SIGINT ? "SIGINT asks the game to end" : "SIGTERM asks the game to end"), std::string::npos)
      << log;
  EXPECT_EQ(log.find(kFarewell), std::string::npos) << "no farewell screen";
  EXPECT_TRUE(tree.Saved()) << "the shut-down saves";
}

TEST(Termination, AtTheSplashTheGameEndsInOrderAndTwoSignalsInOneBurstAreOne) {
  {
    Tree tree(true);
    GameProcess game(tree.Folders(), tree.LogPath());
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
    // Past the point where frames drawn unpaced, never flushed, once stalled the software driver.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    ExpectOrderlyEnd(game, tree, SIGTERM);
  }
  {
    Tree tree(true);
    GameProcess game(tree.Folders(), tree.LogPath());
    ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
    // Two requests in one burst, as `timeout` and session managers send them (to the process, then
    // to its group): sent to the stopped game, so that both arrive (two of a kind pending would
    // arrive as one). Two threads of the game may take them side by side, so either is the second.
    // They are one request: the game ends in order, its saves written.
    tree.ForgetSaves();
    game.Signal(SIGSTOP);
    game.Terminate();
    game.Signal(SIGINT);
    game.Signal(SIGCONT);
    EXPECT_EQ(game.WaitForExit(kOrderlyEndMs + 1000), 0) << game.Log();
    EXPECT_TRUE(tree.Saved()) << "the shut-down saves";
    EXPECT_NE(game.Log().find("taken as the same request"), std::string::npos) << game.Log();
  }
}

// Ctrl+C pressed again in the game's terminal ends it at once, however soon after the first:
// there the player, not a manager's burst, asks twice. The second press is made as soon as the
// game has taken the first; should the game have ended in order before it arrived, the run is
// made again.
TEST(Termination, CtrlCPressedTwiceInTheGamesTerminalEndsItAtOnce) {
  int endedAtOnce = 0;
  for (int run = 0; run < 3 && endedAtOnce == 0; ++run) {
    Tree tree(true);
    GameProcess game(tree.Folders(), tree.LogPath(), {}, {}, true);
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
    game.Type("\x03");
    for (int waited = 0; waited < 5000 && game.Log().find("SIGINT asks the game to end") == std::string::npos; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    game.Type("\x03");
    const int status = game.WaitForExit(kOrderlyEndMs);
    ASSERT_TRUE(status == 0 || status == 128 + SIGINT) << status << "\n" << game.Log();
    endedAtOnce += status == 128 + SIGINT;
  }
  EXPECT_EQ(endedAtOnce, 1) << "the second Ctrl+C ended the game";
}

TEST(Termination, AtTheMainMenuAndInALevelTheGameEndsInOrder) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps.sh installs them)";
  XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const std::vector<std::string> onX = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + x.Display()};

  for (const bool inLevel : {false, true}) {
    SCOPED_TRACE(inLevel ? "SIGTERM in level 1" : "Ctrl+C at the main menu");
    Tree tree(false);
    tree.PutProfile(kPlayedProfile);
    GameProcess game(tree.Folders(), tree.LogPath(), onX);
    ASSERT_TRUE(game.WaitForLog(kStarted)) << game.Log();
    XPlayer player(x, game);
    ASSERT_TRUE(player.FindWindow());
    ASSERT_TRUE(player.UntilShown("main menu", [&] { player.Key("space"); })) << game.Log();
    if (inLevel) {
      ASSERT_TRUE(player.UntilShown("map", [&] { player.Click(kPlayX, kPlayY); })) << game.Log();
      ASSERT_TRUE(player.UntilShown("briefing", [&] { player.Click(kStartX, kStartY); })) << game.Log();
      ASSERT_TRUE(player.UntilShown("level", [&] { player.Key("space"); })) << game.Log();
    }
    ExpectOrderlyEnd(game, tree, inLevel ? SIGTERM : SIGINT);
    EXPECT_NE(tree.Profiles().find("BIN"), std::string::npos) << "rewritten by the game";
  }
}

}  // namespace
