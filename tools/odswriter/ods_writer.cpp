/*
 * Builds an OpenDocument spreadsheet from tab-separated text. ConvertFolder parses each sheet file
 * into rows of strings and passes them to WriteOds; OdsBytes then writes the content XML and a
 * manifest into a zip archive kept in memory, and only a complete archive goes to disk. minizip
 * does its output through the Memory callbacks, which all work on one MemoryZip on the stack of
 * OdsBytes. An empty byte vector stands for failure between these steps.
 */
#include "tools/odswriter/ods_writer.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "data/xml_text_writer.h"
#include "runtime/log.h"
#include "tools/common/tool_files.h"

namespace odswriter {

namespace fs = std::filesystem;

namespace {

// Used twice, for the mimetype entry and for the root entry of the manifest, which have to agree.
constexpr std::string_view kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr size_t kMaxSheetBytes = 16 << 20;

// A cell's text inside its paragraph: a run of spaces keeps its first space as it is (unless it
// opens the paragraph) and the others as <text:s/>; a tab is <text:tab/>.
void CellText(XmlTextWriter& out, std::string_view text) {
  // Needed because a reader of the format collapses plain white space: "a  b" becomes a, one
  // space, a text:s element and b.
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\t') {
      out.BeginElement("text:tab", true);
      out.EndElement();
      ++i;
      continue;
    }
    if (text[i] == ' ') {
      size_t run = 0;
      while (i + run < text.size() && text[i + run] == ' ') ++run;
      size_t spaces = run;
      // At the start of a paragraph a plain space would be lost, so the whole run goes into the
      // element: three leading spaces give a text:c of 3.
      if (i > 0) {
        out.TextUtf8(" ");
        --spaces;
      }
      if (spaces > 0) {
        out.BeginElement("text:s", true);
        if (spaces > 1) out.AttributeUtf8("text:c", std::to_string(spaces));
        out.EndElement();
      }
      i += run;
      continue;
    }
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    std::string plain;
    // The cast matters: where char is signed, the bytes of a multi-byte UTF-8 character are
    // negative and would be dropped with the control characters.
    for (char c : text.substr(i, end - i)) {
      if (static_cast<unsigned char>(c) >= 0x20) plain.push_back(c);  // no control characters in XML
    }
    out.TextUtf8(plain);
    i = end;
  }
}

// Writes a run of empty cells as one element with a repeat count; the count is left out for a
// single cell.
void EmptyCells(XmlTextWriter& out, size_t count) {
  if (count == 0) return;
  out.BeginElement("table:table-cell");
  if (count > 1) out.AttributeUtf8("table:number-columns-repeated", std::to_string(count));
  out.EndElement();
}

std::string ManifestXml() {
  XmlTextWriter out;
  out.BeginElement("manifest:manifest");
  out.AttributeUtf8("xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
  out.AttributeUtf8("manifest:version", "1.2");
  out.BeginElement("manifest:file-entry");
  out.AttributeUtf8("manifest:full-path", "/");
  out.AttributeUtf8("manifest:version", "1.2");
  out.AttributeUtf8("manifest:media-type", kMimeType);
  out.EndElement();
  out.BeginElement("manifest:file-entry");
  out.AttributeUtf8("manifest:full-path", "content.xml");
  out.AttributeUtf8("manifest:media-type", "text/xml");
  out.EndElement();
  out.EndElement();
  return out.Finish();
}

// minizip writing into memory: the archive grows in a vector; a seek back (to complete a local
// header) overwrites in place.
struct MemoryZip {
  // position never passes the end of bytes: a write grows the vector first, and a seek beyond the
  // end is refused.
  std::vector<uint8_t> bytes;
  size_t position = 0;
};

// Hands back the opaque pointer, the MemoryZip, as the stream, so that the other callbacks receive
// it.
voidpf ZCALLBACK MemoryOpen(voidpf opaque, const void*, int) { return opaque; }
// The archive is only ever created, so there is nothing to read back.
uLong ZCALLBACK MemoryRead(voidpf, voidpf, void*, uLong) { return 0; }
uLong ZCALLBACK MemoryWrite(voidpf, voidpf stream, const void* data, uLong size) {
  auto* zip = static_cast<MemoryZip*>(stream);
  // Grows only by what reaches past the end: 10 bytes written at position 95 of 100 overwrite five
  // and add five.
  if (zip->position + size > zip->bytes.size()) zip->bytes.resize(zip->position + size);
  std::memcpy(zip->bytes.data() + zip->position, data, size);
  zip->position += size;
  return size;
}
ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf stream) { return static_cast<MemoryZip*>(stream)->position; }
long ZCALLBACK MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* zip = static_cast<MemoryZip*>(stream);
  // The base is the current position, the end, or 0 for a seek from the start.
  const uint64_t base = origin == ZLIB_FILEFUNC_SEEK_CUR ? zip->position
                        : origin == ZLIB_FILEFUNC_SEEK_END ? zip->bytes.size()
                                                           : 0;
  if (base + offset > zip->bytes.size()) return -1;
  zip->position = static_cast<size_t>(base + offset);
  return 0;
}
// Frees nothing, as OdsBytes owns the memory and takes the bytes after closing.
int ZCALLBACK MemoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemoryError(voidpf, voidpf) { return 0; }

