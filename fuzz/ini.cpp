// The INI reader over arbitrary bytes: encoding detection (UTF-16 and UTF-8 marks, unmarked UTF-8,
// code page 1251), line splitting and section headers. What it reads must save and read back to
// the same file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/app/ini.h"
#include "fuzz/quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();  // invalid headers are logged
  gINI ini("fuzz.ini");
  ini.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const std::string& name : ini.GetSectionNames()) {
    if (gIniSection* section = ini.FindSection(name)) section->FindKey("key");
  }
  const std::string saved = ini.Serialize();
  gINI again("again.ini");
  again.LoadFromBytes(saved);
  if (again.Serialize() != saved) std::abort();  // a saved file must read back unchanged
  return 0;
}
