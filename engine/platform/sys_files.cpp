#include "engine/platform/sys_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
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

// What a file that is not a regular one is, for the line that refuses it.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "a special file";
}

void LogNotOpened(const std::string& path, mode_t mode) {
  kqLog("files", "\"%s\" is %s, not a regular file: it is not opened", path.c_str(), KindOf(mode));
}

// The open(2) flags of a C mode text ("rb", "wb", "r+b", "ab", ...); -1 for one fopen refuses.
int OpenFlags(const char* mode) {
  const bool both = std::strchr(mode, '+') != nullptr;
  int flags = 0;
  switch (mode[0]) {
    case 'r': flags = both ? O_RDWR : O_RDONLY; break;
    case 'w': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags = (both ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return -1;
  }
  if (std::strchr(mode, 'x')) flags |= O_EXCL;
  return flags;
}

// Opens a regular file, and only one: a FIFO, a device, a socket or a folder in its place (or at
// the end of its links) is refused with a log line, and is not even opened when it is there
// before the open. The open itself never waits (a FIFO put in place meanwhile would hold it
// forever, deaf to a termination request), and what was opened is looked at again; once it is
// known to be a regular file, its descriptor blocks again. -1 when refused or on failure.
int OpenRegular(const std::string& path, int flags) {
  struct stat st{};
  if (Stat(path, st) && !S_ISREG(st.st_mode)) {
    LogNotOpened(path, st.st_mode);
    return -1;
  }
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    if (statted) LogNotOpened(path, st.st_mode);
    ::close(fd);
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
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
  const int flags = OpenFlags(mode);
  if (flags < 0) return nullptr;
  const bool mustExist = mode[0] == 'r';
  const std::string resolved = mustExist ? sysResolvePath(path) : sysResolveWritePath(path);
  if (resolved.empty()) return nullptr;
  const int fd = OpenRegular(resolved, flags);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

bool sysIsRegularFile(std::string_view path) {
  const std::string resolved = sysResolvePath(path);
  struct stat st{};
  return !resolved.empty() && Stat(resolved, st) && S_ISREG(st.st_mode);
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
  bool ok = ::fstat(::fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) <= maxBytes;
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

// What a save of a name replaces: the name itself, or, when it is a symbolic link, the file its
// chain of links ends in (a relative link read from its own folder), so that the save goes beside
// that file and the links stay links.
struct SaveTarget {
  std::string path;       // empty when the save is refused
  bool exists = false;    // a regular file is there, of `mode`
  mode_t mode = 0;
  std::string refusal;    // why not, for the log line
};

SaveTarget FindSaveTarget(const std::string& named) {
  constexpr int kMaxLinks = 40;
  SaveTarget out;
  std::string path = named;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) {  // a file not written yet
        out.path = std::move(path);
      } else {
        out.refusal = std::strerror(errno);
      }
      return out;
    }
    if (S_ISREG(st.st_mode)) {
      out.path = std::move(path);
      out.exists = true;
      out.mode = st.st_mode & 07777;
      return out;
    }
    if (!S_ISLNK(st.st_mode)) {
      const std::string kind = KindOf(st.st_mode);
      out.refusal = links == 0 ? "it is " + kind + ", not a regular file, and stays as it is"
                               : "its link leads to \"" + path + "\", " + kind +
                                     ", not a regular file; both stay as they are";
      return out;
    }
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = 0;
    while ((n = ::readlink(path.c_str(), to.data(), to.size())) >= static_cast<ssize_t>(to.size())) {
      to.resize(to.size() * 2);
    }
    if (n < 0) continue;  // changed meanwhile: looked at again
    to.resize(static_cast<size_t>(n));
    path = !to.empty() && to[0] == '/' ? to : Join(SplitFolder(path).first, to);
  }
  out.refusal = std::strerror(ELOOP);
  return out;
}

// Makes "<target>.XXXXXX.tmp" for writing, open on exec no more, with the permissions the saved
// file will have: the replaced file's, or for a new file 0644 less the umask (as the system's open
// takes it away). A file replaced is created private and given its mode before anything is written
// to it, so that the data is never readable by more than the old file allowed.
int CreateTemp(const SaveTarget& target, std::string& temp) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kTempRandom];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
    temp = target.path + ".";
    for (const unsigned char r : random) temp.push_back(kLetters[r % (sizeof kLetters - 1)]);
    temp.append(kTempSuffix);
    const mode_t created = target.exists ? 0600 : 0644;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    if (target.exists && ::fchmod(fd, target.mode) != 0) {
      const int error = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      errno = error;
      return -1;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// A save refused for what is at its name is refused again at each later save of it (the settings
// save key by key): its line is logged the first time only.
void LogRefusalOnce(const std::string& line) {
  static std::mutex mutex;
  static std::set<std::string>* logged = new std::set<std::string>;  // lives to the very end of the process
  std::lock_guard<std::mutex> lock(mutex);
  if (logged->insert(line).second) kqLog("files", "%s", line.c_str());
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
  const SaveTarget found = FindSaveTarget(named);
  if (found.path.empty()) {
    LogRefusalOnce("cannot save \"" + named + "\": " + found.refusal);
    return false;
  }
  const std::string& target = found.path;
  RemoveLeftovers(target);
  std::string temp;
  const int fd = CreateTemp(found, temp);
  if (fd < 0) {
    kqLog("files", "cannot write \"%s\": %s; the previous file is kept", target.c_str(), std::strerror(errno));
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
  if (!error && ::fsync(fd) != 0) error = errno;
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
