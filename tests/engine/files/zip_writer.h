#pragma once
// Writes small zip archives for tests, benchmarks and fuzz seeds (minizip's writer).

#include <zip.h>
#include <zlib.h>

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ZipMember {
  std::string name;
  std::string data;
  bool deflate = false;
};

// Writes the members in order; false when the archive cannot be written.
inline bool WriteZip(const std::string& path, const std::vector<ZipMember>& members) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipMember& m : members) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zip, m.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     m.deflate ? Z_DEFLATED : 0, m.deflate ? Z_DEFAULT_COMPRESSION : 0, 0) == ZIP_OK;
    ok = ok && (m.data.empty() ||
                zipWriteInFileInZip(zip, m.data.data(), static_cast<unsigned>(m.data.size())) == ZIP_OK);
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// A spreadsheet: the zip of a "content.xml" whose first table holds `rows` (cells as given, each
// an already formed <table:table-cell> element or plain text for a simple text cell).
inline std::string OdsContent(const std::vector<std::vector<std::string>>& rows) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
      "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
      "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
      "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">";
  for (const std::vector<std::string>& row : rows) {
    xml += "<table:table-row>";
    for (const std::string& cell : row) {
      if (cell.rfind("<table:table-cell", 0) == 0) {
        xml += cell;
      } else {
        xml += "<table:table-cell office:value-type=\"string\"><text:p>" + cell + "</text:p></table:table-cell>";
      }
    }
    xml += "</table:table-row>";
  }
  xml += "</table:table></office:spreadsheet></office:body></office:document-content>";
  return xml;
}

inline bool WriteOds(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
  return WriteZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
                         {"content.xml", OdsContent(rows), true}});
}

}  // namespace testing_support
