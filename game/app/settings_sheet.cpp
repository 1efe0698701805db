/*
 * Reads settings sheets cell by cell as text or numbers, and reports faults with the place where
 * they stand. SettingsWorkbook takes a file or content from memory and finds sheets by name;
 * SheetReader then reads one sheet by row and column index. Open or OpenContent comes before
 * FindSheet, which depends on what they set. A fault either throws through Fail or is logged and
 * reading goes on.
 */
#include "game/app/settings_sheet.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/files/file_manager.h"
#include "runtime/error.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace Game {

namespace {

// A cell's text for a message: UTF-8, cut after 60 units.
std::string Shown(const WString& text) {
  // Counts wide units before the conversion, so the UTF-8 result can be longer than 60 bytes. A
  // text of 61 units gets the dots, one of 60 does not.
  constexpr size_t kShown = 60;
  std::string out = utf8FromWide(text.View().substr(0, kShown));
  if (text.View().size() > kShown) out += "...";
  return out;
}

}  // namespace

// A missing file throws nothing: the reader is left unopened and this one line stands for all its
// sheets, as FindSheet then logs none of them.
void SettingsWorkbook::Open() {
  missing = !fileExists(path.View());
  if (missing) {
    kqLogError("settings", "%s is missing; its sheets are read as absent", path.CStr());
    return;
  }
  reader.Open(path);
}

void SettingsWorkbook::OpenContent(const void* data, size_t size) {
  missing = false;
  reader.ParseContent(data, size, path);
}

// Can return null, so callers must check. The text in withoutIt ends the log line and tells what
// happens without the sheet.
const OdsSheet* SettingsWorkbook::FindSheet(std::string_view name, const char* withoutIt) const {
  const OdsSheet* sheet = reader.FindSheet(name);
  if (!sheet && !missing) {
    kqLogError("settings", "%s has no sheet \"%.*s\"; %s", path.CStr(), static_cast<int>(name.size()), name.data(),
               withoutIt);
  }
  return sheet;
}

// Searches from the right, so of equal names the last wins: "a", "b", "a" gives 2 for "a". Cell
// accepts the result for an absent name and reads it as an empty cell.
int32_t LastColumnNamed(const OdsSheet& sheet, std::string_view name) {
  for (int32_t i = sheet.columnNames.Count() - 1; i >= 0; --i) {
    if (sheet.columnNames[i] == name) return i;
  }
  return kMissingColumn;
}

// Groups the rows by trimmed key, then logs each key that has two or more. The separate order list
// keeps the log in sheet order, which the unordered map would lose.
void SheetReader::LogRepeatedRows(const char* kept) const {
  std::unordered_map<std::string, std::vector<int32_t>> rowsOf;
  std::vector<std::string> order;  // the names in the order of their first rows
  for (int32_t row = 0; row < sheet_.RowCount(); ++row) {
    std::string key = sheet_.GetKey(row).Trim().Std();
    if (key.empty()) continue;
    std::vector<int32_t>& rows = rowsOf[key];
    // An empty list means the key was inserted just now, so each name enters the order once.
    if (rows.empty()) order.push_back(key);
    rows.push_back(row + 1);
  }
  for (const std::string& key : order) {
    const std::vector<int32_t>& rows = rowsOf[key];
    if (rows.size() < 2) continue;
    std::string where;
    for (size_t i = 0; i < rows.size(); ++i) {
      // Rows 2, 5 and 9 come out as "2, 5 and 9", counted from 1.
      if (i > 0) where += i + 1 == rows.size() ? " and " : ", ";
      where += std::to_string(rows[i]);
    }
    kqLogError("settings", "%.*s, sheet \"%.*s\": the row \"%s\" stands on data rows %s; %s",
               static_cast<int>(workbook_.size()), workbook_.data(), static_cast<int>(sheetName_.size()),
               sheetName_.data(), key.c_str(), where.c_str(), kept);
  }
}

void SheetReader::LogMissing(int32_t count, const String& names) const {
  kqLogError("settings", "%.*s, sheet \"%.*s\": the header lacks %d column%s, read as empty cells: %s",
             static_cast<int>(workbook_.size()), workbook_.data(), static_cast<int>(sheetName_.size()),
             sheetName_.data(), count, count == 1 ? "" : "s", names.CStr());
}

const WString& SheetReader::Cell(int32_t row, int32_t column) const {
  // Static because a reference to it is returned and must outlive the call.
  static const WString kEmpty;
  // Tested before the row is fetched, so an absent column reads as empty for any row instead of
  // failing the range check below.
  if (column == kMissingColumn) return kEmpty;
  const FixedArray<WString>& cells = sheet_.GetRow(row);
  if (column < 0 || column >= cells.Count()) Fail(row, column, "the row has no such cell");
  return cells[column];
}

int32_t SheetReader::IntCell(int32_t row, int32_t column, int32_t emptyValue) const {
  int32_t value = 0;
  if (!TryIntCell(row, column, emptyValue, value)) Fail(row, column, NotAnInteger(row, column).c_str());
  return value;
}

// Only the conversion is inside the try: a column outside the row still throws from Cell. On
// false, value keeps what the caller had in it.
bool SheetReader::TryIntCell(int32_t row, int32_t column, int32_t emptyValue, int32_t& value) const {
  const WString& text = Cell(row, column);
  try {
    value = text.ToIntOrDefault(emptyValue);
    return true;
  } catch (const GameError&) {
    return false;
  }
}

std::string SheetReader::NotAnInteger(int32_t row, int32_t column) const {
  return "\"" + Shown(Cell(row, column)) + "\" is not an integer";
}

float SheetReader::FloatCell(int32_t row, int32_t column) const {
  return static_cast<float>(Cell(row, column).ToFloatOrDefault(0.0));
}

// Also called for positions that do not exist, hence the range checks before the key and the
// column name are looked up. Row 4 is shown as data row 5; a column past the header is shown by
// its number, also from 1, and a missing column adds nothing.
std::string SheetReader::Where(int32_t row, int32_t column) const {
  std::string where =
      std::string(workbook_) + ", sheet \"" + std::string(sheetName_) + "\", data row " + std::to_string(row + 1);
  if (row >= 0 && row < sheet_.RowCount()) where += " \"" + sheet_.GetKey(row).Std() + "\"";
  if (column >= 0 && column < sheet_.columnNames.Count()) {
    where += ", column \"" + sheet_.columnNames[column].Std() + "\"";
  } else if (column != kMissingColumn) {
    where += ", column " + std::to_string(column + 1);
  }
  return where;
}

// Does not return, which Cell relon to keep a bad index from reaching the array.
void SheetReader::Fail(int32_t row, int32_t column, const char* why) const {
  ThrowGameError("settings: %s: %s", Where(row, column).c_str(), why);
}

// The counterpart of Fail for callers that go on, for instance after TryIntCell gave false.
void SheetReader::LogFault(int32_t row, int32_t column, const std::string& why) const {
  kqLogError("settings", "%s: %s", Where(row, column).c_str(), why.c_str());
}

}  // namespace Game
