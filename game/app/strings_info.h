#pragma once
// Game::StringsInfo: the texts that the game layer shows, looked up by a short 8-bit key such as
// "wood goal" or "no workers", in the language that "data//language.ini" names.
//
// The settings load fills it from the sheet "strings" of "data\translation.ods": each row's name
// is a key (blanks around it dropped; a name of blanks only is skipped), each further column holds
// one language's texts under a header naming the language. The text column is the one whose
// header equals the first line of "data//language.ini" exactly ("Russian" or "russian " do not
// name "russian"); without the file, with an empty or unmatched first line, or with a file that
// cannot be read (logged), it is the "english" column, and without one the first column. A key
// of several rows takes the last row's text. Cells are taken as they stand: an empty cell is an
// empty text.
//
// GetText never fails: a key that the table lacks (matched exactly, case counts) gives the key
// itself as text, so a missing translation shows its key. Without the workbook or its sheet the
// table is empty. This table is the game's own; the engine's localisation tables are separate.

#include <cstdint>
#include <string_view>

#include "game/app/settings_sheet.h"
#include "runtime/containers.h"
#include "runtime/handle_table.h"
#include "runtime/string.h"

namespace Game {

// The file whose first line names the language column.
inline constexpr const char* kLanguageFile = "data//language.ini";

// One text of the table.
class StringInfo : public BaseClass {
 public:
  StringInfo() = default;
  explicit StringInfo(const WString& text) : text(text) {}

  bool stale{};  // set while a load runs, for the entries that the sheet no longer holds
  WString text;
};

// The languages whose columns the header pass looks for, in the order of their column indices.
enum class Language : int32_t { English, German, Spanish, French, Italian, Russian };
inline constexpr int32_t kLanguageCount = 6;

class StringsInfo : public BaseClass {
 public:
  // The key's text, or the key itself (each byte one code unit) when the table lacks it.
  WString GetText(std::string_view key) const;

  // Reads the sheet "strings" of the translation workbook in the named language (the first line
  // of the language file; empty for none): one entry per distinct key, the entries of keys that
  // the sheet no longer holds removed. Without the sheet the table ends empty.
  void ReadSheet(const SettingsWorkbook& translation, std::string_view language);

  // The column of the texts: the one whose header is `language`, else "english", else the first;
  // kMissingColumn for a sheet without columns. Fills the language columns on the way.
  int32_t TextColumn(const OdsSheet& sheet, std::string_view language, const String& workbook);

  StringMap<StringInfo> texts;
  int32_t languageColumns[kLanguageCount]{};  // per Language: its column among the sheet's columns
};

// The first line of "data//language.ini" (its bytes up to the first CR or LF), found through the
// file manager; empty when the file is missing, and when it cannot be read (with a log line).
String ReadLanguageName();

}  // namespace Game
