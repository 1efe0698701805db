#include "engine/app/app_services.h"

#include "engine/files/file_manager.h"
#include "engine/files/localisation.h"
#include "engine/sound/sound_lib.h"

namespace {

// Stand-ins for the modules that are not built yet. Each is replaced by the module's own function
// in the table below when that module lands.
bool NoGraphics() { return false; }
void Nothing() {}
int Same(int v) { return v; }
void NoVideoMode(int* width, int* height, int* depth, int* fullScreen) { *width = *height = *depth = *fullScreen = 0; }
void SetLanguage(const char* code) { locSetLanguage(code ? code : ""); }
void SoundRefresh() { sndUpdate(false); }

constexpr AppServices kModules = {
    NoGraphics,   // grIsInited
    Nothing,      // grBuildTables
    Same,         // grWindowToGameX
    Same,         // grWindowToGameY
    NoVideoMode,  // grGetVideoMode
    Nothing,      // grEndFrameNoBars
    Nothing,      // grDumpStatistics
    Nothing,      // grReloadDeviceObjects
    sndIsInited,
    SoundRefresh,  // sndUpdate from the loop
    sndPauseAll,
    sndDBGOut,
    fileSetupResourcePack,
    SetLanguage,  // locSetLanguage
};

AppServices g_services = kModules;

}  // namespace

const AppServices& appServices() { return g_services; }

void appSetServices(const AppServices& services) { g_services = services; }

void appResetServices() { g_services = kModules; }
