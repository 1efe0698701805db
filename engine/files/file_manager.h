#pragma once
// The file manager: every file the engine or the game reads goes through it.
//
// Data names. A data name ("data\images\logo.png", any letter case, '\' or '/') is found by
// searching, in this order: each added search folder expanded for the language
// (F/data/_localization/<language>/), each added folder, the program folder's language folder
// (data/_localization/<language>/), and the program folder; in each folder the resource pack is
// tried before the disk. The language is the localisation's current language, or the system
// language while none is set; the folders follow it when it changes. A language folder that does
// not exist on disk is not probed on disk (what exists is looked at again when the language
// changes); a language code other than 1 to 63 letters, '_' and '-' gets no language folders (logged
// once). A relative name is lower-cased before the search (the disk side resolves letter case
// itself); a leading '\' is dropped. A data name may not leave the data folders: an absolute name
// (below) or one with a ".." component is refused with a log line and finds nothing, so a name read
// from a data file can be handed to any data-name call as it is.
//
// Paths. A path is absolute when it begins with '/', has ':' and '/' or '\' as its second and third
// characters, or begins with "./" or ".\". The engine's own paths (the user folder, the program
// folder, a path that FindFile gave) go through the calls that name a path: ExistsRaw, OpenPath,
// LoadPath, RemoveFile and SaveFile. A path inside the program folder (byte for byte, letter case
// included) is looked up in the pack by its relative name.
//
// Everything but the reads of an open file runs on the main thread; an open pack entry reads its
// bytes at its own positions of the pack's one descriptor, and a disk file has its own stream, so
// another thread (the sound thread) may read its own files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/file_base.h"
#include "runtime/singleton.h"

// The modes of cFileManager::Open: 1 reads ("rb"), 2 writes ("wb"), any other updates ("r+b").
inline constexpr int kFileRead = 1;
inline constexpr int kFileWrite = 2;
inline constexpr int kFileUpdate = 3;

struct FontPath {
  std::string path;  // "" when not found
  int form = 0;      // 1: the "fxml" form, 0: the "fh" form
};

// True for the absolute forms above.
bool fileIsAbsolutePath(std::string_view path);

class cFileManager : public cSingleton<cFileManager> {
 public:
  // The path without the program folder at its front and the separators after it, '/' as '\'.
  virtual std::string MakeRelativePath(std::string_view path) = 0;

  // ---- data names (refused when absolute or leaving the data folders)
  // The path of a data name; "" when not found or refused.
  virtual std::string FindFile(std::string_view name) = 0;
  // The font file of a data name: its "fxml" form before its "fh" form, folder by folder.
  virtual FontPath FindFont(std::string_view name) = 0;
  virtual bool Exists(std::string_view name) = 0;
  // Reading (mode 1) searches the data name; the other modes open the path as given (OpenPath).
  // A pack entry opens read-only whatever the mode. nullptr when nothing opens.
  virtual FileHandle Open(std::string_view name, int mode) = 0;
  virtual uint64_t GetFileSize(std::string_view name) = 0;
  // The whole file; its size (0 for a missing or empty file, then `out` is empty). A short read
  // ends the loading with what was read.
  virtual size_t LoadFile(std::string_view name, std::vector<uint8_t>& out) = 0;

  // ---- the engine's own paths
  // In the pack when inside the program folder, else on disk.
  virtual bool ExistsRaw(std::string_view path) = 0;
  // Opens a path with a mode of Open: in the pack when inside the program folder (read-only), else
  // on disk. nullptr when nothing opens.
  virtual FileHandle OpenPath(std::string_view path, int mode) = 0;
  // The whole file of a path, as LoadFile.
  virtual size_t LoadPath(std::string_view path, std::vector<uint8_t>& out) = 0;
  // Deletes a disk file; returns true on FAILURE (as the engine always did). Pack entries are
  // never removed.
  virtual bool RemoveFile(std::string_view path) = 0;
  virtual void Close(FileHandle file) = 0;
  // Writes the whole file atomically (temporary file, flush, rename); the bytes written, 0 when it
  // cannot be written (a pack entry cannot).
  virtual size_t SaveFile(std::string_view name, const void* data, size_t size) = 0;

  // Turns packs on and indexes the pack (an empty path keeps the current one, a relative path is
  // taken against the program folder; a zero start or size keeps the current value), then reloads
  // the localisation; returns the reload's result. A new pack replaces the index of the last one.
  virtual bool OpenPack(std::string_view path, uint32_t windowStart, uint32_t windowSize) = 0;
  virtual void AddSearchFolder(std::string_view folder) = 0;
  virtual void ClearSearchFolders() = 0;

  // For tests and diagnostics: whether packs are on, and how many entries the pack index holds.
  virtual bool PacksOn() = 0;
  virtual size_t PackEntryCount() = 0;
};

// Flat functions of the file manager.
FileHandle fileOpen(std::string_view name, int mode);
void fileClose(FileHandle file);
bool fileExists(std::string_view name);
// The whole file into `out`; its size (0 when missing or empty).
size_t fileLoad(std::string_view name, std::vector<uint8_t>& out);
// The same two for the engine's own paths (cFileManager::OpenPath, LoadPath).
FileHandle fileOpenPath(std::string_view path, int mode);
size_t fileLoadPath(std::string_view path, std::vector<uint8_t>& out);
uint64_t fileGetSize(cFileBase* file);
size_t fileRead(cFileBase* file, void* buffer, size_t bytes);
size_t fileWrite(cFileBase* file, const void* buffer, size_t bytes);
bool fileSeek(cFileBase* file, uint64_t position);
std::string fileFindPath(std::string_view name);

// Makes the one cFileManagerImpl (defined with it).
template <>
cFileManager* cSingleton<cFileManager>::Create();
