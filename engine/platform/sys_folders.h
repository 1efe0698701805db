#pragma once
// The folders the engine works in.
//
// The user's roaming folder is $XDG_DATA_HOME (else ~/.local/share) and the local one is
// $XDG_STATE_HOME (else ~/.local/state), following the XDG base-directory rules: a variable that is
// unset, empty or not absolute is ignored, and the home folder comes from $HOME or, failing that,
// the password database. Paths are UTF-8, '/'-separated, without a trailing '/'.

#include <string>
#include <string_view>

enum class SysUserFolder { Roaming, Local };

// The special folder, created with its parents when missing; "" when it cannot be obtained.
std::string sysGetUserFolder(SysUserFolder which);
// Where the special folder is by those rules, whether it exists or not; "" without a home folder.
std::string sysUserFolderPath(SysUserFolder which);
// The home folder ($HOME, else the password database's); "" when there is none.
std::string sysHomeFolder();

// The program folder: the process's current folder, unless a test has set another one
// (sys_folders_testing.h).
std::string sysGetProgramFolder();
std::string sysGetCurrentFolder();

// The folder that holds the running program's executable (from /proc/self/exe, links resolved);
// "" when the system does not tell it.
std::string sysGetExecutableFolder();
// Makes `path` the process's current folder; false (nothing changed) when it cannot be entered.
bool sysSetCurrentFolder(const std::string& path);
