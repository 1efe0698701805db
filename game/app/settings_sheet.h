#pragma once
// The game's spreadsheets, as the settings load reads them: a workbook found by its data name, and
// a reader over one of its sheets that finds columns by name and turns cells into numbers.
//
// Names are compared exactly (same bytes, case counts). A column that the header lacks reads as an
// empty cell everywhere, so its field takes the empty-cell value, and the sheet's missing columns
// are named in one log line; a header that names a column twice is read at its last occurrence.
//
// Cells:
//   - an integer cell is its column's empty-cell value when it is empty or blanks only; otherwise
//     the text exactly as it stands must be an optional '-' and decimal digits (" 12", "+3", "12.0"
//     and "1e3" are refused) and gives their value, wrapped to 32 bits;
//   - a float cell is 0 when it is empty or blanks only; otherwise its first ',' counts as '.' and
//     the longest number its text starts with is read ("1.5s" gives 1.5, letters give 0). A float
//     cell never fails.
// A refused cell throws GameError naming the workbook, the sheet, the row, the column and the
// cell's text; nothing on the start-up path catches it (a reader that passes over a faulty row
// instead, as the experience sheet's does, logs the same text). A missing workbook or sheet is one
// log line, and the table that the sheet fills is left empty.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/ods_reader.h"
#include "runtime/string.h"

namespace Game {

// One spreadsheet of the settings load, by its data name ("data\settings\settings.ods").
class SettingsWorkbook {
 public:
  explicit SettingsWorkbook(std::string_view path) : path(path) {}

  // Reads the spreadsheet through the file manager; a missing one is logged and has no sheets.
  void Open();
  // Reads the sheets of a "content.xml" held in memory (the spreadsheet's table document).
  void OpenContent(const void* data, size_t size);

  // The sheet of that exact name; null, with a log line that ends in `withoutIt`, when the
  // workbook lacks it (a workbook that was missing was logged once already).
  const OdsSheet* FindSheet(std::string_view name, const char* withoutIt) const;

  String path;
  OdsReader reader;
  bool missing = false;
};

// The column index of a column that the header lacks: its cells read as empty.
inline constexpr int32_t kMissingColumn = -1;

// The last column of `sheet` whose header is exactly `name`, or kMissingColumn.
int32_t LastColumnNamed(const OdsSheet& sheet, std::string_view name);

// What one cell of a row is read as.
enum class CellKind : uint8_t {
  Int,    // an integer cell into an int field
  Float,  // a float cell into a float field
};

// One numeric column of a sheet and the field of Record that it fills.
template <class Record>
struct SheetValue {
  std::string_view column;
  CellKind kind = CellKind::Int;
  int32_t Record::*intField = nullptr;
  float Record::*floatField = nullptr;
  int32_t emptyValue = 0;  // what an empty integer cell gives (float cells: 0.0)
};

template <class Record>
constexpr SheetValue<Record> IntValue(std::string_view column, int32_t Record::*field, int32_t emptyValue = 0) {
  return {column, CellKind::Int, field, nullptr, emptyValue};
}
template <class Record>
constexpr SheetValue<Record> FloatValue(std::string_view column, float Record::*field) {
  return {column, CellKind::Float, nullptr, field, 0};
}

// Reads one sheet of a workbook.
class SheetReader {
 public:
  SheetReader(const OdsSheet& sheet, std::string_view workbook, std::string_view sheetName)
      : sheet_(sheet), workbook_(workbook), sheetName_(sheetName) {}

  const OdsSheet& Sheet() const { return sheet_; }
  int32_t RowCount() const { return sheet_.RowCount(); }

  // Fills indices[i] with the column of names[i] (the last of equal names), kMissingColumn for a
  // name the header lacks; the missing names go into one log line. `Table` holds string_views or
  // SheetValues.
  template <class Table>
  void FindColumns(const Table& names, std::span<int32_t> indices) const {
    int32_t i = 0;
    for (const auto& entry : names) indices[i++] = LastColumnNamed(sheet_, ColumnName(entry));
    LogMissingColumns(names, indices);
  }

  // Cell `column` of row `row`: the empty text for kMissingColumn; GameError outside the row.
  const WString& Cell(int32_t row, int32_t column) const;
  // The number of cells of row `row` (one per column of the header).
  int32_t CellCount(int32_t row) const { return sheet_.GetRow(row).Count(); }
  int32_t IntCell(int32_t row, int32_t column, int32_t emptyValue) const;
  // IntCell without the failure: false, and `value` untouched, for a refused cell.
  bool TryIntCell(int32_t row, int32_t column, int32_t emptyValue, int32_t& value) const;
  float FloatCell(int32_t row, int32_t column) const;
  // Why an integer cell was refused: "\"<its text>\" is not an integer".
  std::string NotAnInteger(int32_t row, int32_t column) const;

  // Sets record's field from the cell at `column` of `row`, as the value's kind says.
  template <class Record>
  void ReadValue(int32_t row, int32_t column, const SheetValue<Record>& value, Record& record) const {
    switch (value.kind) {
      case CellKind::Int:
        record.*value.intField = IntCell(row, column, value.emptyValue);
        break;
      case CellKind::Float:
        record.*value.floatField = FloatCell(row, column);
        break;
    }
  }

  // One log line for each row name (trimmed; blank names left out) that stands on more than one
  // row, with the data rows it stands on and `kept`, what the table makes of them ("the last is
  // read"). A reader that keys its table by row name calls it once, before it reads the rows.
  void LogRepeatedRows(const char* kept) const;

  // Throws GameError: "<workbook>, sheet "<sheet>", data row <n> "<key>"[, column "<name>"]: <why>".
  [[noreturn]] void Fail(int32_t row, int32_t column, const char* why) const;
  // The same text as one error line of the log, for a fault the reader passes over.
  void LogFault(int32_t row, int32_t column, const std::string& why) const;

 private:
  static std::string_view ColumnName(std::string_view name) { return name; }
  template <class Record>
  static std::string_view ColumnName(const SheetValue<Record>& value) {
    return value.column;
  }

  template <class Table>
  void LogMissingColumns(const Table& names, std::span<const int32_t> indices) const {
    String missing;
    int32_t count = 0;
    int32_t i = 0;
    for (const auto& entry : names) {
      if (indices[i++] != kMissingColumn) continue;
      missing += count++ ? ", \"" : "\"";
      missing += ColumnName(entry);
      missing += "\"";
    }
    if (count > 0) LogMissing(count, missing);
  }
  void LogMissing(int32_t count, const String& names) const;
  // "<workbook>, sheet "<sheet>", data row <n> "<key>"[, column "<name>"]".
  std::string Where(int32_t row, int32_t column) const;

  const OdsSheet& sheet_;
  std::string_view workbook_;
  std::string_view sheetName_;
};

}  // namespace Game
