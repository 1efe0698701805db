#include "data/ods_reader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "data/xml_bin_reader.h"
#include "data/xml_parser.h"
#include "engine/files/zip_io.h"
#include "runtime/error.h"
#include "runtime/log.h"

namespace {

// The names the table reader compares, by id.
class ContentReader : public XmlBinReader {
 public:
  void OnName(const String& name, int32_t id) override {
    if (name == "table:table") table = id;
    if (name == "table:name") tableName = id;
    if (name == "table:table-row") row = id;
    if (name == "table:table-cell") cell = id;
    if (name == "table:number-columns-repeated") repeated = id;
    if (name == "text:p") paragraph = id;
    if (name == "text:s") space = id;
    if (name == "text:c") spaceCount = id;
    if (name == "text:tab") tab = id;
    if (name == "text:line-break") lineBreak = id;
  }
  bool IsStart(int32_t id) const { return IsElementStart() && ElementId() == id && id >= 0; }

  int32_t table = -1;
  int32_t tableName = -1;
  int32_t row = -1;
  int32_t cell = -1;
  int32_t repeated = -1;
  int32_t paragraph = -1;
  int32_t space = -1;
  int32_t spaceCount = -1;
  int32_t tab = -1;
  int32_t lineBreak = -1;
  // What the document's space elements may still stand for.
  int64_t spacesLeft = OdsReader::kMaxSpaces;
};

// The spaces of a space element: "text:c" of them, one without it (a count below one counts as
// one, as a repeat count does).
void AppendSpaces(ContentReader& reader, WString& text) {
  int64_t count = 1;
  for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
    const XmlBinValue* value = reader.GetAttribute(i);
    if (value->nameId != reader.spaceCount) continue;
    count = std::max<int64_t>(1, value->AsInt());
    break;
  }
  if (count > reader.spacesLeft) {
    kqLog("ods", "%s: space elements stand for more than %d spaces; not read", reader.Source().CStr(),
          OdsReader::kMaxSpaces);
    ThrowGameError("ods: %s: space elements stand for more than %d spaces", reader.Source().CStr(),
                   OdsReader::kMaxSpaces);
  }
  reader.spacesLeft -= count;
  text.Append(std::u16string(static_cast<size_t>(count), u' '));
}

// The text of the current paragraph: its text nodes, nested ones (spans) included, with the
// characters the format keeps as elements: spaces past the first of a run (text:s), tabs
// (text:tab) and line breaks (text:line-break, code 10).
WString ParagraphText(ContentReader& reader) {
  WString text;
  XmlScope scope(reader);
  while (reader.NextNode()) {
    if (reader.NodeKind() == XmlNodeKind::Text) {
      text.Append(reader.NodeText().View());
    } else if (reader.IsStart(reader.space)) {
      AppendSpaces(reader, text);
    } else if (reader.IsStart(reader.tab)) {
      text.AppendChar(u'\t');
    } else if (reader.IsStart(reader.lineBreak)) {
      text.AppendChar(u'\n');
    }
  }
  return text;
}

void ReadTable(OdsSheet& sheet, ContentReader& reader) {
  int64_t startColumn = -1;  // the column right of the marker; -1 until the marker is seen
  while (reader.NextNode()) {
    if (!reader.IsStart(reader.row)) continue;
    XmlScope rowScope(reader);
    int64_t column = 0;
    bool headerRow = false;
    // The row is built apart and kept, key and cells together, only once it is whole: a row
    // without a key, or one that a broken document ends half-way, leaves the sheet as it was.
    bool kept = false;
    String key;
    const bool dataRow = startColumn >= 0;
    FixedArray<WString> cells;
    if (dataRow) cells.AllocateZeroed(sheet.columnNames.Count());
    while (reader.NextNode()) {
      if (!reader.IsStart(reader.cell)) continue;
      int64_t repeat = 1;
      for (int32_t i = 0; i < reader.AttributeCount(); ++i) {
        const XmlBinValue* value = reader.GetAttribute(i);
        if (value->nameId == reader.repeated) repeat = std::max<int64_t>(1, value->AsInt());
      }
      // The cell's own paragraphs: one inside a comment (office:annotation) is no cell text.
      const int32_t paragraphDepth = reader.Depth() + 1;
      XmlScope cellScope(reader);
      while (reader.NextNode()) {
        if (!reader.IsStart(reader.paragraph) || reader.Depth() != paragraphDepth) continue;
        const WString text = ParagraphText(reader);
        if (startColumn < 0) {
          if (text == u"table_start") {
            startColumn = column + 1;
            headerRow = true;
          }
        } else if (headerRow) {
          sheet.columnNames.Append(text.ToString());
        } else if (column == startColumn - 1) {
          // One key per row: a second paragraph in the key cell replaces the first, so that keys
          // and rows stay paired.
          key = text.ToString();
          kept = true;
        } else if (dataRow && column >= startColumn && column - startColumn < cells.Count()) {
          const int64_t first = column - startColumn;
          const int64_t last = std::min<int64_t>(first + repeat, cells.Count());
          for (int64_t c = first; c < last; ++c) cells[static_cast<int32_t>(c)] = text;
        }
      }
      column += repeat;
    }
    if (dataRow && kept) {
      sheet.rowKeys.Append(std::move(key));
      sheet.rows.Append(std::move(cells));
    }
  }
}

