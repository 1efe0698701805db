#pragma once
// Crash reports: the stand-in for the system's minidumps.
//
// Once installed, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) runs a handler on an
// alternate stack that writes a text report (signal, fault address, registers, backtrace) into a
// new file and ends the process with status 128 + signal. The report file is never overwritten:
// when the name is taken, the last character before its extension becomes '1', then '2', up to
// '9'; when all ten names are taken, or the file cannot be made, no report is written and the
// signal takes its default course.

#include <string_view>

enum class SysCrashKind {
  Normal,          // signal, address, backtrace
  WithRegisters,   // and the registers of the failing thread
  WithMemoryMap,   // and the registers and the process's memory map
};

// Installs (or re-installs) the handler for the whole process and an alternate signal stack for
// the calling thread. `reportPath` is at most 999 bytes; `header` (a few lines naming the program
// and its version) opens every report. False when the path is too long or a handler cannot be set.
bool sysInstallCrashHandler(std::string_view reportPath, SysCrashKind kind, std::string_view header);

// Gives the calling thread its own alternate signal stack, so a stack overflow in it still gets a
// report. Threads the engine starts call it once.
bool sysCrashPrepareThread();

// Puts the default handling of the signals back.
void sysUninstallCrashHandler();
