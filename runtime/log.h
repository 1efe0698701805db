#pragma once
// The process's diagnostic log: one line per event, "subsystem: text".
//
// Lines go to a sink. Until the engine installs its own (the log file, plus stderr when verbose),
// and in the data tools, they go to stderr. Control characters in a line (a name read from a
// broken file, say) are shown as '?', so one event stays one line.

#include <cstdarg>

using LogSink = void (*)(const char* subsystem, const char* line);

void kqLog(const char* subsystem, const char* format, ...) __attribute__((format(printf, 2, 3)));
void kqLogV(const char* subsystem, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Installs a sink and returns the previous one; nullptr restores the stderr sink.
// Called on the main thread at start-up and by tests; lines may come from any thread.
LogSink kqSetLogSink(LogSink sink);
