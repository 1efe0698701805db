// The spreadsheet table reader over the XML of a "content.xml": every sheet and row it keeps must
// hold together (one key per row, one cell per column). Bad input ends in GameError only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/ods_reader.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OdsReader reader;
  try {
    reader.ParseContent(data, size, "fuzz");
  } catch (const GameError&) {
  }
  for (const auto& entry : reader.sheets) {
    const OdsSheet& sheet = entry.value;
    if (sheet.rowKeys.Count() != sheet.rows.Count()) std::abort();
    for (int32_t j = 0; j < sheet.RowCount(); ++j) {
      if (sheet.GetRow(j).Count() != sheet.columnNames.Count()) std::abort();
      (void)sheet.GetKey(j);
    }
  }
  return 0;
}
