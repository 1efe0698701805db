#pragma once
// OdsReader: the game's tunable numbers and texts, kept in OpenDocument spreadsheets (.ods).
//
// A spreadsheet is a zip archive; its "content.xml" is read as XML text through XmlBinReader. Every
// named sheet becomes an OdsSheet: a table of named columns and keyed rows of text cells, which
// starts at the sheet's marker cell "table_start":
//
//         B            C       D
//   3  table_start   cost   profit      <- the header row: the cells right of the marker name the columns
//   4  house           10        2      <- a row: its key ("house") and one cell per column
//   5                   7               <- no key: dropped
//
// Rows above the marker's row and cells left of the marker's column are not read. Cells keep their
// 16-bit text (the text of its own paragraphs: a comment on the cell, office:annotation, is not
// read); names and keys are reduced to 8 bits. A paragraph's text is its character data, spans
// included, with the characters the format writes as elements put back: <text:s text:c="n"/> is n
// spaces (one without the count; a leading space and every space after the first of a run are
// written so), <text:tab/> a tab and <text:line-break/> a line break (code 10). A cell repeated
// across columns ("table:number-columns-repeated") fills that many cells, clipped at the last
// column; a repeated row is read once. Numbers are converted by the caller with
// WString::ToIntOrDefault and WString::ToFloatOrDefault, so an empty cell means the caller's
// default.
//
// A missing or unreadable spreadsheet, or one without "content.xml", gives no sheets. Two sheets of
// one name, a repeat or space count that is not a number, or space elements that stand for more
// than kMaxSpaces spaces in all, throw GameError.

#include <cstddef>
#include <cstdint>

#include "runtime/array.h"
#include "runtime/containers.h"
#include "runtime/string.h"

class XmlBinReader;

class OdsSheet {
 public:
  int32_t RowCount() const { return rowKeys.Count(); }
  // The key of row j / its cells, one per column name; GameError outside 0..RowCount()-1.
  const String& GetKey(int32_t j) const { return rowKeys.At(j); }
  const FixedArray<WString>& GetRow(int32_t j) const { return rows.At(j); }

  Array<String> columnNames;  // the header cells right of the marker, in order
  Array<String> rowKeys;      // per kept row: its cell in the marker's column
  Array<FixedArray<WString>> rows;
};

class OdsReader {
 public:
  // The largest "content.xml" read (a larger one is refused with a log line).
  static constexpr uint32_t kMaxContentBytes = 64u << 20;
  // The most spaces the space elements of one "content.xml" may stand for, far beyond any table of
  // texts: a few bytes of count must not become gigabytes of cells.
  static constexpr int32_t kMaxSpaces = 1 << 20;

  // Reads a spreadsheet data file ("data\\settings\\settings.ods"), found through the file manager
  // (a resource pack too) and read into memory. A missing file gives no sheets and no message.
  void Open(const String& path);
  // Reads a spreadsheet held in memory (the whole .ods file). `source` names it in log lines.
  void OpenMemory(const void* data, size_t size, const String& source);
  // Reads the sheets of a "content.xml" document.
  void ParseContent(const void* data, size_t size, const String& source = "content.xml");

  // The sheet of that exact name, or null.
  const OdsSheet* FindSheet(std::string_view name) const { return sheets.Find(name); }

  StringMap<OdsSheet> sheets;
};
