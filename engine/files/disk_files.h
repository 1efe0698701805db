#pragma once
// Files on disk by UTF-8 path, for what the game keeps of its own beside the data (the players
// file in the user's folder), and the check that a name read from a data file stays inside the
// data folder. Paths are written with '\' or '/' and resolved in letter case as the engine's other
// files are (engine/platform/sys_files.h says how).
//
//   std::vector<uint8_t> bytes;
//   if (!fileReadWhole(path, bytes) && fileOnDisk(path)) ...  // there, but unreadable
//
// Any thread; two writers of one path are the caller's affair.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The path as the system spells it ('\' turned into '/').
std::string fileNativePath(std::string_view path);
// False, with a log line, for a name that would leave the data folder (absolute, or with a "..").
bool fileIsSafeDataName(std::string_view name);

// Whether a file or a folder is there.
bool fileOnDisk(std::string_view path);
bool fileIsRegularFile(std::string_view path);  // links followed
bool fileRename(std::string_view from, std::string_view to);
// The whole file into `out`; false when it cannot be read.
bool fileReadWhole(std::string_view path, std::vector<uint8_t>& out);
// Writes through a temporary file renamed over the path, so that a reader never sees half a file.
bool fileWriteAtomic(std::string_view path, const void* data, size_t size);
