/*
 * Works out the program's folders and reads its layered settings from files in them. The folder
 * getters share one State() record: a field is filled on first request and then returned as kept.
 * The temporary folder builds on the local one, and the user and local folders on the name part
 * from game.ini. A setting is looked up from the weakest layer to the strongest, with the result
 * of one layer passed as the default of the next. appEnterDataFolder has to run before the name
 * part is first asked for, because game.ini is read there by its relative name and the answer is
 * kept.
 */
#include "engine/app/settings.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/app/ini.h"
#include "engine/app/log.h"
#include "engine/app/settings_testing.h"
#include "engine/files/file_manager.h"
#include "engine/files/localisation_testing.h"
#include "engine/platform/sys_files.h"
#include "engine/platform/sys_folders.h"
#include "runtime/log.h"
#include "runtime/singleton.h"

namespace {

// Computed on first use and kept for the run (start-up computes them on the main thread before
// any other thread runs).
struct Folders {
  std::optional<std::string> program;
  std::optional<std::string> namePart;
  std::optional<std::string> user;
  std::optional<std::string> local;
  std::optional<std::string> temp;
  std::vector<std::string> dataFoldersLookedAt;  // by appEnterDataFolder, in its order
};

Folders& State() {
  static Folders folders;
  return folders;
}

// "main" becomes "main_" followed by kPlatformSuffix; a key in that section overrides the same key
// in the plain one.
std::string PlatformSection(std::string_view section) {
  std::string s(section);
  s.push_back('_');
  s.append(kPlatformSuffix);
  return s;
}

// Every UTF-16 unit that is not an ASCII letter or digit becomes '_'.
std::string FolderNameFromGameName(std::string_view name) {
  std::string out;
  // Going through UTF-16 makes an accented letter one underscore instead of one per UTF-8 byte:
  // "Café 2" becomes "Caf__2". A character that needs a surrogate pair gives two.
  for (char16_t c : wideFromUtf8(name)) {
    const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    out.push_back(alnum ? static_cast<char>(c) : '_');
  }
  return out;
}

// special + name part, created; the special folder alone when there is no name part, the name
// part alone (relative to the current folder) when the special folder cannot be obtained.
std::string MakeGameFolder(const std::string& special) {
  const std::string part = appGetFolderNamePart();
  const std::string folder = part.empty() ? special : pathJoin(special, part);
  // With neither a special folder nor a name part there is nothing to create, and the empty string
  // is returned.
  if (!folder.empty()) dirCreate(folder);
  return folder;
}

}  // namespace

// The returned paths are dropped; the calls matter because they fill the kept user and program
// folders and create the user folder on disk.
void appSetupUserFolder() {
  appGetUserFolder();
  cfgGameIniPath();
  cfgProfileIniPath();
}

// Tries the folder given relative to the executable, then the current folder, and stays in the
// first that holds the marker as a file.
bool appEnterDataFolder(std::string_view marker, std::string_view fromExecutable) {
  std::vector<std::string> folders;
  const std::string executable = fromExecutable.empty() ? std::string() : sysGetExecutableFolder();
  if (!executable.empty()) {
    // The ".." steps are resolved on the text alone: "/opt/app/bin" with "../share/game" gives
    // "/opt/app/share/game", whether or not it exists.
    folders.push_back(std::filesystem::path(pathJoin(executable, fromExecutable)).lexically_normal().string());
  }
  folders.push_back(sysGetCurrentFolder());
  std::vector<std::string>& lookedAt = State().dataFoldersLookedAt;
  lookedAt.clear();
  for (size_t i = 0; i < folders.size(); ++i) {
    // Recorded before the marker test, so that after a failed search the list still names the
    // folders that were tried.
    lookedAt.push_back(pathAddTrailingSlash(folders[i]));
    const std::string file = pathJoin(folders[i], marker);
    if (!sysFileExists(file) || sysIsFolder(file)) continue;
    // The current folder is always the last entry; finding the marker there needs no change of
    // folder, and the kept program folder stays valid.
    const bool current = i + 1 == folders.size();
    if (!current) {
      if (!sysSetCurrentFolder(folders[i])) continue;
      State().program.reset();  // the program folder is the current one: it has moved
    }
    return true;
  }
  return false;
}

// Before the first search the list is empty, and the program folder stands in for it.
std::vector<std::string> appDataFoldersLookedAt() {
  const std::vector<std::string>& lookedAt = State().dataFoldersLookedAt;
  return lookedAt.empty() ? std::vector<std::string>{appGetProgramFolder()} : lookedAt;
}

std::string appGetProgramFolder() {
  Folders& s = State();
  if (!s.program) s.program = pathAddTrailingSlash(sysGetProgramFolder());
  return *s.program;
}

std::string appGetFolderNamePart() {
  Folders& s = State();
  if (s.namePart) return *s.namePart;
  // Read through the relative name, from game.ini alone (no layers): the folder decides where
  // profgame.ini, the second layer, lives.
  std::string part = utf8FromWide(iniGetWideString("game.ini", "main", "path", u""));
  if (!part.empty() && !sysIsSafeDataName(part)) {
    kqLog("settings", "game.ini [main] path \"%s\" must be a relative folder name; using [main] name",
          part.c_str());
    // Emptying a refused path sends it the same way as a missing one, to the folder name made from
    // the game's name.
    part.clear();
  }
  if (part.empty()) part = FolderNameFromGameName(iniGetString("game.ini", "main", "name", ""));
  for (char& c : part) {
    if (c == '\\') c = '/';
  }
  // An empty part is kept too: the optional tells "read and empty" from "not read yet", so
  // game.ini is not asked again.
  s.namePart = part;
  return part;
}

