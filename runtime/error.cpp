/*
 * Formats printf-style messages and throws them as one of two exception types. It also counts the
 * things dropped because a table was full. That one count decides which drops reach the log, so
 * after a reset the next drop is logged again.
 */
#include "runtime/error.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "runtime/log.h"

namespace {

constexpr int kLeftOutLineEvery = 1000;
int g_leftOut = 0;

// The message of a failure, cut at 1,023 bytes.
std::string Formatted(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string Formatted(const char* format, va_list args) {
  char text[1024];
  // vsnprintf ends the text with a zero byte even when it cuts it.
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

}  // namespace

void ThrowGameError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Formatted(format, args);
  // The argument list must be ended before the throw leaves the function.
  va_end(args);
  throw GameError(std::move(text));
}

void ThrowTableFull(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = Formatted(format, args);
  va_end(args);
  throw TableFullError(std::move(text));
}

void LogLeftOut(const char* what, const TableFullError& error) {
  ++g_leftOut;
  if (g_leftOut == 1) {
    kqLog("limits", "%s is left out (%s); play goes on without it", what, error.what());
  } else if (g_leftOut % kLeftOutLineEvery == 0) {
    kqLog("limits", "%d things are left out so far (%s), the last %s", g_leftOut, error.what(), what);
  }
}

void ResetLeftOutCount() { g_leftOut = 0; }

int LeftOutCount() { return g_leftOut; }
