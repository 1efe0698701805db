/*
 * Runs the game as a child process and lets a test watch and steer it. The constructor builds the
 * environment, the optional pseudo-terminal and the spawn settings, and leaves pid_ at -1 when the
 * start fails. After that the log file is the way to see progress, and waitpid tells of the end.
 * exited_ records that the child has been reaped; signalling and the destructor look at it before
 * they use pid_.
 */
#include "tests/support/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/test_support.h"

namespace testing_support {

namespace {

// `vars` with `extra` added, each replacing a variable of the same name.
void Merge(std::vector<std::string>& vars, const std::vector<std::string>& extra) {
  for (const std::string& e : extra) {
    // The name keeps its '=', so an extra HOME=/x replaces HOME=... but leaves a variable such as
    // HOMEPAGE=... alone.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(vars, [&](const std::string& v) { return v.starts_with(name); });
    vars.push_back(e);
  }
}

}  // namespace

void LinkSampleProgram(const std::string& program, bool withLogos) {
  namespace fs = std::filesystem;
  const fs::path sample = SampleDir();
  fs::create_directories(fs::path(program) / "data");
  // The ini file is a copy, so a change made to it stays out of the sample, while the data entries
  // are links to the sample's own. Neither call replaces an existing target, they throw, so
  // `program` must not hold these names yet.
  fs::copy_file(sample / "game.ini", fs::path(program) / "game.ini");
  for (const fs::directory_entry& entry : fs::directory_iterator(sample / "data")) {
    if (!withLogos && entry.path().filename() == "logo") continue;
    fs::create_symlink(entry.path(), fs::path(program) / "data" / entry.path().filename());
  }
}

GameProcess::GameProcess(const GameFolders& folders, const std::string& logPath, const std::vector<std::string>& extraEnv,
                         const std::vector<std::string>& args, bool inTerminal)
    : log_(logPath) {
  const std::string program = (BinaryDir() / "game").string();
  std::vector<std::string> vars = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "KQ_HEADLESS=1",
                                   "LP_NUM_THREADS=2",          "XDG_DATA_HOME=" + folders.roaming,
                                   "XDG_STATE_HOME=" + folders.local, "HOME=" + folders.home};
  // Passed on only when set in the test process, and added before Merge so that extraEnv can still
  // replace them.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS", "MESA_SHADER_CACHE_DISABLE"}) {
    if (const char* value = std::getenv(name)) vars.push_back(std::string(name) + "=" + value);
  }
  Merge(vars, extraEnv);
  std::vector<char*> envp;
  // envp points into the strings of `vars`, so it is built after the last change to the vector,
  // which could move or remove them.
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string terminalName;
  if (inTerminal) {
    // O_NOCTTY keeps the terminal from becoming the test process's own controlling one, and
    // O_CLOEXEC keeps the test's end out of the child.
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ >= 0 && ::grantpt(terminal_) == 0 && ::unlockpt(terminal_) == 0) terminalName = ::ptsname(terminal_);
  }
  if (terminalName.empty() != !inTerminal) return;  // asked for and not made: not started
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folders.program.c_str());
  // File actions run in the order they were added, so this open happens in the program folder.
  // Log() reads the same path from the test's current folder, hence the path should be absolute.
  posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (inTerminal) {
    // Opened after the child's setsid, by a session leader without a terminal: its controlling one.
    posix_spawn_file_actions_addopen(&actions, 0, terminalName.c_str(), O_RDWR, 0);
  }
  // The termination signals as a program started from a terminal has them, whatever this test
  // process was started with (a background job ignores SIGINT, and a child inherits that).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // The set of default signals has no effect without POSIX_SPAWN_SETSIGDEF. The new session is
  // asked for only with a terminal, which needs a session leader to become a controlling one.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | (inTerminal ? POSIX_SPAWN_SETSID : 0));
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // posix_spawn returns an error number and may leave pid_ unspecified on failure, so pid_ is put
  // back to -1 for started() and the destructor.
  if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

GameProcess::~GameProcess() {
  // Once the child is reaped its number may belong to another process, so it is neither killed nor
  // waited for again. The wait after SIGKILL keeps a zombie from staying behind.
  if (pid_ > 0 && !exited_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

std::string GameProcess::Log() const { return ReadFile(log_); }

bool GameProcess::WaitForLog(const std::string& text, int ms) const {
  // Time is counted in sleeps, not by a clock, so the wait can last somewhat longer than `ms`.
  // With the default 10000 the log is read up to 500 times; with 0 it is not read at all.
  for (int waited = 0; waited < ms; waited += 20) {
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

int GameProcess::WaitForExit(int ms) {
  for (int waited = 0; waited < ms; waited += 10) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      // A child ended by SIGKILL (9) gives 137, as a shell would report it.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

void GameProcess::Signal(int sig) const {
  if (pid_ > 0 && !exited_) ::kill(pid_, sig);
}

void GameProcess::Terminate() const { Signal(SIGTERM); }

void GameProcess::Type(const std::string& bytes) const {
  if (terminal_ < 0) return;
  const ssize_t written = ::write(terminal_, bytes.data(), bytes.size());
  (void)written;  // a failed write shows as a child that goes on
}

}  // namespace testing_support
