#include "runtime/log.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxLine = 4096;

void StderrSink(const char* subsystem, const char* line) {
  std::string out;
  out.reserve(std::strlen(subsystem) + std::strlen(line) + 3);
  out.append(subsystem).append(": ").append(line).push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);  // one write per line keeps threads' lines whole
}

std::atomic<LogSink> g_sink{&StderrSink};

}  // namespace

void kqLogV(const char* subsystem, const char* format, va_list args) {
  char line[kMaxLine];
  int n = std::vsnprintf(line, sizeof line, format, args);
  if (n < 0) {
    std::snprintf(line, sizeof line, "(unprintable log line: %s)", format);
    n = static_cast<int>(std::strlen(line));
  }
  size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
  if (static_cast<size_t>(n) >= sizeof line) {
    std::memcpy(line + sizeof line - 4, "...", 4);  // an overlong line is cut, visibly
  }
  while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = '\0';
  for (size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7f) line[i] = '?';
  }
  g_sink.load(std::memory_order_acquire)(subsystem ? subsystem : "?", line);
}

void kqLog(const char* subsystem, const char* format, ...) {
  va_list args;
  va_start(args, format);
  kqLogV(subsystem, format, args);
  va_end(args);
}

LogSink kqSetLogSink(LogSink sink) {
  return g_sink.exchange(sink ? sink : &StderrSink, std::memory_order_acq_rel);
}
