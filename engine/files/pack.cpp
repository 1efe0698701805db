#include "engine/files/pack.h"

#include <sys/types.h>

#include <string>

#include "engine/app/ini_text.h"
#include "engine/files/zip_io.h"
#include "engine/platform/sys_files.h"
#include "runtime/log.h"

namespace {

constexpr uint64_t kMaxPackSize = 0xFFFFFFFFu;  // positions and sizes are 32-bit: no zip64
constexpr size_t kMaxNameBytes = 65535;

void Refuse(std::string_view pack, std::string_view name, const char* why) {
  kqLog("files", "pack \"%.*s\": entry \"%.*s\" refused: %s", static_cast<int>(pack.size()), pack.data(),
        static_cast<int>(name.size() < 512 ? name.size() : 512), name.data(), why);
}

// Indexes the entry that minizip stands on (opened by the caller). False when the walk must stop.
bool IndexCurrentEntry(unzFile archive, uint64_t windowSize, std::string_view shown, std::string& name,
                       PackIndex& index) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive, &info, name.data(), name.size(), nullptr, 0, nullptr, 0) != UNZ_OK) {
    kqLog("files", "pack \"%.*s\": an entry's header cannot be read; skipped", static_cast<int>(shown.size()),
          shown.data());
    return true;
  }
  const std::string_view entryName(name.data(), info.size_filename < name.size() ? info.size_filename : name.size());
  if (info.compression_method != 0) {
    kqLog("files", "Respack error: Respack %.*s must be an archive with NO COMPRESSION; its later entries are not read",
          static_cast<int>(shown.size()), shown.data());
    return false;
  }
  if (info.uncompressed_size == 0) return true;  // a folder or an empty file
  if (info.compressed_size != info.uncompressed_size) {
    Refuse(shown, entryName, "a stored entry whose two sizes differ");
    return true;
  }
  const uint64_t offset = unzGetCurrentFileZStreamPos64(archive);
  if (info.uncompressed_size > windowSize || offset > windowSize - info.uncompressed_size) {
    Refuse(shown, entryName, "its bytes lie past the end of the pack");
    return true;
  }
  if (entryName.empty()) {
    Refuse(shown, entryName, "it has no name");
    return true;
  }
  if (!sysIsSafeDataName(entryName)) return true;  // refused, with its own log line
  std::string key = packKey(entryName);
  if (index.count(key)) {
    Refuse(shown, entryName, "another entry has the same name in another letter case");
    return true;
  }
  index.emplace(std::move(key), PackEntry{static_cast<uint32_t>(offset), static_cast<uint32_t>(info.uncompressed_size)});
  return true;
}

}  // namespace

std::string packKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = c == '/' ? '\\' : strFoldAscii(c);
  return key;
}

bool packBuildIndex(FILE* stream, uint64_t start, uint64_t size, std::string_view shown, PackIndex& index) {
  if (!stream || fseeko(stream, 0, SEEK_END) != 0) return false;
  const off_t length = ftello(stream);
  if (length < 0 || start > static_cast<uint64_t>(length)) {
    kqLog("files", "pack \"%.*s\": its window starts past the end of the file", static_cast<int>(shown.size()),
          shown.data());
    return false;
  }
  const uint64_t available = static_cast<uint64_t>(length) - start;
  if (size == 0 || size > available) size = available;
  if (size > kMaxPackSize) {
    kqLog("files", "pack \"%.*s\" is larger than 4 GiB; such packs are not read", static_cast<int>(shown.size()),
          shown.data());
    return false;
  }
  ZipWindow window{stream, start, size};
  unzFile archive = zipOpenWindow(window);
  if (!archive) {
    kqLog("files", "pack \"%.*s\" is not a zip archive", static_cast<int>(shown.size()), shown.data());
    return false;
  }
  int step = unzGoToFirstFile(archive);
  if (step != UNZ_OK) {
    kqLog("files", "pack \"%.*s\" holds no readable entries", static_cast<int>(shown.size()), shown.data());
    unzClose(archive);
    return false;
  }
  std::string name(kMaxNameBytes + 1, '\0');
  for (; step == UNZ_OK; step = unzGoToNextFile(archive)) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
      kqLog("files", "pack \"%.*s\": an entry cannot be opened; skipped", static_cast<int>(shown.size()),
            shown.data());
      continue;
    }
    const bool goOn = IndexCurrentEntry(archive, size, shown, name, index);
    unzCloseCurrentFile(archive);
    if (!goOn) break;
  }
  if (step != UNZ_OK && step != UNZ_END_OF_LIST_OF_FILE) {
    kqLog("files", "pack \"%.*s\": its directory is damaged; the entries after the damage are not indexed",
          static_cast<int>(shown.size()), shown.data());
  }
  unzClose(archive);
  return true;
}

bool cZipReader::Open(std::string path, uint32_t windowStart, uint32_t windowSize, std::string_view shownName) {
  Clear();
  path_ = std::move(path);
  windowStart_ = windowStart;
  FILE* stream = sysOpenFile(path_, "rb");
  if (!stream) {
    kqLog("files", "pack \"%.*s\" cannot be opened", static_cast<int>(shownName.size()), shownName.data());
    return false;
  }
  const bool ok = packBuildIndex(stream, windowStart, windowSize, shownName, index_);
  if (fseeko(stream, 0, SEEK_END) == 0) {
    const off_t length = ftello(stream);
    const uint64_t available = length > windowStart ? static_cast<uint64_t>(length) - windowStart : 0;
    windowSize_ = static_cast<uint32_t>(windowSize == 0 || windowSize > available ? available : windowSize);
  }
  std::fclose(stream);
  return ok;
}

void cZipReader::Clear() {
  index_.clear();
  path_.clear();
  windowStart_ = 0;
  windowSize_ = 0;
}

const PackEntry* cZipReader::Find(std::string_view relativeName) const {
  auto it = index_.find(packKey(relativeName));
  return it == index_.end() ? nullptr : &it->second;
}

FileHandle cZipReader::OpenEntry(const PackEntry& entry) const {
  FILE* stream = path_.empty() ? nullptr : sysOpenFile(path_, "rb");
  if (!stream) return nullptr;
  return FileHandle(new cFileArchive(stream, uint64_t{windowStart_} + entry.offset, entry.size));
}
