#pragma once
// Fuzz targets refuse bad input with log lines; while fuzzing those lines go nowhere.

#include "runtime/log.h"

inline void FuzzQuietLog() {
  static const bool quiet = [] {
    kqSetLogSink([](const char*, const char*) {});
    return true;
  }();
  (void)quiet;
}
