#pragma once
// The localisation's test hook. Only tests, and the settings' own test hook (appResetSettings),
// include this header.

#include "engine/files/localisation.h"

// Forgets the current language (with cSingletonBase::DestroyAll, as at process start).
void locResetLanguage();
