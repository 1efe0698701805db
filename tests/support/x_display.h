#pragma once
// The game program driven on an X display of a test's own: an Xvfb server, xdotool on it, and a
// player at the game's window (keys, clicks, typing, waiting for a screen). Tests that need them
// skip when the programs are missing (scripts/deps.sh installs them).

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/game_process.h"

namespace testing_support {

// Whether the program is on the PATH.
bool OnPath(const char* program);

// An Xvfb server of the given size on a display it picks itself, with the server's own options
// after the others (e.g. {"-extension", "MIT-SHM"} for a display without shared memory); an empty
// Display() when it did not start.
class XServer {
 public:
  explicit XServer(int width = 1280, int height = 1024, const std::vector<std::string>& options = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// xdotool on that display: what it prints ("ok" when it prints nothing), "" when it failed.
std::string XDo(const XServer& x, std::vector<std::string> args);

// A window's place and size on the display.
struct XGeometry {
  int x = 0, y = 0, width = 0, height = 0;
};

// The game on the X server, and the player at its window.
class XPlayer {
 public:
  XPlayer(const XServer& x, GameProcess& game) : x_(x), game_(game) {}

  // Waits up to 10 s for the game's window (named "KQ").
  bool FindWindow();
  void Key(const char* key);
  void Type(const std::string& text);
  void Click(int x, int y);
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

// The first visible window whose name matches the pattern (xdotool's regular expression), waited
// for up to `ms`; "" when none came.
std::string FindXWindow(const XServer& x, const std::string& namePattern, int ms = 10000);
// The window's place and size; false when xdotool cannot tell.
bool XWindowGeometry(const XServer& x, const std::string& window, XGeometry* out);

}  // namespace testing_support
