#include "engine/platform/sys_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "runtime/log.h"
#include "runtime/text.h"

namespace {

std::string Join(const std::string& base, std::string_view name) {
  if (base.empty()) return std::string(name);
  if (base.back() == '/') return base + std::string(name);
  return base + "/" + std::string(name);
}

bool Stat(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Cached listing of one folder: folded name -> the real names with that folding, sorted.
struct Listing {
  timespec mtime{};
  ino_t inode = 0;
  std::unordered_map<std::string, std::vector<std::string>> byFolded;
};

class ListingCache {
 public:
  // The real name in `folder` whose folding equals that of `name`; "" when there is none.
  std::string Match(const std::string& folder, std::string_view name) {
    const std::string key = folder.empty() ? "." : folder;
    struct stat st{};
    if (!Stat(key, st) || !S_ISDIR(st.st_mode)) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = listings_.find(key);
    if (it == listings_.end() || it->second.inode != st.st_ino ||
        it->second.mtime.tv_sec != st.st_mtim.tv_sec || it->second.mtime.tv_nsec != st.st_mtim.tv_nsec) {
      if (listings_.size() >= kMaxFolders) listings_.clear();
      it = listings_.insert_or_assign(key, Read(key, st)).first;
    }
    const std::string folded = strLowerAscii(name);
    auto hit = it->second.byFolded.find(folded);
    if (hit == it->second.byFolded.end()) return {};
    const std::vector<std::string>& names = hit->second;
    if (names.size() > 1 && ambiguityLogged_.insert(key + "/" + folded).second) {
      kqLog("files", "\"%s\" names %zu entries of \"%s\" that differ only in letter case; using \"%s\"",
            std::string(name).c_str(), names.size(), key.c_str(), names.front().c_str());
    }
    return names.front();
  }

 private:
  static constexpr size_t kMaxFolders = 4096;

  static Listing Read(const std::string& folder, const struct stat& st) {
    Listing listing;
    listing.mtime = st.st_mtim;
    listing.inode = st.st_ino;
    if (DIR* dir = ::opendir(folder.c_str())) {
      while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        listing.byFolded[strLowerAscii(e->d_name)].push_back(e->d_name);
      }
      ::closedir(dir);
    }
    for (auto& [folded, names] : listing.byFolded) std::sort(names.begin(), names.end());
    return listing;
  }

  std::mutex mutex_;  // a leaf lock: the sound thread may open its files while the main thread does
  std::unordered_map<std::string, Listing> listings_;
  std::set<std::string> ambiguityLogged_;
};

ListingCache& Cache() {
  static ListingCache* cache = new ListingCache;  // lives to the very end of the process
  return *cache;
}

// Walks `native` component by component into `base`, each component as written or, failing that,
// in the letter case the folder holds. A component found in neither form goes to
// `onMissing(candidate, last)`, which takes it as written (true) or ends the walk (false).
template <class OnMissing>
bool WalkComponents(const std::string& native, std::string& base, OnMissing&& onMissing) {
  base = native[0] == '/' ? "/" : "";
  size_t pos = 0;
  while (pos < native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    const std::string_view part(native.data() + pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string candidate = Join(base, part);
    struct stat st{};
    if (part == "." || part == ".." || Stat(candidate, st)) {
      base = std::move(candidate);
      continue;
    }
    std::string real = Cache().Match(base, part);
    if (!real.empty()) {
      base = Join(base, real);
      continue;
    }
    if (!onMissing(candidate, pos >= native.size())) return false;
    base = std::move(candidate);
  }
  return true;
}

// When `lastMayBeMissing`, a missing final component is kept as written (the name of a file about
// to be made).
std::string Resolve(const std::string& native, bool lastMayBeMissing) {
  if (native.empty()) return {};
  struct stat st{};
  if (Stat(native, st)) return native;
  std::string base;
  const bool found = WalkComponents(
      native, base, [&](const std::string&, bool last) { return last && lastMayBeMissing; });
  return found ? base : std::string();
}

bool HasDotDot(std::string_view name) {
  size_t pos = 0;
  while (pos <= name.size()) {
    size_t end = name.find_first_of("/\\", pos);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(pos, end - pos) == "..") return true;
    pos = end + 1;
  }
  return false;
}

bool IsReadOnlyMode(const char* mode) {
  return mode && mode[0] == 'r' && std::strchr(mode, '+') == nullptr;
}

// Deletes the regular files directly inside `folder` whose names `take` accepts; links and
// subfolders are never touched. The folder is opened once (with `openFlags` added, O_NOFOLLOW to
// refuse a folder that is a link) and every entry is looked at and deleted relative to it, so
// nothing swapped in meanwhile leads elsewhere. False when the folder cannot be opened.
template <class Take>
bool DeleteRegularFiles(const std::string& folder, int openFlags, Take take) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return false;
  }
  std::vector<std::string> files;
  while (dirent* e = ::readdir(dir)) {
    struct stat entry{};
    if (::fstatat(fd, e->d_name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(entry.st_mode) && take(e->d_name)) {
      files.push_back(e->d_name);
    }
  }
  for (const std::string& name : files) ::unlinkat(fd, name.c_str(), 0);
  ::closedir(dir);  // closes fd too
  return true;
}

}  // namespace

