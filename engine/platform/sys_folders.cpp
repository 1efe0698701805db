/*
 * Derives folder paths from environment variables, the password database and the process's own
 * state, mostly answering "" on failure. sysGetUserFolder takes its path from sysUserFolderPath,
 * which needs HomeFolder only when the XDG variable is unusable, and then creates it. The program
 * folder override is the only state kept here.
 */
#include "engine/platform/sys_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "engine/platform/sys_files.h"
#include "engine/platform/sys_folders_testing.h"
#include "runtime/log.h"

namespace {

std::string g_programFolder;  // set by tests; empty means the current folder

// Stops at one character, so "/home/a//" becomes "/home/a" while "/" stays the root.
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return StripTrailingSlashes(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit; 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384u);
  passwd pw{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with `found` null. pw_dir points into `buffer`, so it is
  // copied before returning.
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return StripTrailingSlashes(found->pw_dir);
  }
  return {};
}

}  // namespace

std::string sysHomeFolder() { return HomeFolder(); }

std::string sysUserFolderPath(SysUserFolder which) {
  const char* var = which == SysUserFolder::Roaming ? "XDG_DATA_HOME" : "XDG_STATE_HOME";
  const char* fallback = which == SysUserFolder::Roaming ? "/.local/share" : "/.local/state";
  const char* value = std::getenv(var);
  if (value && value[0] == '/') return StripTrailingSlashes(value);
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  // A home of "/" is dropped, giving "/.local/share" and not "//.local/share".
  return (home == "/" ? std::string() : home) + fallback;
}

std::string sysGetUserFolder(SysUserFolder which) {
  const std::string folder = sysUserFolderPath(which);
  if (folder.empty()) return {};
  // The result is ignored because false also means the folder already existed; sysIsFolder
  // decides.
  sysMakeFolders(folder);
  if (!sysIsFolder(folder)) {
    kqLog("platform", "user folder \"%s\" cannot be created", folder.c_str());
    return {};
  }
  return folder;
}

std::string sysGetCurrentFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Doubling from 4096, the last size tried is 2 MiB.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

std::string sysGetExecutableFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts silently and adds no NUL, so a completely filled buffer counts as too small.
    if (static_cast<size_t>(n) < buffer.size()) {
      std::string path(buffer.data(), static_cast<size_t>(n));
      const size_t slash = path.rfind('/');
      if (slash == std::string::npos) return {};
      return slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    if (buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool sysSetCurrentFolder(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string sysGetProgramFolder() {
  return g_programFolder.empty() ? sysGetCurrentFolder() : g_programFolder;
}

void sysSetProgramFolder(std::string_view path) {
  // An empty path clears the override.
  g_programFolder = StripTrailingSlashes(sysNativePath(path));
}
