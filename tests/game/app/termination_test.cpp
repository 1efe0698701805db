// The game program asked to end by a signal, as a logout, a shutdown, `kill`, a service manager
// (SIGTERM) or Ctrl+C in its terminal (SIGINT) ask it: at the splash, at the main menu and in a
// level it ends within 2 s with status 0, without its farewell screen, with the profiles and the
// settings saved; a second signal ends it at once.
//
// The program runs as a child process on the sample data, on its real clock. The splash needs no
// input and runs on the offscreen driver; the menu and the level are reached as a player reaches
// them, with keys and clicks from xdotool into the game's window on an Xvfb server of the test's own.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/game_process.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameFolders;
using testing_support::GameProcess;
using testing_support::ReadFile;
using testing_support::TempDir;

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

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const fs::path dir = rest.substr(0, colon);
    if (::access((dir / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  return false;
}

// The program folder (game.ini and the sample's data, without the logos when asked, so the splash
// gives way at once) and the user folders, in a temporary folder.
class Tree {
 public:
  explicit Tree(bool withLogos) {
    const fs::path sample = testing_support::SampleDir();
    fs::create_directories(Program() / "data");
    fs::copy_file(sample / "game.ini", Program() / "game.ini");
    for (const fs::directory_entry& entry : fs::directory_iterator(sample / "data")) {
      if (!withLogos && entry.path().filename() == "logo") continue;
      fs::create_symlink(entry.path(), Program() / "data" / entry.path().filename());
    }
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

// An Xvfb server on a display it picks itself.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~XServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// xdotool on that display: what it prints, "" when it failed.
std::string XDo(const XServer& x, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string display = "DISPLAY=" + x.Display();
  char* envp[] = {display.data(), nullptr};
  int fds[2];
  if (::pipe(fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const bool spawned = posix_spawnp(&pid, "xdotool", &actions, nullptr, argv.data(), envp) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string out;
  char buffer[256];
  for (ssize_t n; spawned && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  int status = 1;
  if (spawned) ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (out.empty() ? "ok" : out) : "";
}

// The game on the X server, and the player at its window.
class Player {
 public:
  Player(const XServer& x, GameProcess& game) : x_(x), game_(game) {}

  bool FindWindow() {
    for (int tries = 0; tries < 100 && window_.empty(); ++tries) {
      const std::string found = XDo(x_, {"search", "--onlyvisible", "--name", "^KQ$"});
      window_ = found.substr(0, found.find('\n'));
      if (window_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !window_.empty();
  }
  void Key(const char* key) { XDo(x_, {"key", "--window", window_, key}); }
  void Click(int x, int y) {
    XDo(x_, {"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    XDo(x_, {"click", "1"});
  }
  // Acts, then waits a moment for the log to name the screen; again until it does (a screen takes
  // input only once its fade has ended) or 30 s have passed.
  template <class Act>
  bool UntilShown(const std::string& screen, Act act) {
    for (int tries = 0; tries < 60; ++tries) {
      act();
      if (game_.WaitForLog("the " + screen + " screen", 500)) return true;
    }
    return false;
  }

 private:
  const XServer& x_;
  GameProcess& game_;
  std::string window_;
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

TEST(Termination, AtTheSplashTheGameEndsInOrderAndASecondSignalEndsItAtOnce) {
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
    // Both at once, whatever the scheduler does between two sends: Ctrl+C and a kill, sent to the
    // stopped game (two of a kind pending would arrive as one). Two threads of the game may take
    // them side by side, so either is the second.
    game.Signal(SIGSTOP);
    game.Signal(SIGINT);
    game.Terminate();
    game.Signal(SIGCONT);
    const int status = game.WaitForExit(kOrderlyEndMs);
    EXPECT_TRUE(status == 128 + SIGTERM || status == 128 + SIGINT) << status << ": ended by the second signal";
  }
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
    Player player(x, game);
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
