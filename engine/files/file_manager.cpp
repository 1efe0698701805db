#include "engine/files/file_manager.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/files/file_settings.h"
#include "engine/files/localisation.h"
#include "engine/files/pack.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

const char* ModeText(int mode) {
  switch (mode) {
    case kFileRead: return "rb";
    case kFileWrite: return "wb";
    default: return "r+b";
  }
}

std::string Slashed(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// A language code that may be joined into a folder name: 1 to 63 letters, '_' and '-'.
bool IsLanguageCode(std::string_view code) {
  if (code.empty() || code.size() > 63) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
  });
}

// The name with the extension of its file part replaced (or added).
std::string WithExtension(std::string_view name, std::string_view extension) {
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.rfind('.');
  std::string out(name.substr(0, dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                                      ? dot
                                      : name.size()));
  out.push_back('.');
  out.append(extension);
  return out;
}

// One folder a data name is sought in.
struct SearchFolder {
  std::string disk;        // with a trailing '/'
  bool inPack = false;     // inside the program folder: its names may be pack entries
  std::string packPrefix;  // then its pack name ('\'-separated, with a trailing '\' unless empty)
  bool onDisk = true;      // false for a language folder that does not exist on disk
};

// The folders a data name is sought in, for one language, in search order: each added folder
// expanded for the language, each added folder, the program folder's language folder, the
// program folder.
struct cSearchPaths {
  bool built = false;
  std::string language;
  std::vector<std::string> added;  // in order, each with a trailing '/'
  std::vector<SearchFolder> folders;
};

class cFileManagerImpl final : public cFileManager {
 public:
  cFileManagerImpl() : dataRoot_(fileSettings().programFolder()), packPath_(dataRoot_ + "data.zip") {}

  std::string MakeRelativePath(std::string_view path) override {
    std::string rel = Slashed(path);
    if (rel.compare(0, dataRoot_.size(), dataRoot_) == 0) rel.erase(0, dataRoot_.size());
    size_t skip = 0;
    while (skip < rel.size() && rel[skip] == '/') ++skip;
    rel.erase(0, skip);
    for (char& c : rel) {
      if (c == '/') c = '\\';
    }
    return rel;
  }

  std::string FindFile(std::string_view name) override {
    const std::string_view names[] = {DataName(name)};
    const Found found = Search(names);
    return found.folder ? found.folder->disk + DiskName(names[0]) : std::string();
  }

  FontPath FindFont(std::string_view name) override {
    const std::string_view relative = DataName(name);
    if (relative.empty()) return {};
    const std::string fxml = WithExtension(relative, "fxml");
    const std::string fh = WithExtension(relative, "fh");
    const std::string_view names[] = {fxml, fh};
    const Found found = Search(names);
    if (!found.folder) return {};
    return {found.folder->disk + DiskName(names[found.name]), found.name == 0 ? 1 : 0};
  }

  bool Exists(std::string_view name) override {
    const std::string_view names[] = {DataName(name)};
    return Search(names).folder != nullptr;
  }

  FileHandle Open(std::string_view name, int mode) override {
    if (mode != kFileRead) return OpenPath(name, mode);
    const std::string_view names[] = {DataName(name)};
    const Found found = Search(names);
    if (!found.folder) return nullptr;
    if (found.entry) return pack_.OpenEntry(*found.entry);
    return OpenDisk(found.folder->disk + DiskName(names[0]), mode);
  }

  uint64_t GetFileSize(std::string_view name) override {
    const std::string_view names[] = {DataName(name)};
    const Found found = Search(names);
    if (found.entry) return found.entry->size;
    FileHandle file = found.folder ? OpenDisk(found.folder->disk + DiskName(names[0]), kFileRead) : nullptr;
    return file ? file->GetSize() : 0;
  }

  size_t LoadFile(std::string_view name, std::vector<uint8_t>& out) override {
    return LoadWhole(Open(name, kFileRead), out);
  }

  bool ExistsRaw(std::string_view path) override {
    if (path.empty()) return false;
    if (PackEntryOf(path)) return true;
    return sysFileExists(path);
  }

  FileHandle OpenPath(std::string_view path, int mode) override {
    if (path.empty()) return nullptr;
    if (const PackEntry* entry = PackEntryOf(path)) return pack_.OpenEntry(*entry);
    return OpenDisk(path, mode);
  }

  size_t LoadPath(std::string_view path, std::vector<uint8_t>& out) override {
    return LoadWhole(OpenPath(path, kFileRead), out);
  }

