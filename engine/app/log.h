#pragma once
// The engine's diagnostics: the log file "gerr.log", the verbosity switch and its debug print.
//
// Once the engine installs its sink (logInstallSink, at start-up), every kqLog line of the process
// goes to:
//  - "gerr.log" in the engine's temporary folder, when game.ini [main] log is set: the file is
//    created anew by the first line of each run and opens with a start banner and the build's date
//    and time; each line reads "DD-MM-YYYY hh:mm:ss -> subsystem: text" and ends with CR LF;
//  - stderr, when the engine is verbose ("KQEngine.ini" [KQEngine] verbose >= 1) or headless, and
//    whenever the switch is on but "gerr.log" cannot be made.
// One event is one line. The sink may be called from any thread.

#include <cstdint>
#include <ctime>
#include <string>

// Before "KQEngine.ini" is read the verbosity is below every level, so dbgPrint prints nothing.
inline constexpr int32_t kVerbosityUnread = INT32_MIN;

int32_t dbgGetVerbosity();
void dbgSetVerbosity(int32_t verbosity);

// When the verbosity is at least `level`, the message becomes a log line ("engine: ..."). A call
// made while another dbgPrint is printing prints nothing. The engine prints failures at level 0,
// warnings at 1 and details at 4.
void dbgPrint(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The log switch (game.ini [main] log); off until the application shell sets it.
void logSetSwitch(bool on);
bool logGetSwitch();

// Routes kqLog lines to the engine's log (above). nullptr-safe to call twice.
void logInstallSink();
// Puts back the sink that was there before logInstallSink.
void logRemoveSink();

// Appends one line to the log when the switch is on (and to stderr when verbose).
void logMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the log file anew (emptying it) and writes the start banner; true when it is open. The
// first line written while the switch is on calls it.
bool logOpen();
// Closes the log file; the next line opens it anew.
void logClose();
// The path of "gerr.log".
std::string logGetPath();

// "DD-MM-YYYY hh:mm:ss" of a local time, and of now.
std::string logFormatTimestamp(const std::tm& local);
std::string logTimestamp();

// The banner line with the build's date and time, framed by runs of dashes.
std::string logBuildBanner();
