#pragma once
// The process's diagnostic log: one line per event, "subsystem: text".
//
// Lines go to a sink. Until the engine installs its own (the log file, plus stderr when verbose),
// and in the data tools, they go to stderr. Control characters in a line (a name read from a
// broken file, say) are shown as '?', so one event stays one line.
//
// Severity: lines of the error path carry a fixed mark after the subsystem,
// "subsystem: error: text" (kqLogError). They report a routine of the game that cannot go on, a
// screen that cannot be shown, and a data file the game needs that is missing or cannot be read
// whole. Every other line is information; tests and tools tell the two apart by the mark alone.

#include <cstdarg>
#include <string>
#include <vector>

using LogSink = void (*)(const char* subsystem, const char* line);

inline constexpr const char kLogErrorMark[] = "error: ";

void kqLog(const char* subsystem, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line of the error path: kLogErrorMark, then the text.
void kqLogError(const char* subsystem, const char* format, ...) __attribute__((format(printf, 2, 3)));
void kqLogV(const char* subsystem, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Installs a sink and returns the previous one; nullptr restores the stderr sink.
// Called on the main thread at start-up and by tests; lines may come from any thread.
LogSink kqSetLogSink(LogSink sink);

// Lines held back. While a LogHold::Scope is open on a thread, the lines logged on that thread go
// into its hold instead of the sink (other threads log as before); Write hands them to the sink in
// the order they came, on whichever thread calls it. A piece of work moved to a helper thread so
// logs as though it had run in its place on the main thread: its lines come out where it would have.
class LogHold {
 public:
  class Scope {
   public:
    explicit Scope(LogHold& hold);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LogHold* previous_;
  };

  // A line as the sink takes it, held.
  void Add(const char* subsystem, const char* line) { lines_.push_back({subsystem, line}); }
  // The held lines to the sink, first held first; the hold is empty afterwards.
  void Write();
  bool Empty() const { return lines_.empty(); }

 private:
  struct Line {
    std::string subsystem, text;
  };
  std::vector<Line> lines_;
};