  bool RemoveFile(std::string_view path) override {
    if (packsOn_ && InsideDataRoot(path)) return true;  // the packed data are not ours to delete
    return !sysDeleteFile(path);
  }

  void Close(FileHandle file) override { file.reset(); }

  size_t SaveFile(std::string_view name, const void* data, size_t size) override {
    if (PackEntryOf(name)) return 0;  // a pack entry cannot be written
    return sysWriteFileAtomic(name, data, size) ? size : 0;
  }

  bool OpenPack(std::string_view path, uint32_t windowStart, uint32_t windowSize) override {
    packsOn_ = true;
    if (!path.empty()) {
      packShown_ = std::string(path);
      packPath_ = fileIsAbsolutePath(path) ? std::string(path) : dataRoot_ + std::string(path);
    }
    if (windowStart) windowStart_ = windowStart;
    if (windowSize) windowSize_ = windowSize;
    if (pack_.Open(packPath_, windowStart_, windowSize_, packShown_.empty() ? packPath_ : packShown_)) {
      fileSettings().debugPrint(1, "resource pack %s: %zu entries", packPath_.c_str(), pack_.EntryCount());
    }
    return cLocalisation::Instance()->Reload();
  }

  void AddSearchFolder(std::string_view folder) override {
    std::string f = Slashed(folder);
    if (!fileIsAbsolutePath(f)) f = dataRoot_ + f;
    paths_.added.push_back(pathAddTrailingSlash(f));
    paths_.built = false;
  }

  void ClearSearchFolders() override {
    paths_.added.clear();
    paths_.built = false;
  }

  bool PacksOn() override { return packsOn_; }
  size_t PackEntryCount() override { return pack_.EntryCount(); }

 private:
  // Where a search found a name: the folder (nullptr: nowhere), the pack entry (nullptr: on
  // disk) and which of the names sought.
  struct Found {
    const SearchFolder* folder = nullptr;
    const PackEntry* entry = nullptr;
    size_t name = 0;
  };

  // The data name as the search takes it: a leading '\' dropped (such names were always
  // relative); "" when it is empty or refused (absolute, or leaving the data folder: logged).
  static std::string_view DataName(std::string_view name) {
    if (fileIsAbsolutePath(name)) {
      kqLog("files", "refused data name \"%.*s\": absolute names are not data names",
            static_cast<int>(std::min<size_t>(name.size(), 512)), name.data());
      return {};
    }
    while (!name.empty() && name.front() == '\\') name.remove_prefix(1);
    return !name.empty() && sysIsSafeDataName(name) ? name : std::string_view();
  }

  // The name as the disk side is asked for it: ASCII lower case, '/'-separated.
  static std::string DiskName(std::string_view name) { return Slashed(strLowerAscii(name)); }

  static FileHandle OpenDisk(std::string_view path, int mode) {
    FILE* stream = sysOpenFile(path, ModeText(mode));
    return stream ? FileHandle(new cFileUsual(stream)) : nullptr;
  }

