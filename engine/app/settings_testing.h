#pragma once
// The settings' test hook. Only tests and benchmarks include this header.

#include "engine/app/settings.h"

// Forgets every computed folder and path, the cached INI files, the verbosity, the current
// language and the engine's singletons (file manager, localisation), as at process start. Tests
// change the program folder and the XDG folders between cases.
void appResetSettings();
