#pragma once
// Localised texts: one table for the current language, read from the spreadsheet
// "data/localization.ods", with the older INI file "data/translation.ini" behind it.
//
// The table's first sheet has the column titles in its first row ("key", "tag", then one language
// code per column, such as "en" and "de"); each further row holds a key, an optional variant tag
// and the texts. The language's column is the one whose title equals the language (letter case
// ignored), else the "en" column, else the first; in the title row as in the others, a cell
// repeated across columns (table:number-columns-repeated) stands for that many columns. Keys are
// compared without regard to ASCII letter case (the table keeps them folded, strLowerAscii); of two
// rows with one key the first counts; rows with a variant tag count only for that variant (the
// program sets none). The table loads on the first lookup and again when the language changes or a
// resource pack opens. A missing or broken table is simply empty.
// Main thread only.

#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/singleton.h"

class cLocalisation : public cSingleton<cLocalisation> {
 public:
  // Reads the table; false when it is missing or broken (it is then empty and counts as loaded).
  virtual bool Load() = 0;
  virtual void EnsureLoaded() = 0;
  // Stores the language and variant tag when they change, reloading a loaded table.
  virtual void SetLanguage(std::string_view language, std::string_view variant) = 0;
  // Loads again when loaded before; the result of that load (true when nothing was loaded yet).
  virtual bool Reload() = 0;
  // The key's text; nullptr when the table has no such key.
  virtual const std::u16string* FindText(std::string_view key) = 0;
  // The key's text, or `def` when the table has no such key.
  virtual std::u16string GetText(std::string_view key, std::u16string_view def) = 0;
  // The same as UTF-8.
  virtual std::string GetTextUtf8(std::string_view key, std::string_view def) = 0;
  // The language the table was loaded for ("" before the first load).
  virtual std::string GetLanguage() = 0;
};

template <>
cLocalisation* cSingleton<cLocalisation>::Create();

// Stores the current language and hands it to the localisation. The shell calls it at start-up.
void locSetLanguage(std::string_view code);
// The current language, or the system language while none is set.
std::string locGetCurrentLanguage();
// When game.ini [engine] LegacyTranslation is not 0 (the default is 1): the key's value in the
// keys before any section of "data/translation.ini"; else, or when missing, `def`.
std::u16string locGetLegacyText(std::string_view key, std::u16string_view def);
// The table's text of the key, else locGetLegacyText(key, def).
std::u16string locGetTextOrLegacy(std::string_view key, std::u16string_view def);

// The parser of the table's content: fills `table` from the "content.xml" of a spreadsheet for a
// language and variant tag. False when the XML is broken or has no table.
bool locParseContent(std::string_view xml, std::string_view language, std::string_view variant,
                     std::unordered_map<std::string, std::u16string>& table);
