// The engine's folders bound together. A folder includes only the folders below it (platform <
// files < app < graphics, sound); where a lower one needs something of a higher one, it declares
// what it needs, and this file, the one file at the engine's top, fills that in with the higher
// modules' own functions:
//  - engine/files/ reads the settings through FileSettings (engine/files/file_settings.h);
//  - the application shell calls the graphics, the sound library, the file manager and the
//    localisation through AppServices (engine/app/app_services.h).
// Both are constant tables, so they serve from the first call on, before any start-up.

#include "engine/app/app_services.h"
#include "engine/app/ini.h"
#include "engine/app/language.h"
#include "engine/app/log.h"
#include "engine/app/settings.h"
#include "engine/files/file_settings.h"
#include "engine/files/localisation.h"
#include "engine/graphics/diagnostics.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/sound/sound_lib.h"

namespace {

constexpr FileSettings kFileSettings = {
    appGetProgramFolder,
    appGetUserFolder,
    appGetSystemLanguage,
    iniGetInt,
    iniGetWideString,
    dbgPrint,
};

// Where an entry of the shell's table has another form than the module's own function.
void EndFrameNoBars() { grEndFrame(nullptr, nullptr); }
void ReloadDeviceObjects() {
  grReleaseDeviceObjects();
  grRestoreDeviceObjects(true);
}
void SetLanguage(const char* code) { locSetLanguage(code ? code : ""); }
void SoundRefresh() { sndUpdate(false); }

constexpr AppServices kModules = {
    grIsInited,
    grInitTrigTables,     // grBuildTables
    grWindowToGameX,
    grWindowToGameY,
    grGetVideoMode,
    EndFrameNoBars,       // grEndFrameNoBars
    grDumpStatistics,
    ReloadDeviceObjects,  // grReloadDeviceObjects
    sndIsInited,
    SoundRefresh,  // sndUpdate from the loop
    sndPauseAll,
    sndDBGOut,
    fileSetupResourcePack,
    SetLanguage,  // locSetLanguage
};

}  // namespace

const FileSettings& fileSettings() { return kFileSettings; }

const AppServices& appModuleServices() { return kModules; }
