/*
 * Works out where a crash report goes, what kind it is and how it begins, and registers that with
 * the platform layer. The settings are read at installation, so the handler is given finished
 * values.
 */
#include "engine/app/crash.h"

#include "engine/app/ini.h"
#include "engine/app/log.h"
#include "engine/app/settings.h"
#include "engine/platform/sys_crash.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr size_t kMaxHelperFolder = 229;

SysCrashKind KindFromSetting(int32_t crash) {
  switch (crash) {
    case 0: return SysCrashKind::WithRegisters;
    case 2: return SysCrashKind::WithMemoryMap;
    default: return SysCrashKind::Normal;
  }
}

}  // namespace

std::string dbgCrashReportPath(std::string_view dumpFolder, std::string_view version) {
  std::string name = "dump";
  name.append(version).append(".0.dmp");
  return pathJoin(dumpFolder.empty() ? appGetLocalFolder() : std::string(dumpFolder), name);
}

bool dbgInstallCrashHandler(std::string_view helperFolder, std::string_view dumpFolder,
                            std::string_view version) {
  // The length is tested before the folder is looked up, so sysIsFolder sees a name of 1 to 229
  // bytes; without the marker folder nothing is installed.
  if (helperFolder.empty() || helperFolder.size() > kMaxHelperFolder || !sysIsFolder(helperFolder)) {
    return false;
  }
  // A game.ini without this entry reads as 0, which selects the report with registers.
  const int32_t crash = iniGetInt("game.ini", "main", "crash", 0);
  const std::string path = dbgCrashReportPath(dumpFolder, version);
  const std::string header = "Crash report of " + iniGetString("game.ini", "main", "name", "the game") +
                             ", version " + std::string(version) + "\n" + logBuildBanner() + "\n";
  if (!sysInstallCrashHandler(path, KindFromSetting(crash), header)) {
    kqLog("crash", "cannot install the crash handler (reports would go to \"%s\")", path.c_str());
    return false;
  }
  dbgPrint(1, "crash reports go to %s", path.c_str());
  return true;
}
