#pragma once
// Files and folders on disk, by UTF-8 path.
//
// The engine and its data name files with '\' and in any letter case ("Data\Settings\Levels\A.bin").
// Here, and only here, '\' becomes '/' at the system call. A path that does not exist as written is
// resolved ASCII-case-insensitively, folder by folder, from cached folder listings: an exact match
// is preferred; when several entries differ from the name only in letter case, the first in sorted
// order is taken and that is logged once. A listing is re-read when its folder changes.
//
// Names that come from data files go through sysIsSafeDataName / sysResolveDataName: an absolute
// name or one with a ".." component would leave the data folder and is refused with a log line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

struct SysFolderEntry {
  std::string name;
  bool folder = false;
};

// The path with every '\' turned into '/'.
std::string sysNativePath(std::string_view path);

// The path of an existing file or folder, letter case resolved; "" when there is none.
std::string sysResolvePath(std::string_view path);

// Like sysResolvePath, but the last component need not exist (the path a new file would get):
// its folders are resolved, and a file name that exists in another letter case is reused, so a
// write replaces that file instead of making a second one. "" when a folder is missing.
std::string sysResolveWritePath(std::string_view path);

// True for a relative name without ".." components (and without a drive letter or NUL byte).
// Logs the refusal otherwise.
bool sysIsSafeDataName(std::string_view name);

// root + '/' + name, resolved, for a name from a data file; "" when the name is refused or missing.
std::string sysResolveDataName(std::string_view root, std::string_view name);

// fopen with the C mode text ("rb", "wb", "r+b", "ab", ...). Reading and "r+" need the file to
// exist (in any letter case); writing resolves the folders. Only a regular file is opened: a FIFO,
// a device, a socket or a folder in its place is refused with a log line, and the open never waits
// for one. The stream is closed on exec. nullptr on failure.
FILE* sysOpenFile(std::string_view path, const char* mode);

bool sysFileExists(std::string_view path);  // a file or a folder
bool sysIsFolder(std::string_view path);
bool sysIsRegularFile(std::string_view path);  // links followed
bool sysDeleteFile(std::string_view path);  // true when a file was deleted
bool sysRenameFile(std::string_view from, std::string_view to);

// The entries of a folder (without "." and ".."), sorted by name; empty when it cannot be read.
std::vector<SysFolderEntry> sysListFolder(std::string_view path);

// Deletes the regular files directly inside the folder. Nothing is followed out of it: links in
// it and subfolders stay, and a folder that is itself a link is refused with a log line.
void sysDeleteFilesIn(std::string_view path);

// Creates the folder with all missing parents; true when it was created, false when it existed
// already or cannot be made.
bool sysMakeFolders(std::string_view path);

// Reads a whole file; false when it is missing, unreadable or larger than maxBytes.
bool sysReadFile(std::string_view path, std::vector<uint8_t>& out, size_t maxBytes = SIZE_MAX);

// Writes a file safely: into a temporary file in the same folder ("<file>.XXXXXX.tmp"), flushed to
// disk, then renamed over the old one, and the folder synced. On any failure the old file is left
// as it was, the failure is logged and false is returned. Temporary files that interrupted saves
// of the same file left behind are removed first. A file that is a symbolic link (a player's
// settings kept elsewhere) stays one: the file its links end in is the one written, beside itself.
// Only a regular file is replaced: when the name, or the end of its links, is a FIFO, a device, a
// socket or a folder, the save is refused with a log line and the links and what they end in stay
// as they were. The new file keeps the permissions of the one it replaces; a file written for the
// first time gets 0644 less the process's umask.
bool sysWriteFileAtomic(std::string_view path, const void* data, size_t size);