std::string sysNativePath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string sysResolvePath(std::string_view path) { return Resolve(sysNativePath(path), false); }

std::string sysResolveWritePath(std::string_view path) { return Resolve(sysNativePath(path), true); }

bool sysIsSafeDataName(std::string_view name) {
  const char* why = nullptr;
  if (name.find('\0') != std::string_view::npos) {
    why = "it holds a NUL byte";
  } else if (!name.empty() && (name[0] == '/' || name[0] == '\\')) {
    why = "absolute names are not data names";
  } else if (name.size() >= 2 && name[1] == ':') {
    why = "drive names are not data names";
  } else if (HasDotDot(name)) {
    why = "\"..\" would leave the data folder";
  }
  if (!why) return true;
  kqLog("files", "refused data name \"%.*s\": %s", static_cast<int>(std::min<size_t>(name.size(), 512)),
        name.data(), why);
  return false;
}

std::string sysResolveDataName(std::string_view root, std::string_view name) {
  if (name.empty() || !sysIsSafeDataName(name)) return {};
  return sysResolvePath(Join(sysNativePath(root), sysNativePath(name)));
}

FILE* sysOpenFile(std::string_view path, const char* mode) {
  if (!mode) return nullptr;
  const bool mustExist = mode[0] == 'r';
  const std::string resolved = mustExist ? sysResolvePath(path) : sysResolveWritePath(path);
  if (resolved.empty()) return nullptr;
  std::string fullMode(mode);
  fullMode.push_back('e');  // close-on-exec
  FILE* f = std::fopen(resolved.c_str(), fullMode.c_str());
  if (f && IsReadOnlyMode(mode)) {
    struct stat st{};
    if (::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {  // a folder is not a file to read
      std::fclose(f);
      return nullptr;
    }
  }
  return f;
}

bool sysFileExists(std::string_view path) { return !sysResolvePath(path).empty(); }

bool sysIsFolder(std::string_view path) {
  const std::string resolved = sysResolvePath(path);
  struct stat st{};
  return !resolved.empty() && Stat(resolved, st) && S_ISDIR(st.st_mode);
}

bool sysDeleteFile(std::string_view path) {
  const std::string resolved = sysResolvePath(path);
  return !resolved.empty() && ::unlink(resolved.c_str()) == 0;
}

bool sysRenameFile(std::string_view from, std::string_view to) {
  const std::string src = sysResolvePath(from);
  const std::string dst = sysResolveWritePath(to);
  return !src.empty() && !dst.empty() && ::rename(src.c_str(), dst.c_str()) == 0;
}

std::vector<SysFolderEntry> sysListFolder(std::string_view path) {
  std::vector<SysFolderEntry> entries;
  const std::string folder = sysResolvePath(path);
  if (folder.empty()) return entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    SysFolderEntry entry{e->d_name, false};
    if (e->d_type == DT_DIR) {
      entry.folder = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st{};
      entry.folder = Stat(Join(folder, e->d_name), st) && S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const SysFolderEntry& a, const SysFolderEntry& b) { return a.name < b.name; });
  return entries;
}

void sysDeleteFilesIn(std::string_view path) {
  const std::string folder = sysResolvePath(path);
  if (folder.empty()) return;
  // O_NOFOLLOW refuses a folder that is itself a link.
  struct stat st{};
  if (!DeleteRegularFiles(folder, O_NOFOLLOW, [](std::string_view) { return true; }) &&
      ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    kqLog("files", "\"%s\" is a link; its files are not deleted", folder.c_str());
  }
}

