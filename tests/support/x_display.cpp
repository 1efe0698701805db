/*
 * Starts a private X server for a test and drives programs on it by running xdotool once per
 * action. The server picks its display number and reports it through a pipe; that number then
 * becomes the DISPLAY of each xdotool run. Window search, geometry and the player's input all go
 * through XDo, whose empty result means failure. The player needs a successful FindWindow before
 * keys, typing or clicks, because these use the window id it stores.
 */
#include "tests/support/x_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    // On the last entry colon is npos, and substr then takes all that is left.
    const fs::path dir = rest.substr(0, colon);
    if (::access((dir / program).c_str(), X_OK) == 0) return true;
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  return false;
}

XServer::XServer(int width, int height, const std::vector<std::string>& options) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // The child inherits the pipe's write end under the same number, so the number can be passed as
  // text.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  // argv holds bare pointers into fd, screen and options, so these strings must stay alive and
  // unchanged until the spawn returns.
  std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"};
  for (const std::string& option : options) argv.push_back(option.c_str());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The loop below reads up to the newline, so "42\n" gives ":42". It waits until the server has
  // written its number. If the server exits first, the read meets end of file, which works only
  // because the parent's own write end is already closed.
  std::string number;
  char c = 0;
  while (pid_ > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string XDo(const XServer& x, std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  // The pointers are collected after the insert above, which may move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string display = "DISPLAY=" + x.Display();
  // The child's environment is this one variable, so a DISPLAY set for the test run cannot reach
  // it.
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
  // The output is drained before waitpid; a child blocked on a full pipe would otherwise never
  // exit.
  for (ssize_t n; spawned && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  // This starting value does not count as a normal exit, so a failed spawn ends in "" as well.
  int status = 1;
  if (spawned) ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (out.empty() ? "ok" : out) : "";
}

std::string FindXWindow(const XServer& x, const std::string& namePattern, int ms) {
  // Only the sleeps are counted, not the time xdotool takes: 10000 ms means up to 101 searches.
  for (int waited = 0; waited <= ms; waited += 100) {
    const std::string found = XDo(x, {"search", "--onlyvisible", "--name", namePattern});
    // The search prints one window id per line, and the first is taken.
    const std::string first = found.substr(0, found.find('\n'));
    if (!first.empty()) return first;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return {};
}

bool XWindowGeometry(const XServer& x, const std::string& window, XGeometry* out) {
  std::istringstream lines(XDo(x, {"getwindowgeometry", "--shell", window}));
  int found = 0;
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") out->x = value, ++found;
    if (key == "Y") out->y = value, ++found;
    if (key == "WIDTH") out->width = value, ++found;
    if (key == "HEIGHT") out->height = value, ++found;
  }
  // A failed command yields no lines and a count of 0. When this is false, *out may be partly
  // filled.
  return found == 4;
}

bool XPlayer::FindWindow() {
  // The id is kept, so later calls return without searching again.
  if (window_.empty()) window_ = FindXWindow(x_, "^KQ$");
  return !window_.empty();
}

void XPlayer::Key(const char* key) { XDo(x_, {"key", "--window", window_, key}); }

void XPlayer::Type(const std::string& text) { XDo(x_, {"type", "--window", window_, text}); }

void XPlayer::Click(int x, int y) {
  XDo(x_, {"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  // The click lands wherever the pointer is, so the move gets time to take effect first.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XDo(x_, {"click", "1"});
}

}  // namespace testing_support
