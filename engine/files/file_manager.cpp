#include "engine/files/file_manager.h"

#include "engine/app/ini.h"
#include "engine/app/ini_text.h"
#include "engine/app/log.h"
#include "engine/app/settings.h"
#include "engine/files/localisation.h"
#include "engine/files/pack.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"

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

// F/data/_localization/<language>/, or F/data/ without a language.
std::string ExpandForLanguage(const std::string& folder, const std::string& language) {
  std::string out = folder + "data/";
  if (!language.empty()) out += "_localization/" + language + "/";
  return out;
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

// The folders a data name is sought in, for one language.
struct cSearchPaths {
  bool built = false;
  std::string language;
  std::vector<std::string> added;     // in order, each with a trailing '/'
  std::vector<std::string> expanded;  // the added folders expanded for the language
  std::string localisedData;          // the program folder expanded for the language
  std::string program;

  void Rebuild(const std::string& programFolder, const std::string& lang) {
    language = lang;
    program = programFolder;
    expanded.clear();
    for (const std::string& folder : added) expanded.push_back(ExpandForLanguage(folder, language));
    localisedData = ExpandForLanguage(program, language);
    built = true;
  }

  // Calls `found` with each folder in search order until it returns true.
  template <class Fn>
  bool Search(Fn found) const {
    for (const std::string& folder : expanded) {
      if (found(folder)) return true;
    }
    for (const std::string& folder : added) {
      if (found(folder)) return true;
    }
    return found(localisedData) || found(program);
  }
};

class cFileManagerImpl final : public cFileManager {
 public:
  cFileManagerImpl() : dataRoot_(appGetProgramFolder()), packPath_(dataRoot_ + "data.zip") {}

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
    if (name.empty()) return {};
    if (fileIsAbsolutePath(name)) return std::string(name);
    const std::string relative = DataName(name);
    if (relative.empty()) return {};
    std::string path;
    SearchPaths().Search([&](const std::string& folder) {
      std::string candidate = folder + relative;
      if (!ExistsRaw(candidate)) return false;
      path = std::move(candidate);
      return true;
    });
    return path;
  }

  FontPath FindFont(std::string_view name) override {
    if (name.empty()) return {};
    if (fileIsAbsolutePath(name)) {
      std::string fxml = WithExtension(name, "fxml");
      if (ExistsRaw(fxml)) return {std::move(fxml), 1};
      return {WithExtension(name, "fh"), 0};
    }
    const std::string relative = DataName(name);
    if (relative.empty()) return {};
    FontPath result;
    SearchPaths().Search([&](const std::string& folder) {
      for (int form : {1, 0}) {
        std::string candidate = folder + WithExtension(relative, form == 1 ? "fxml" : "fh");
        if (ExistsRaw(candidate)) {
          result = {std::move(candidate), form};
          return true;
        }
      }
      return false;
    });
    return result;
  }

  bool Exists(std::string_view name) override {
    return fileIsAbsolutePath(name) ? ExistsRaw(name) : ExistsRaw(FindFile(name));
  }

  bool ExistsRaw(std::string_view path) override {
    if (path.empty()) return false;
    if (PackEntryOf(path)) return true;
    return sysFileExists(path);
  }

  bool RemoveFile(std::string_view path) override {
    if (packsOn_ && InsideDataRoot(path)) return true;  // the packed data are not ours to delete
    return !sysDeleteFile(path);
  }

  FileHandle Open(std::string_view name, int mode) override {
    const std::string path = mode == kFileRead ? FindFile(name) : std::string(name);
    if (path.empty()) return nullptr;
    if (const PackEntry* entry = PackEntryOf(path)) return pack_.OpenEntry(*entry);
    FILE* stream = sysOpenFile(path, ModeText(mode));
    return stream ? FileHandle(new cFileUsual(stream)) : nullptr;
  }

  void Close(FileHandle file) override { file.reset(); }

  uint64_t GetFileSize(std::string_view name) override {
    const std::string path = fileIsAbsolutePath(name) ? std::string(name) : FindFile(name);
    if (path.empty()) return 0;
    if (const PackEntry* entry = PackEntryOf(path)) return entry->size;
    FileHandle file = Open(path, kFileRead);
    return file ? file->GetSize() : 0;
  }

  size_t LoadFile(std::string_view name, std::vector<uint8_t>& out) override {
    out.clear();
    FileHandle file = Open(name, kFileRead);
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
      dbgPrint(1, "resource pack %s: %zu entries", packPath_.c_str(), pack_.EntryCount());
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
  // The relative name for a search: leading '\' dropped (such names were always relative),
  // refused when it would leave the data folder, ASCII-lower-cased, '/'-separated.
  static std::string DataName(std::string_view name) {
    while (!name.empty() && name.front() == '\\') name.remove_prefix(1);
    if (name.empty() || !sysIsSafeDataName(name)) return {};
    return Slashed(strLowerAscii(name));
  }

  bool InsideDataRoot(std::string_view path) const {
    return Slashed(path).compare(0, dataRoot_.size(), dataRoot_) == 0;
  }

  // The pack entry of a path inside the program folder; nullptr without packs or entry.
  const PackEntry* PackEntryOf(std::string_view path) {
    if (!packsOn_ || pack_.EntryCount() == 0 || !InsideDataRoot(path)) return nullptr;
    return pack_.Find(MakeRelativePath(path));
  }

  const cSearchPaths& SearchPaths() {
    const std::string language = locGetCurrentLanguage();
    if (!paths_.built || !strEqualNoCaseAscii(language, paths_.language)) paths_.Rebuild(dataRoot_, language);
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

uint64_t fileGetSize(cFileBase* file) { return file ? file->GetSize() : 0; }

size_t fileRead(cFileBase* file, void* buffer, size_t bytes) { return file ? file->Read(buffer, bytes) : 0; }

size_t fileWrite(cFileBase* file, const void* buffer, size_t bytes) {
  return file ? file->Write(buffer, bytes) : 0;
}

bool fileSeek(cFileBase* file, uint64_t position) { return file && file->Seek(position); }

std::string fileFindPath(std::string_view name) { return cFileManager::Instance()->FindFile(name); }

void fileSetupResourcePack() {
  if (!cfgGetBool("resource_pack", "use", false)) return;
  const std::string file = iniGetString("game.ini", "resource_pack", "file", "");
  cFileManager::Instance()->OpenPack(file.empty() ? "data.zip" : file, 0, 0);
}