bool sysMakeFolders(std::string_view path) {
  const std::string native = sysNativePath(path);
  if (native.empty()) return false;
  bool created = false;
  std::string base;
  const bool walked = WalkComponents(native, base, [&](const std::string& candidate, bool) {
    if (::mkdir(candidate.c_str(), 0755) != 0 && errno != EEXIST) return false;
    created = true;
    return true;
  });
  struct stat st{};
  return walked && created && Stat(base, st) && S_ISDIR(st.st_mode);
}

bool sysReadFile(std::string_view path, std::vector<uint8_t>& out, size_t maxBytes) {
  out.clear();
  FILE* f = sysOpenFile(path, "rb");
  if (!f) return false;
  struct stat st{};
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<uint64_t>(st.st_size) <= maxBytes;
  if (ok) {
    out.resize(static_cast<size_t>(st.st_size));
    ok = out.empty() || std::fread(out.data(), 1, out.size(), f) == out.size();
  }
  std::fclose(f);
  if (!ok) out.clear();
  return ok;
}

namespace {

// A save writes "<file>.XXXXXX.tmp" (six letters or digits) and renames it over the file.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempRandom = 6;

bool IsTempOf(std::string_view entry, std::string_view file) {
  if (entry.size() != file.size() + 1 + kTempRandom + kTempSuffix.size()) return false;
  if (entry.substr(0, file.size()) != file || entry[file.size()] != '.') return false;
  if (entry.substr(entry.size() - kTempSuffix.size()) != kTempSuffix) return false;
  for (char c : entry.substr(file.size() + 1, kTempRandom)) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::pair<std::string, std::string> SplitFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Deletes the temporary files that earlier saves of `target` left when they were interrupted.
void RemoveLeftovers(const std::string& target) {
  const auto [folder, file] = SplitFolder(target);
  DeleteRegularFiles(folder, 0, [&file = file](std::string_view name) {
    if (!IsTempOf(name, file)) return false;
    kqLog("files", "removing \"%.*s\", left by an interrupted save", static_cast<int>(name.size()), name.data());
    return true;
  });
}

// The file a save of `path` replaces: `path` itself, or, when it is a symbolic link, the file its
// chain of links ends in (a relative link read from its own folder; the end may not exist yet), so
// that the save goes beside that file and the links stay links. Empty, with errno ELOOP, for a
// chain of more than 40 links.
std::string LinkedFile(std::string path) {
  constexpr int kMaxLinks = 40;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = 0;
    while ((n = ::readlink(path.c_str(), to.data(), to.size())) >= static_cast<ssize_t>(to.size())) {
      to.resize(to.size() * 2);
    }
    if (n < 0) return path;  // gone meanwhile: the save writes the name itself
    to.resize(static_cast<size_t>(n));
    path = !to.empty() && to[0] == '/' ? to : Join(SplitFolder(path).first, to);
  }
  errno = ELOOP;
  return {};
}

// Makes the rename itself last: the folder's entries go to disk.
void SyncFolder(const std::string& target) {
  const std::string folder = SplitFolder(target).first;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    kqLog("files", "\"%s\" was written, but its folder cannot be synced: %s", target.c_str(), std::strerror(errno));
  }
  if (fd >= 0) ::close(fd);
}

}  // namespace

bool sysWriteFileAtomic(std::string_view path, const void* data, size_t size) {
  const std::string named = sysResolveWritePath(path);
  if (named.empty()) {
    kqLog("files", "cannot write \"%s\": its folder does not exist", std::string(path).c_str());
    return false;
  }
  const std::string target = LinkedFile(named);
  if (target.empty()) {
    kqLog("files", "cannot write \"%s\": %s; the previous file is kept", named.c_str(), std::strerror(errno));
    return false;
  }
  RemoveLeftovers(target);
  std::string temp = target + "." + std::string(kTempRandom, 'X') + std::string(kTempSuffix);
  const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
  if (fd < 0) {
    kqLog("files", "cannot write \"%s\": %s", target.c_str(), std::strerror(errno));
    return false;
  }
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  int error = 0;
  while (!error && done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n == 0 || errno != EINTR) {
      error = n == 0 ? EIO : errno;
    }
  }
  if (!error && (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), target.c_str()) == 0) {
    SyncFolder(target);
    return true;
  }
  if (!error) error = errno;
  kqLog("files", "cannot write \"%s\": %s; the previous file is kept", target.c_str(), std::strerror(error));
  ::unlink(temp.c_str());
  return false;
}
