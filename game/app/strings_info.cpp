/*
 * Fills a table of texts by key from one language column of a translation sheet and answers
 * lookups in it. ReadLanguageName gives the name that ReadSheet takes as its language, ReadSheet
 * has TextColumn choose the column, and GetText reads what the last load left. A reload updates
 * entries in place instead of emptying the table first.
 */
#include "game/app/strings_info.h"

#include "engine/files/file_manager.h"
#include "engine/files/file_stream.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr std::string_view kLanguageNames[kLanguageCount] = {"english", "german",  "spanish",
                                                             "french",  "italian", "russian"};

}  // namespace

WString StringsInfo::GetText(std::string_view key) const {
  const StringInfo* entry = texts.Find(key);
  return entry ? entry->text : WString::FromString(key);
}

void StringsInfo::ReadSheet(const SettingsWorkbook& translation, std::string_view language) {
  // Entries start out stale, a row that names the key clears the mark, and the last loop removes
  // what is still marked. Without a sheet or a column no mark is cleared, so the table ends empty.
  for (auto& entry : texts) entry.value.stale = true;
  if (const OdsSheet* sheet = translation.FindSheet("strings", "every text shows its key")) {
    const int32_t column = TextColumn(*sheet, language, translation.path);
    for (int32_t row = 0; row < sheet->RowCount() && column != kMissingColumn; ++row) {
      const String key = sheet->GetKey(row).Trim();
      if (key.IsEmpty()) continue;
      const WString& text = sheet->GetRow(row).At(column);
      if (StringInfo* entry = texts.Find(key)) {
        entry->stale = false;
        // A key's second row lands here too, as its first row inserted the entry, so the later
        // text wins.
        entry->text = text;
      } else {
        texts.Insert(key, StringInfo(text));
      }
    }
  }
  // Runs from the end so that a removal does not shift the entries still to be visited.
  for (int32_t i = texts.Count() - 1; i >= 0; --i) {
    if (texts.EntryAt(i).value.stale) texts.RemoveAt(i);
  }
}

int32_t StringsInfo::TextColumn(const OdsSheet& sheet, std::string_view language, const String& workbook) {
  if (sheet.columnNames.IsEmpty()) {
    kqLogError("settings", "%s, sheet \"strings\" has no text columns; every text shows its key", workbook.CStr());
    return kMissingColumn;
  }
  for (int32_t i = 0; i < kLanguageCount; ++i) {
    const int32_t column = LastColumnNamed(sheet, kLanguageNames[i]);
    // Column 0 stands in for a language the header lacks, which is how the last return falls back
    // on the first column.
    languageColumns[i] = column == kMissingColumn ? 0 : column;
  }
  const int32_t named = language.empty() ? kMissingColumn : LastColumnNamed(sheet, language);
  if (named != kMissingColumn) return named;
  if (LastColumnNamed(sheet, kLanguageNames[static_cast<int32_t>(Language::English)]) == kMissingColumn) {
    kqLogError("settings", "%s, sheet \"strings\" has no column \"english\"; the texts come from its first column",
               workbook.CStr());
  }
  return languageColumns[static_cast<int32_t>(Language::English)];
}

String ReadLanguageName() {
  if (!fileExists(kLanguageFile)) return {};
  try {
    FileStream stream;
    stream.OpenRead(kLanguageFile, false);
    return stream.ReadLine();
  } catch (const GameError& error) {
    kqLogError("settings", "%s cannot be read (%s); the texts are in English", kLanguageFile, error.what());
    return {};
  }
}

}  // namespace Game
