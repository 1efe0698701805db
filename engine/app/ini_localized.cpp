/*
 * Gets a setting's display text: plain values are converted directly, '#' values are looked up,
 * and "#UNK", also used for missing keys, gives `def`.
 */
#include "engine/app/ini.h"
#include "engine/files/localisation.h"

std::u16string iniGetLocalizedText(std::string_view file, std::string_view section, std::string_view key,
                                   std::u16string_view def) {
  const std::string value = iniGetString(file, section, key, "#UNK");
  if (value.empty()) return std::u16string(def);
  if (value[0] != '#') return wideFromUtf8(value);
  if (value == "#UNK") return std::u16string(def);
  return locGetTextOrLegacy(value, def);
}
