/*
 * Formats each log line into a fixed stack buffer, cleans it, and passes it either to the hold
 * open on the calling thread or to the process-wide sink. The hold pointer is per thread and needs
 * no lock, while the sink is one atomic pointer shared by all threads.
 */
#include "runtime/log.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr size_t kMaxLine = 4096;

void StderrSink(const char* subsystem, const char* line) {
  std::string out;
  // The 3 covers the colon, the space and the newline.
  out.reserve(std::strlen(subsystem) + std::strlen(line) + 3);
  out.append(subsystem).append(": ").append(line).push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);  // one write per line keeps threads' lines whole
}

std::atomic<LogSink> g_sink{&StderrSink};

thread_local LogHold* t_hold = nullptr;  // the hold open on this thread, if any

// One line: `mark` (may be empty), then the formatted text.
__attribute__((format(printf, 3, 0))) void WriteLine(const char* subsystem, const char* mark, const char* format,
                                                    va_list args) {
  char line[kMaxLine];
  const size_t start = std::strlen(mark);
  std::memcpy(line, mark, start);
  int n = std::vsnprintf(line + start, sizeof line - start, format, args);
  if (n < 0) {
    std::snprintf(line + start, sizeof line - start, "(unprintable log line: %s)", format);
    n = static_cast<int>(std::strlen(line + start));
  }
  n += static_cast<int>(start);
  // vsnprintf returns the full length wanted, not the length stored: a text of 5000 with no mark
  // gives len 4095, and the dots then fill bytes 4092 to 4094 before the terminator.
  size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
  if (static_cast<size_t>(n) >= sizeof line) {
    std::memcpy(line + sizeof line - 4, "...", 4);  // an overlong line is cut, visibly
  }
  while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = '\0';
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text survives; a tab becomes '?'.
    if (c < 0x20 || c == 0x7f) line[i] = '?';
  }
  if (t_hold) {
    t_hold->Add(subsystem ? subsystem : "?", line);
    return;
  }
  g_sink.load(std::memory_order_acquire)(subsystem ? subsystem : "?", line);
}

}  // namespace

// Keeping the previous hold lets scopes nest; they must close in reverse order on the thread that
// opened them.
LogHold::Scope::Scope(LogHold& hold) : previous_(std::exchange(t_hold, &hold)) {}

LogHold::Scope::~Scope() { t_hold = previous_; }

void LogHold::Write() {
  // The lines are moved out first, so a sink that logs into this same hold cannot disturb the
  // loop; such lines wait for the next Write.
  std::vector<Line> lines = std::move(lines_);
  lines_.clear();
  const LogSink sink = g_sink.load(std::memory_order_acquire);
  for (const Line& line : lines) sink(line.subsystem.c_str(), line.text.c_str());
}

void kqLogV(const char* subsystem, const char* format, va_list args) { WriteLine(subsystem, "", format, args); }

void kqLog(const char* subsystem, const char* format, ...) {
  va_list args;
  va_start(args, format);
  kqLogV(subsystem, format, args);
  va_end(args);
}

void kqLogError(const char* subsystem, const char* format, ...) {
  va_list args;
  va_start(args, format);
  WriteLine(subsystem, kLogErrorMark, format, args);
  va_end(args);
}

LogSink kqSetLogSink(LogSink sink) {
  return g_sink.exchange(sink ? sink : &StderrSink, std::memory_order_acq_rel);
}