  static size_t LoadWhole(FileHandle file, std::vector<uint8_t>& out) {
    out.clear();
    if (!file) return 0;
    const uint64_t size = file->GetSize();
    if (size == 0 || size > SIZE_MAX / 2) return 0;
    out.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < out.size()) {
      const size_t n = file->Read(out.data() + done, out.size() - done);
      if (n == 0) break;
      done += n;
    }
    out.resize(done);
    return done;
  }

  // Seeks the names (in their order) in each folder in search order; the first folder that holds
  // one of them ends the search. Nothing is found for an empty name (a refused one).
  template <size_t N>
  Found Search(const std::string_view (&names)[N]) {
    for (const std::string_view name : names) {
      if (name.empty()) return {};
    }
    const bool packs = packsOn_ && pack_.EntryCount() > 0;
    std::string disk;  // a name's disk form, made on the first disk probe
    for (const SearchFolder& folder : SearchPaths().folders) {
      for (size_t i = 0; i < N; ++i) {
        if (packs && folder.inPack) {
          if (const PackEntry* entry = FindInPack(folder.packPrefix, names[i])) return {&folder, entry, i};
        }
        if (!folder.onDisk) continue;
        disk = folder.disk;
        disk += DiskName(names[i]);
        if (sysFileExists(disk)) return {&folder, nullptr, i};
      }
    }
    return {};
  }

  // The pack entry of prefix + name, put together on the stack.
  const PackEntry* FindInPack(std::string_view prefix, std::string_view name) const {
    char buffer[512];
    if (prefix.size() + name.size() > sizeof buffer) return pack_.Find(std::string(prefix) + std::string(name));
    std::memcpy(buffer, prefix.data(), prefix.size());
    std::memcpy(buffer + prefix.size(), name.data(), name.size());
    return pack_.Find(std::string_view(buffer, prefix.size() + name.size()));
  }

  bool InsideDataRoot(std::string_view path) const {
    return Slashed(path).compare(0, dataRoot_.size(), dataRoot_) == 0;
  }

  // The pack entry of a path inside the program folder; nullptr without packs or entry.
  const PackEntry* PackEntryOf(std::string_view path) {
    if (!packsOn_ || pack_.EntryCount() == 0 || !InsideDataRoot(path)) return nullptr;
    return pack_.Find(MakeRelativePath(path));
  }

  SearchFolder Folder(std::string disk, bool languageFolder) {
    SearchFolder folder;
    folder.inPack = InsideDataRoot(disk);
    if (folder.inPack) folder.packPrefix = MakeRelativePath(disk);
    folder.onDisk = !languageFolder || sysIsFolder(disk);
    folder.disk = std::move(disk);
    return folder;
  }

  // The search folders, rebuilt for a new language (looking again at which language folders
  // exist) and after the added folders changed.
  const cSearchPaths& SearchPaths() {
    const std::string language = locGetCurrentLanguage();
    if (paths_.built && strEqualNoCaseAscii(language, paths_.language)) return paths_;
    paths_.language = language;
    paths_.built = true;
    paths_.folders.clear();
    // F/data/_localization/<language>/, or F/data/ without a language; none for a code that
    // cannot be a folder name.
    const bool usable = language.empty() || IsLanguageCode(language);
    if (!usable && refusedLanguages_.insert(language).second) {
      kqLog("files", "language \"%.*s\" is not a language code; no language folders are searched",
            static_cast<int>(std::min<size_t>(language.size(), 128)), language.data());
    }
    const auto expand = [&](const std::string& folder) {
      return folder + "data/" + (language.empty() ? std::string() : "_localization/" + language + "/");
    };
    if (usable) {
      for (const std::string& folder : paths_.added) paths_.folders.push_back(Folder(expand(folder), true));
    }
    for (const std::string& folder : paths_.added) paths_.folders.push_back(Folder(folder, false));
    if (usable) paths_.folders.push_back(Folder(expand(dataRoot_), true));
    paths_.folders.push_back(Folder(dataRoot_, false));
    return paths_;
  }

  const std::string dataRoot_;  // the program folder, with its trailing '/'
  std::string packPath_;
  std::string packShown_;
  uint32_t windowStart_ = 0;
  uint32_t windowSize_ = 0;
  bool packsOn_ = false;
  cZipReader pack_;
  cSearchPaths paths_;
  std::set<std::string> refusedLanguages_;
};

}  // namespace

template <>
cFileManager* cSingleton<cFileManager>::Create() {
  return new cFileManagerImpl;
}

bool fileIsAbsolutePath(std::string_view path) {
  if (path.empty()) return false;
  if (path[0] == '/') return true;
  if (path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\')) return true;
  return path.size() >= 2 && path[0] == '.' && (path[1] == '/' || path[1] == '\\');
}

FileHandle fileOpen(std::string_view name, int mode) { return cFileManager::Instance()->Open(name, mode); }

void fileClose(FileHandle file) { cFileManager::Instance()->Close(std::move(file)); }

bool fileExists(std::string_view name) { return cFileManager::Instance()->Exists(name); }

size_t fileLoad(std::string_view name, std::vector<uint8_t>& out) {
  return cFileManager::Instance()->LoadFile(name, out);
}

FileHandle fileOpenPath(std::string_view path, int mode) { return cFileManager::Instance()->OpenPath(path, mode); }

size_t fileLoadPath(std::string_view path, std::vector<uint8_t>& out) {
  return cFileManager::Instance()->LoadPath(path, out);
}

uint64_t fileGetSize(cFileBase* file) { return file ? file->GetSize() : 0; }

size_t fileRead(cFileBase* file, void* buffer, size_t bytes) { return file ? file->Read(buffer, bytes) : 0; }

size_t fileWrite(cFileBase* file, const void* buffer, size_t bytes) {
  return file ? file->Write(buffer, bytes) : 0;
}

bool fileSeek(cFileBase* file, uint64_t position) { return file && file->Seek(position); }

std::string fileFindPath(std::string_view name) { return cFileManager::Instance()->FindFile(name); }
