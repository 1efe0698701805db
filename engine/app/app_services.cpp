#include "engine/app/app_services.h"

#include "engine/app/app_services_testing.h"
#include "engine/app/settings.h"
#include "engine/files/localisation.h"
#include "engine/graphics/diagnostics.h"
#include "engine/graphics/gr_device.h"
#include "engine/graphics/render_batch.h"
#include "engine/sound/sound_lib.h"

namespace {

// Stand-ins for the modules that are not built yet. Each is replaced by the module's own function
// in the table below when that module lands.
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

AppServices g_services = kModules;

}  // namespace

const AppServices& appServices() { return g_services; }

void appSetServices(const AppServices& services) { g_services = services; }

void appResetServices() { g_services = kModules; }
