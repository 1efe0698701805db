#pragma once
// Layered settings and the engine's folders.
//
// Folders (UTF-8, '/'-separated, absolute on a normal system; computed on first use and kept):
//  - program folder: the current folder at first use, with a trailing '/'; "game.ini" lives there;
//  - user folder: the roaming XDG data folder joined with the game's folder name (game.ini [main]
//    path, else [main] name with every character but ASCII letters and digits turned into '_');
//    "profgame.ini" and "KQEngine.ini" live there;
//  - local folder: the same on the local XDG state folder (the user folder when there is none);
//  - temporary folder: the local folder's subfolder kTempSubfolder (the log lives there).
//
// Layered lookup of [S] k: game.ini [S], then game.ini [S_win] (the platform layer), then for the
// integer and text getters profgame.ini [S]; each layer that has the key replaces the value so
// far (a key with an empty value gives "" and 0). Booleans read game.ini's two layers only. The
// program writes only profgame.ini.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The platform layer's section suffix: [S_win] overrides [S] of game.ini.
inline constexpr std::string_view kPlatformSuffix = "win";
// The temporary folder's name below the local folder.
inline constexpr std::string_view kTempSubfolder = "org.kqengine.runtime.temp";

// Makes the user folder and fixes the setting-file paths; the shell runs it early in start-up.
// The getters below compute what they need on first use, so calling it is not required first.
void appSetupUserFolder();

std::string appGetProgramFolder();  // with a trailing '/'
// Where the game finds its data: the folder `fromExecutable` (relative to the executable's folder,
// "../share/kq" for an installed bin/kq) when it holds a `marker` ("game.ini") and so belongs to an
// installed game, else the current folder (a developer's build started in its data tree). The
// folder found becomes the current folder, whatever the working folder holds, so an installed game
// starts on its own data from any folder. Run it before anything reads a file or asks for the
// program folder. Whether a folder holding the marker was found.
bool appEnterDataFolder(std::string_view marker, std::string_view fromExecutable);
// The folders appEnterDataFolder looked in, in its order, each with a trailing '/' (the program
// folder alone when it has not run): the messages about a missing game.ini name them all.
std::vector<std::string> appDataFoldersLookedAt();
std::string appGetUserFolder();
std::string appGetLocalFolder();
std::string appGetTempFolder();     // made on first use
// The game's folder name below the roaming and local folders ("" when game.ini names none).
std::string appGetFolderNamePart();
// The user folder as a player reads it, for the messages that name it: where the XDG rules put it
// (also when it could not be made and the game works in a folder of the program's instead), the
// home folder written "~" ("~/.local/share/KQ").
std::string appShownUserFolder();
// A file of the user folder as a player reads it: appShownUserFolder() + "/" + name.
std::string appShownUserFile(std::string_view name);
// A path as a player reads it: in the home folder it starts with "~".
std::string appShownPath(std::string_view path);

std::string cfgGameIniPath();     // program folder + "game.ini"
std::string cfgProfileIniPath();  // user folder + "/profgame.ini"
std::string cfgEngineIniPath();   // user folder + "/KQEngine.ini"

// game.ini [section] key, then game.ini [section_win] key.
int32_t cfgLookupInt(std::string_view section, std::string_view key, int32_t def);
// cfgLookupInt, then profgame.ini [section] key.
int32_t cfgGetInt(std::string_view section, std::string_view key, int32_t def);
// cfgLookupInt(section, key, def) != 0; profgame.ini is not consulted.
bool cfgGetBool(std::string_view section, std::string_view key, bool def);
std::string cfgLookupString(std::string_view section, std::string_view key, std::string_view def);
std::string cfgGetString(std::string_view section, std::string_view key, std::string_view def);
// Writes profgame.ini [section] key (to disk at once when `save` is set).
void cfgSetInt(std::string_view section, std::string_view key, int32_t value, bool save);

// Opens the configured resource pack at start-up: when [resource_pack] use is on (game.ini's
// layers), the pack game.ini [resource_pack] file names, or "data.zip". The name is a data name
// (sysIsSafeDataName): an absolute one or one with ".." is refused with a line, and no pack opens.
void fileSetupResourcePack();

// "KQEngine.ini" [KQEngine] key.
int32_t cfgGetEngineInt(std::string_view key, int32_t def);
// Reads the verbosity from "KQEngine.ini" when it has not been read yet (messages about that file
// itself print at verbosity 1). The shell calls it first thing.
void dbgReadVerbosity();

// Creates the folder with its missing parents; true when it was created (false when it existed).
bool dirCreate(std::string_view path);
// Deletes every regular file directly inside the folder; subfolders and their contents stay, and
// no link is followed out of it (a folder that is a link is refused, links inside it stay).
void dirDeleteFiles(std::string_view path);
