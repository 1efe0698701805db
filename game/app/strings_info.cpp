#include "game/app/strings_info.h"

#include "engine/files/file_manager.h"
#include "engine/files/file_stream.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace Game {

namespace {

constexpr std::string_view kLanguageNames[kLanguageCount] = {"english", "german", "spanish",
                                                             "french",  "italian", "russian"};

}  // namespace

WString StringsInfo::GetText(std::string_view key) const {
  const StringInfo* entry = texts.Find(key);
  return entry ? entry->text : WString::FromString(key);
}

void StringsInfo::ReadSheet(const SettingsWorkbook& translation, std::string_view language) {
  for (auto& entry : texts) entry.value.stale = true;
  const OdsSheet* sheet = translation.FindSheet("strings", "every text shows its key");
  if (sheet) {
    for (int32_t i = 0; i < kLanguageCount; ++i) {
      const int32_t column = LastColumnNamed(*sheet, kLanguageNames[i]);
      languageColumns[i] = column == kMissingColumn ? 0 : column;
    }
    int32_t textColumn = languageColumns[static_cast<int32_t>(Language::English)];
    const int32_t chosen = language.empty() ? kMissingColumn : LastColumnNamed(*sheet, language);
    if (chosen != kMissingColumn) {
      textColumn = chosen;
    } else if (!sheet->columnNames.IsEmpty() && LastColumnNamed(*sheet, "english") == kMissingColumn) {
      kqLog("settings", "%s, sheet \"strings\" has no column \"english\"; the texts come from its first column",
            translation.path.CStr());
    }

    if (sheet->columnNames.IsEmpty()) {
      kqLog("settings", "%s, sheet \"strings\" has no text columns; every text shows its key", translation.path.CStr());
    } else {
      for (int32_t row = 0; row < sheet->RowCount(); ++row) {
        const String key = sheet->GetKey(row).Trim();
        if (key.IsEmpty()) continue;
        const WString& text = sheet->GetRow(row).At(textColumn);
        if (StringInfo* entry = texts.Find(key)) {
          entry->stale = false;
          entry->text = text;
        } else {
          texts.Insert(key, StringInfo(text));
        }
      }
    }
  }
  for (int32_t i = texts.Count() - 1; i >= 0; --i) {
    if (texts.EntryAt(i).value.stale) texts.RemoveAt(i);
  }
}

String ReadLanguageName() {
  if (!fileExists(kLanguageFile)) return {};
  try {
    FileStream stream;
    stream.OpenRead(kLanguageFile, false);
    return stream.ReadLine();
  } catch (const GameError& error) {
    kqLog("settings", "%s cannot be read (%s); the texts are in English", kLanguageFile, error.what());
    return {};
  }
}

}  // namespace Game
