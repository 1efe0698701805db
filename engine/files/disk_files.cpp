/*
 * Passes each call straight to the platform layer's function and returns its result as is, so code
 * that includes the header needs no platform header; path rules and failure handling are the
 * platform layer's own.
 */
#include "engine/files/disk_files.h"

#include "engine/platform/sys_files.h"

std::string fileNativePath(std::string_view path) { return sysNativePath(path); }

bool fileIsSafeDataName(std::string_view name) { return sysIsSafeDataName(name); }

bool fileOnDisk(std::string_view path) { return sysFileExists(path); }

bool fileIsRegularFile(std::string_view path) { return sysIsRegularFile(path); }

bool fileRename(std::string_view from, std::string_view to) { return sysRenameFile(from, to); }

bool fileReadWhole(std::string_view path, std::vector<uint8_t>& out) { return sysReadFile(path, out); }

bool fileWriteAtomic(std::string_view path, const void* data, size_t size) {
  return sysWriteFileAtomic(path, data, size);
}
