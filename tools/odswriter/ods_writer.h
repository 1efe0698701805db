#pragma once
// odswriter: builds a real OpenDocument spreadsheet (.ods) from plain text, one tab-separated file
// per sheet, so the sample data and the tests can keep settings and text tables as text.
//
// A sheet source "objects.tsv" becomes the sheet "objects": one row per line (LF or CR LF), cells
// separated by tabs, UTF-8. The archive holds "mimetype" (first, stored), "content.xml" and
// "META-INF/manifest.xml", in this order and dated 1980-01-01, so the same sources give the same
// bytes. Cells are text cells; runs of spaces are written the way the format keeps them.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace odswriter {

struct Sheet {
  std::string name;
  std::vector<std::vector<std::string>> rows;  // UTF-8 cells
};

// Splits tab-separated text into rows of cells.
std::vector<std::vector<std::string>> ParseTsv(std::string_view text);

// The document's "content.xml".
std::string ContentXml(const std::vector<Sheet>& sheets);

// The spreadsheet file's bytes; empty when the archive cannot be made.
std::vector<uint8_t> OdsBytes(const std::vector<Sheet>& sheets);

// Writes the spreadsheet safely (tools/common/tool_files.h); false (with a log line) on failure.
bool WriteOds(const std::vector<Sheet>& sheets, const std::filesystem::path& target);

// Every "*.tsv" of `folder`, sorted by name, as one spreadsheet; a folder without one is refused.
bool ConvertFolder(const std::filesystem::path& folder, const std::filesystem::path& target);

}  // namespace odswriter