bool AddEntry(zipFile zip, const char* name, std::string_view data, bool compress) {
  // A fixed date, 1 January 1980 (the month stays 0), keeps the clock out of the archive; it is
  // also the earliest day a zip entry can hold.
  zip_fileinfo info{};
  info.tmz_date.tm_year = 1980;
  info.tmz_date.tm_mday = 1;
  const int method = compress ? Z_DEFLATED : 0;
  const int level = compress ? Z_DEFAULT_COMPRESSION : 0;
  // The calls must run in this order, and the chain stops at the first one that fails.
  return zipOpenNewFileInZip(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, method, level) == ZIP_OK &&
         zipWriteInFileInZip(zip, data.data(), static_cast<unsigned>(data.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
}

}  // namespace

// Keeps empty cells in place: "a", two tabs and "b" give three cells. A blank line gives a row
// with one empty cell, and a line break at the end of the text adds no row.
std::vector<std::vector<std::string>> ParseTsv(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> cells;
    size_t cell = 0;
    for (;;) {
      const size_t tab = line.find('\t', cell);
      cells.emplace_back(line.substr(cell, tab == std::string_view::npos ? std::string_view::npos : tab - cell));
      if (tab == std::string_view::npos) break;
      cell = tab + 1;
    }
    rows.push_back(std::move(cells));
    // For a last line without a break this lands past the end of the text and ends the loop.
    start = end + 1;
  }
  return rows;
}

std::string ContentXml(const std::vector<Sheet>& sheets) {
  XmlTextWriter out;
  out.BeginElement("office:document-content");
  out.AttributeUtf8("xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0");
  out.AttributeUtf8("xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
  out.AttributeUtf8("xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0");
  out.AttributeUtf8("office:version", "1.2");
  out.BeginElement("office:body");
  out.BeginElement("office:spreadsheet");
  for (const Sheet& sheet : sheets) {
    // The widest row sets the column count, with at least one column even for a sheet without
    // rows.
    size_t columns = 1;
    for (const auto& row : sheet.rows) columns = std::max(columns, row.size());
    out.BeginElement("table:table");
    out.AttributeUtf8("table:name", sheet.name);
    out.BeginElement("table:table-column");
    out.AttributeUtf8("table:number-columns-repeated", std::to_string(columns));
    out.EndElement();
    for (const auto& row : sheet.rows) {
      out.BeginElement("table:table-row");
      // Held back until a filled cell follows, so trailing empty cells are never written: a,
      // empty, empty, b, empty gives a, one element repeated twice, and b.
      size_t empty = 0;  // empty cells not written yet
      for (const std::string& cell : row) {
        if (cell.empty()) {
          ++empty;
          continue;
        }
        EmptyCells(out, empty);
        empty = 0;
        out.BeginElement("table:table-cell");
        out.AttributeUtf8("office:value-type", "string");
        out.BeginElement("text:p");
        CellText(out, cell);
        out.EndElement();
        out.EndElement();
      }
      // The count equals the row's size only if no cell had text, since each filled cell resets
      // it.
      if (row.size() == empty) EmptyCells(out, 1);  // a row holds at least one cell
      out.EndElement();
    }
    out.EndElement();
  }
  out.EndElement();
  out.EndElement();
  out.EndElement();
  return out.Finish();
}

std::vector<uint8_t> OdsBytes(const std::vector<Sheet>& sheets) {
  MemoryZip memory;
  zlib_filefunc64_def io{MemoryOpen, MemoryRead, MemoryWrite, MemoryTell, MemorySeek, MemoryClose, MemoryError, &memory};
  zipFile zip = zipOpen2_64("memory", APPEND_STATUS_CREATE, nullptr, &io);
  if (!zip) return {};
  // The mimetype entry comes first and uncompressed, as the format asks, so that a program can
  // tell the file type from its opening bytes.
  const bool written = AddEntry(zip, "mimetype", kMimeType, false) &&
                       AddEntry(zip, "content.xml", ContentXml(sheets), true) &&
                       AddEntry(zip, "META-INF/manifest.xml", ManifestXml(), true);
  // Closed even after a failed entry, because this also releases minizip's handle; it must come
  // before the bytes are taken, as closing writes the central directory.
  const bool closed = zipClose(zip, nullptr) == ZIP_OK;
  return written && closed ? std::move(memory.bytes) : std::vector<uint8_t>();
}

bool WriteOds(const std::vector<Sheet>& sheets, const fs::path& target) {
  std::vector<uint8_t> bytes = OdsBytes(sheets);
  std::string error;
  if (bytes.empty()) {
    error = "cannot make the archive of " + target.string();
  } else if (toolfiles::WriteFile(target, std::move(bytes), &error)) {
    return true;
  }
  kqLog("odswriter", "%s", error.c_str());
  return false;
}

bool ConvertFolder(const fs::path& folder, const fs::path& target) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    // Takes regular files directly in the folder; the extension has to match in case.
    if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
  }
  // A folder that cannot be opened gives an empty loop with the code set, so this test comes
  // before the one for no files.
  if (ec) {
    kqLog("odswriter", "cannot list \"%s\": %s", folder.c_str(), ec.message().c_str());
    return false;
  }
  if (files.empty()) {
    kqLog("odswriter", "\"%s\" holds no sheets (no .tsv files)", folder.c_str());
    return false;
  }
  // Directory order is unspecified; sorting fixes the order of the sheets.
  std::sort(files.begin(), files.end());
  std::vector<Sheet> sheets;
  for (const fs::path& file : files) {
    std::string text, error;
    // One unreadable sheet ends the conversion before anything is written.
    if (!toolfiles::ReadText(file, kMaxSheetBytes, &text, &error)) {
      kqLog("odswriter", "%s", error.c_str());
      return false;
    }
    // The file name without its extension becomes the sheet's name: items.tsv gives "items".
    sheets.push_back({file.stem().string(), ParseTsv(text)});
  }
  return WriteOds(sheets, target);
}

}  // namespace odswriter