std::string appGetUserFolder() {
  Folders& s = State();
  if (!s.user) s.user = MakeGameFolder(sysGetUserFolder(SysUserFolder::Roaming));
  return *s.user;
}

std::string appShownPath(std::string_view path) {
  const std::string home = sysHomeFolder();
  if (home.empty() || home == "/") return std::string(path);
  if (path == home) return "~";
  // The slash after the home part must be checked: with home "/home/me", the path "/home/me2/x"
  // would otherwise be shown as "~2/x".
  if (path.size() > home.size() && path.substr(0, home.size()) == home && path[home.size()] == '/') {
    return "~" + std::string(path.substr(home.size()));
  }
  return std::string(path);
}

std::string appShownUserFolder() {
  std::string roaming = sysUserFolderPath(SysUserFolder::Roaming);
  if (roaming.empty()) roaming = "~/.local/share";  // no home folder: where a player would look
  // The name part is joined here instead of through MakeGameFolder, so that making a text for
  // display does not create the game's folder.
  const std::string part = appGetFolderNamePart();
  return appShownPath(part.empty() ? roaming : pathJoin(roaming, part));
}

std::string appShownUserFile(std::string_view name) { return pathJoin(appShownUserFolder(), name); }

std::string appGetLocalFolder() {
  Folders& s = State();
  if (!s.local) {
    const std::string special = sysGetUserFolder(SysUserFolder::Local);
    // Without a local folder the user folder serves for both, which also moves the temporary
    // folder below it.
    s.local = special.empty() ? appGetUserFolder() : MakeGameFolder(special);
  }
  return *s.local;
}

std::string appGetTempFolder() {
  Folders& s = State();
  if (!s.temp) {
    const std::string temp = pathJoin(appGetLocalFolder(), kTempSubfolder);
    dirCreate(temp);
    s.temp = temp;
  }
  return *s.temp;
}

std::string cfgGameIniPath() { return appGetProgramFolder() + "game.ini"; }

std::string cfgProfileIniPath() { return pathJoin(appGetUserFolder(), "profgame.ini"); }

std::string cfgEngineIniPath() { return pathJoin(appGetUserFolder(), "KQEngine.ini"); }

// With 1 in the plain section and 2 in the platform section the result is 2; without the platform
// key it is 1, and without either it is def.
int32_t cfgLookupInt(std::string_view section, std::string_view key, int32_t def) {
  const std::string game = cfgGameIniPath();
  const int32_t value = iniGetInt(game, section, key, def);
  return iniGetInt(game, PlatformSection(section), key, value);
}

int32_t cfgGetInt(std::string_view section, std::string_view key, int32_t def) {
  return iniGetInt(cfgProfileIniPath(), section, key, cfgLookupInt(section, key, def));
}

// Any nonzero number is true. This goes through cfgLookupInt, so profgame.ini has no say here,
// unlike in cfgGetInt.
bool cfgGetBool(std::string_view section, std::string_view key, bool def) {
  return cfgLookupInt(section, key, def ? 1 : 0) != 0;
}

std::string cfgLookupString(std::string_view section, std::string_view key, std::string_view def) {
  const std::string game = cfgGameIniPath();
  const std::string value = iniGetString(game, section, key, def);
  return iniGetString(game, PlatformSection(section), key, value);
}

std::string cfgGetString(std::string_view section, std::string_view key, std::string_view def) {
  return iniGetString(cfgProfileIniPath(), section, key, cfgLookupString(section, key, def));
}

// Writes go to profgame.ini and leave game.ini alone, so cfgGetInt sees the new value while
// cfgLookupInt does not.
void cfgSetInt(std::string_view section, std::string_view key, int32_t value, bool save) {
  iniSetInt(cfgProfileIniPath(), section, key, value, save);
}

void fileSetupResourcePack() {
  if (!cfgGetBool("resource_pack", "use", false)) return;
  // Read by relative name, so the current folder must already be the data folder.
  const std::string file = iniGetString("game.ini", "resource_pack", "file", "");
  // The pack's name is a data name like any other: it may not leave the program folder.
  if (!file.empty() && !sysIsSafeDataName(file)) {
    kqLog("files", "game.ini [resource_pack] file is refused: the data is read without a pack");
    return;
  }
  cFileManager::Instance()->OpenPack(file.empty() ? "data.zip" : file, 0, 0);
}

int32_t cfgGetEngineInt(std::string_view key, int32_t def) {
  return iniGetInt(cfgEngineIniPath(), "KQEngine", key, def);
}

void dbgReadVerbosity() {
  if (dbgGetVerbosity() != kVerbosityUnread) return;
  // Level 1 holds while the engine's ini file is looked up, so a dbgPrint of level 0 or 1 made
  // during the lookup gets through; the file's value, or 0, then replaces it.
  dbgSetVerbosity(1);
  dbgSetVerbosity(cfgGetEngineInt("verbose", 0));
}

bool dirCreate(std::string_view path) { return sysMakeFolders(path); }

void dirDeleteFiles(std::string_view path) { sysDeleteFilesIn(path); }

void appResetSettings() {
  cSingletonBase::DestroyAll();  // the file manager keeps the program folder it was made with
  locResetLanguage();
  State() = Folders{};
  iniCloseAll();
  // Without this, the next dbgReadVerbosity would return at once and keep the old level.
  dbgSetVerbosity(kVerbosityUnread);
}
