#pragma once
// The animations' test hook. Only tests, benchmarks and fuzz targets include this header.

#include "presentation/anm2_engine.h"

// Installs another engine; nullptr restores the default. The caller keeps ownership.
void anm2SetEngine(Anm2Engine* engine);
