// The engine's folders bound together. A folder includes only the folders below it (platform <
// files < app < graphics, sound); where a lower one needs something of a higher one, it declares
// what it needs, and this file, the one file at the engine's top, fills that in with the higher
// modules' own functions:
//  - engine/files/ reads the settings through FileSettings (engine/files/file_settings.h).
// It is a constant table, so it serves from the first call on, before any start-up.

#include "engine/app/ini.h"
#include "engine/app/language.h"
#include "engine/app/log.h"
#include "engine/app/settings.h"
#include "engine/files/file_settings.h"

namespace {

constexpr FileSettings kFileSettings = {
    appGetProgramFolder,
    appGetUserFolder,
    appGetSystemLanguage,
    iniGetInt,
    iniGetWideString,
    dbgPrint,
};

}  // namespace

const FileSettings& fileSettings() { return kFileSettings; }
