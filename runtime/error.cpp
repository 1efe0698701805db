#include "runtime/error.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/log.h"

namespace {

constexpr int kLeftOutLineEvery = 1000;
int g_leftOut = 0;

}  // namespace

void ThrowGameError(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw GameError(text);
}

void ThrowTableFull(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw TableFullError(text);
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
