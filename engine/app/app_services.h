#pragma once
// What the application shell and the window procedure call in the graphics, the sound library,
// the file manager and the localisation, gathered in one table.
//
// Each entry is that module's own function (or a small adapter to it). The modules sit above the
// shell, so the shell does not include them: the table is filled in at the engine's top
// (engine/engine_services.cpp). Tests replace the table to watch the calls and to give the window a
// game view without a graphics device (app_services_testing.h).

#include <cstdint>

struct AppServices {
  // Graphics.
  bool (*grIsInited)();
  void (*grBuildTables)();                // the fixed-point sine, cosine and arctangent tables
  int (*grWindowToGameX)(int x);          // window pixels to game coordinates
  int (*grWindowToGameY)(int y);
  void (*grGetVideoMode)(int* width, int* height, int* depth, int* fullScreen);  // 0s before grInit
  void (*grEndFrameNoBars)();             // grEndFrame without side-bar sprites
  void (*grDumpStatistics)();
  void (*grReloadDeviceObjects)();        // release, then restore with sprite reloading
  // Sound.
  bool (*sndIsInited)();
  void (*sndUpdate)();                    // the loop's refresh of streaming sounds
  void (*sndPauseAll)(int resume);        // 0 pauses every playing sound, 1 resumes them
  void (*sndDBGOut)();
  // Files and texts.
  void (*fileSetupResourcePack)();
  void (*locSetLanguage)(const char* code);
};

// The table in use: the modules' table, or a test's.
const AppServices& appServices();
// The modules' own table, filled in at the engine's top.
const AppServices& appModuleServices();
