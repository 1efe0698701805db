#pragma once
// What engine/files/ reads of the engine's settings.
//
// The settings and the INI files that hold them are read through the file manager, so they sit
// above it, in engine/app/. The file manager, the user-file streams and the localisation include
// nothing of engine/app/: they read the few values they need through this view. The one file at the
// engine's top (engine/engine_services.cpp) fills it in with the settings' own functions, which
// compute what they give on first use, so the view serves from the first call on, start-up or not.

#include <cstdint>
#include <string>
#include <string_view>

struct FileSettings {
  // The program folder, with a trailing '/' (appGetProgramFolder).
  std::string (*programFolder)();
  // The user's folder, where FileStream reads and writes the player's files (appGetUserFolder).
  std::string (*userFolder)();
  // The system language: the localisation's language while none is set (appGetSystemLanguage).
  std::string (*systemLanguage)();
  // A value of an INI file (iniGetInt, iniGetWideString): game.ini's switches and the legacy
  // translation file.
  int32_t (*iniInt)(std::string_view file, std::string_view section, std::string_view key, int32_t def);
  std::u16string (*iniWideString)(std::string_view file, std::string_view section, std::string_view key,
                                  std::u16string_view def);
  // The engine's debug print: a log line when the verbosity setting is at least `level` (dbgPrint).
  void (*debugPrint)(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
};

// The view, filled in at the engine's top.
const FileSettings& fileSettings();
