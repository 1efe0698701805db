#pragma once
// The engine's crash handler: text crash reports in place of minidumps.

#include <string>
#include <string_view>

// Installs the crash handler when the folder `helperFolder` exists in the current folder (the
// marker that reports are wanted; the shell passes "dump"). The report kind comes from game.ini
// [main] crash: 0 adds the registers, 2 the registers and the memory map, any other value gives
// the plain report. The report is named "dump" + version + ".0.dmp" (version "0.0" gives
// "dump0.0.0.dmp") in `dumpFolder`, or in the user's local folder when that is empty. True when
// installed.
bool dbgInstallCrashHandler(std::string_view helperFolder, std::string_view dumpFolder,
                            std::string_view version);

// The report path that dbgInstallCrashHandler uses for these arguments.
std::string dbgCrashReportPath(std::string_view dumpFolder, std::string_view version);