// Reads the current member whole; false (with a log line) when it is too large, cut short or
// damaged: such a member is not parsed at all.
bool ReadMember(unzFile zip, const unz_file_info64& info, const String& source, std::vector<uint8_t>& out) {
  if (info.uncompressed_size > OdsReader::kMaxContentBytes) {
    kqLog("ods", "%s: content.xml of %llu bytes is larger than %u; not read", source.CStr(),
          static_cast<unsigned long long>(info.uncompressed_size), OdsReader::kMaxContentBytes);
    return false;
  }
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    kqLog("ods", "%s: content.xml cannot be opened", source.CStr());
    return false;
  }
  out.assign(static_cast<size_t>(info.uncompressed_size), 0);
  size_t got = 0;
  int n = 1;
  while (got < out.size() && n > 0) {
    n = unzReadCurrentFile(zip, out.data() + got, static_cast<unsigned>(std::min<size_t>(out.size() - got, 1u << 20)));
    if (n > 0) got += static_cast<size_t>(n);
  }
  const int closed = unzCloseCurrentFile(zip);  // checks the CRC once everything was read
  if (n < 0 || got != out.size() || closed != UNZ_OK) {
    kqLog("ods", "%s: content.xml is damaged or cut short; not read", source.CStr());
    return false;
  }
  return true;
}

}  // namespace

void OdsReader::Open(const String& path) {
  std::vector<uint8_t> bytes;
  if (XmlReadWholeFile(path, false, bytes)) OpenMemory(bytes.data(), bytes.size(), path);
}

void OdsReader::OpenMemory(const void* data, size_t size, const String& source) {
  if (!data || size == 0) return;
  ZipWindow window;
  unzFile zip = zipOpenMemory(data, size, window);
  if (!zip) {
    kqLog("ods", "%s: not a spreadsheet (no zip archive)", source.CStr());
    return;
  }
  struct Closer {
    unzFile zip;
    ZipWindow& window;
    ~Closer() { zipCloseMemory(zip, window); }
  } closer{zip, window};
  unz_global_info64 global{};
  unzGetGlobalInfo64(zip, &global);
  for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024] = {};
    // minizip does not end a name that fills the buffer: the last byte stays the terminating zero.
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    if (String(name).ToLower() != "content.xml") continue;
    std::vector<uint8_t> content;
    if (ReadMember(zip, info, source, content)) ParseContent(content.data(), content.size(), source);
  }
}

void OdsReader::ParseContent(const void* data, size_t size, const String& source) {
  ContentReader reader;
  reader.LoadMemory(data, size, source);
  while (reader.NextNode()) {
    if (!reader.IsStart(reader.table)) continue;
    String name;
    for (int32_t i = 0; i < reader.AttributeCount() && name.IsEmpty(); ++i) {
      const XmlBinValue* value = reader.GetAttribute(i);
      if (value->nameId == reader.tableName) name = value->AsString().ToString();
    }
    if (name.IsEmpty()) continue;  // walked through, not kept
    if (sheets.Find(name)) {
      kqLog("ods", "%s: two sheets named \"%s\"", source.CStr(), name.CStr());
      ThrowGameError("ods: %s: two sheets named \"%s\"", source.CStr(), name.CStr());
    }
    OdsSheet* sheet = sheets.Insert(name, OdsSheet());
    XmlScope scope(reader);
    ReadTable(*sheet, reader);
  }
}
