// The localisation table's spreadsheet content ("content.xml") over arbitrary bytes: broken XML,
// missing elements, huge or negative repeat counts, rows without keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/files/localisation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  for (const char* language : {"en", "de"}) {
    std::unordered_map<std::string, std::u16string> table;
    locParseContent(xml, language, "", table);
  }
  return 0;
}
