#include "engine/app/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/app/settings.h"
#include "engine/platform/sys_env.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr const char* kDashes = "-------------------";

std::atomic<int32_t> g_verbosity{kVerbosityUnread};
std::atomic<bool> g_dbgPrinting{false};
std::atomic<bool> g_switch{false};

// The log file. A leaf lock: lines may come from the sound thread as well as the main thread.
std::mutex g_fileMutex;
std::string g_path;  // fixed when the switch goes on, so the sink never computes folders
FILE* g_file = nullptr;
bool g_openFailed = false;  // do not retry a log that cannot be created, line after line

LogSink g_previousSink = nullptr;
bool g_sinkInstalled = false;

// Set while this thread is inside the engine's sink: a line logged by the sink's own work (making
// the temporary folder, say) goes to stderr only instead of coming back in.
thread_local bool t_inSink = false;

void WriteStderr(const char* subsystem, const char* line) {
  std::string out;
  out.append(subsystem).append(": ").append(line).push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);  // one write per line keeps threads' lines whole
}

// Writes one entry; the caller holds g_fileMutex and the file is open.
void WriteEntryLocked(const std::string& text) {
  std::string out = logTimestamp();
  out.append(" -> ").append(text).append("\r\n");
  std::fwrite(out.data(), 1, out.size(), g_file);
  std::fflush(g_file);
}

bool OpenLocked() {
  if (g_file) return true;
  if (g_openFailed || g_path.empty()) return false;
  g_file = sysOpenFile(g_path, "wb");
  if (!g_file) {
    g_openFailed = true;
    return false;
  }
  WriteEntryLocked(std::string(kDashes) + " Session started " + kDashes);
  WriteEntryLocked(logBuildBanner());
  return true;
}

void EngineSink(const char* subsystem, const char* line) {
  if (t_inSink) {
    WriteStderr(subsystem, line);
    return;
  }
  t_inSink = true;
  bool toStderr = g_verbosity.load(std::memory_order_relaxed) >= 1 || sysHeadless();
  if (g_switch.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(g_fileMutex);
    if (OpenLocked()) {
      WriteEntryLocked(std::string(subsystem) + ": " + line);
    } else {
      toStderr = true;  // a line that was asked for never vanishes
    }
  }
  if (toStderr) WriteStderr(subsystem, line);
  t_inSink = false;
}

}  // namespace

int32_t dbgGetVerbosity() { return g_verbosity.load(std::memory_order_relaxed); }

void dbgSetVerbosity(int32_t verbosity) { g_verbosity.store(verbosity, std::memory_order_relaxed); }

void dbgPrint(int level, const char* format, ...) {
  if (dbgGetVerbosity() < level) return;
  if (g_dbgPrinting.exchange(true)) return;
  va_list args;
  va_start(args, format);
  kqLogV("engine", format, args);
  va_end(args);
  g_dbgPrinting.store(false);
}

void logSetSwitch(bool on) {
  if (on) {
    std::string path = logGetPath();  // outside the lock: making the folders may log
    std::lock_guard<std::mutex> lock(g_fileMutex);
    g_path = std::move(path);
  }
  g_switch.store(on, std::memory_order_release);
}

bool logGetSwitch() { return g_switch.load(std::memory_order_acquire); }

void logInstallSink() {
  if (g_sinkInstalled) return;
  g_previousSink = kqSetLogSink(&EngineSink);
  g_sinkInstalled = true;
}

void logRemoveSink() {
  if (!g_sinkInstalled) return;
  kqSetLogSink(g_previousSink);
  g_previousSink = nullptr;
  g_sinkInstalled = false;
}

void logMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  kqLogV("engine", format, args);
  va_end(args);
}

bool logOpen() {
  std::string path = logGetPath();
  std::lock_guard<std::mutex> lock(g_fileMutex);
  g_path = std::move(path);
  g_openFailed = false;
  if (g_file) {
    std::fclose(g_file);
    g_file = nullptr;
  }
  return OpenLocked();
}

void logClose() {
  std::lock_guard<std::mutex> lock(g_fileMutex);
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
  g_openFailed = false;
}

std::string logGetPath() { return pathJoin(appGetTempFolder(), "gerr.log"); }

std::string logFormatTimestamp(const std::tm& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1,
                t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return buffer;
}

std::string logTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return logFormatTimestamp(local);
}

std::string logBuildBanner() {
  return std::string(kDashes) + " Built " + __DATE__ + " " + __TIME__ + " " + kDashes;
}
