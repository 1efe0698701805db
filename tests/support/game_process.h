#pragma once
// GameProcess: the game program (the build's `game`) started as a child process, in a program
// folder of the test's, with user folders of its own; its stderr (the log) goes to a file. The
// child gets only the environment given here: the headless drivers, the engine's headless switch,
// its XDG folders and HOME, the sanitizers' options of the test run, and the test's extra
// variables, which replace a default of the same name (SDL_VIDEODRIVER=x11, DISPLAY=...). SIGINT
// and SIGTERM start with their default actions, as for a program started from a terminal.
// A child still running when the object goes is killed. Started in a terminal of its own (a
// pseudo-terminal whose other end the test holds), the child leads its own session with that
// terminal as its controlling one, on its standard input: keys typed there (Ctrl+C) reach it as
// from a player's keyboard.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct GameFolders {
  std::string program;  // the current folder: game.ini and data/
  std::string roaming;  // XDG_DATA_HOME
  std::string local;    // XDG_STATE_HOME
  std::string home;     // HOME
};

// A program folder for the game in `program`: the sample's game.ini and its data folder's entries
// linked in, without the logos when asked (the splash then gives way at once).
void LinkSampleProgram(const std::string& program, bool withLogos);

class GameProcess {
 public:
  // `args` follow the program's name on its command line; `inTerminal` starts it in a pseudo-terminal
  // of its own (see Type).
  GameProcess(const GameFolders& folders, const std::string& logPath, const std::vector<std::string>& extraEnv = {},
              const std::vector<std::string>& args = {}, bool inTerminal = false);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  std::string Log() const;

  // Waits until the log holds `text`; false after the time.
  bool WaitForLog(const std::string& text, int ms = 10000) const;

  // Waits for the process to end: its exit status, 128 + the signal that ended it, or -1 when it
  // did not end in time.
  int WaitForExit(int ms = 10000);

  void Signal(int sig) const;
  void Terminate() const;  // SIGTERM, as a desktop asks a program to end

  // Types the bytes into the child's terminal ("\x03" is Ctrl+C); only for a child started in one.
  void Type(const std::string& bytes) const;

 private:
  std::string log_;
  int terminal_ = -1;  // the test's end of the child's terminal
  pid_t pid_ = -1;
  bool exited_ = false;
};

}  // namespace testing_support
