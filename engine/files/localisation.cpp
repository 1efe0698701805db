/*
 * Turns one spreadsheet into a table of texts by lower-case key, for one language and variant, and
 * answers lookups from it. Load finds the file through the file manager, ReadContent unpacks its
 * XML, and locParseContent picks the language's column and fills the table. The first lookup
 * triggers the load; after that a changed language or a Reload reads the file again.
 * g_currentLanguage also steers the folders the file manager searches, so it has to be set before
 * a load. A separate legacy INI file can serve keys the table lacks.
 */
#include "engine/files/localisation.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <vector>

#include "engine/files/file_manager.h"
#include "engine/files/file_settings.h"
#include "engine/files/localisation_testing.h"
#include "engine/files/zip_io.h"
#include "runtime/log.h"
#include "runtime/text.h"

namespace {

constexpr std::string_view kTableFile = "data/localization.ods";
constexpr std::string_view kLegacyFile = "data/translation.ini";
constexpr uint64_t kMaxContentBytes = 64u << 20;  // a table's XML is a few megabytes at most
// Caps one cell's step, so a huge repeat count in the file cannot overflow the 64-bit column sums.
constexpr int32_t kMaxRepeat = 1 << 20;

std::string g_currentLanguage;
bool g_legacy = true;  // game.ini [engine] LegacyTranslation, read when the localisation is made

// The text of a paragraph: its character data, spans included; <text:s/> gives its blanks,
// <text:tab/> a tab and <text:line-break/> a line break.
void AppendParagraph(pugi::xml_node node, std::string& out) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (std::string_view(child.name()) == "text:s") {
      const int n = child.attribute("text:c").as_int(1);
      out.append(static_cast<size_t>(n > 0 && n < 1024 ? n : 1), ' ');
    } else if (std::string_view(child.name()) == "text:tab") {
      out.push_back('\t');
    } else if (std::string_view(child.name()) == "text:line-break") {
      out.push_back('\n');
    } else {
      AppendParagraph(child, out);
    }
  }
}

// A cell's text: its paragraphs, one per line.
std::string CellText(pugi::xml_node cell) {
  std::string text;
  bool first = true;
  for (pugi::xml_node p : cell.children("text:p")) {
    // Tested with a flag and not by text being empty, so that an empty first paragraph keeps its
    // line: "", "b" gives "\nb".
    if (!first) text.push_back('\n');
    AppendParagraph(p, text);
    first = false;
  }
  return text;
}

int32_t CellSpan(pugi::xml_node cell) {
  const pugi::xml_attribute repeated = cell.attribute("table:number-columns-repeated");
  if (!repeated) return 1;
  const int32_t n = strParseInt(repeated.value());
  return n < 1 ? 1 : (n > kMaxRepeat ? kMaxRepeat : n);
}

// The rows of a table, row groups and header rows included, in document order.
void CollectRows(pugi::xml_node parent, std::vector<pugi::xml_node>& rows) {
  // Rows themselves are not entered, so a table nested in a cell adds none. The first row
  // collected serves as the title row.
  for (pugi::xml_node child : parent.children()) {
    const std::string_view name = child.name();
    if (name == "table:table-row") {
      rows.push_back(child);
    } else if (name == "table:table-header-rows" || name == "table:table-rows" || name == "table:table-row-group") {
      CollectRows(child, rows);
    }
  }
}

// The column of the language in the title row. A cell repeated across columns stands for that many
// columns (an office suite writes equal adjacent titles so); the first of them counts.
int64_t LanguageColumn(pugi::xml_node titleRow, std::string_view language) {
  int64_t column = 0;
  int64_t english = -1;
  // With titles "key", "tag", "en" repeated twice and "de", the cells start at columns 0, 1, 2 and
  // 4: "de" gives 4, and "fr", which is absent, falls back to "en" at 2.
  for (pugi::xml_node cell : titleRow.children("table:table-cell")) {
    const std::string text = CellText(cell);
    if (strEqualNoCaseAscii(text, language)) return column;
    if (strEqualNoCaseAscii(text, "en")) english = column;
    column += CellSpan(cell);
  }
  // Column 0 holds the keys and is never read as a value, so without the language and "en" the
  // keys load with empty texts.
  return english >= 0 ? english : 0;
}

// Reads "content.xml" of a spreadsheet held in memory; false when it is not there or broken.
bool ReadContent(const std::vector<uint8_t>& ods, std::string& xml) {
  ZipWindow window;
  unzFile archive = zipOpenMemory(ods.data(), ods.size(), window);
  if (!archive) return false;
  bool ok = false;
  unz_file_info64 info{};
  if (unzLocateFile(archive, "content.xml", 0) == UNZ_OK &&
      unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
      info.uncompressed_size <= kMaxContentBytes && unzOpenCurrentFile(archive) == UNZ_OK) {
    xml.assign(static_cast<size_t>(info.uncompressed_size), '\0');
    size_t done = 0;
    while (done < xml.size()) {
      // One call may give fewer bytes than asked. 0 or an error ends the loop with done short,
      // which makes the result false. The data must be read to the end, as minizip compares the
      // CRC only then.
      const int n = unzReadCurrentFile(archive, xml.data() + done, static_cast<unsigned>(xml.size() - done));
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ok = done == xml.size() && unzCloseCurrentFile(archive) == UNZ_OK;  // the close checks the CRC
  }
  zipCloseMemory(archive, window);
  return ok;
}

class cLocalisationImpl final : public cLocalisation {
 public:
  cLocalisationImpl() { g_legacy = fileSettings().iniInt("game.ini", "engine", "LegacyTranslation", 1) != 0; }

  bool Load() override {
    loaded_ = true;  // even when the load fails, so that a lookup does not try again
    // Emptied before anything can fail, so a failed load leaves no texts of the earlier language.
    // Pointers that FindText gave out are invalid from here on.
    table_.clear();
    if (language_.empty()) language_ = locGetCurrentLanguage();
    cFileManager* files = cFileManager::Instance();
    const std::string path = files->FindFile(kTableFile);
    if (path.empty()) return false;
    std::vector<uint8_t> ods;
    std::string xml;
    if (files->LoadPath(path, ods) == 0 || !ReadContent(ods, xml)) {
      kqLog("loc", "\"%s\" is not a readable spreadsheet; no localised texts", path.c_str());
      return false;
    }
    if (!locParseContent(xml, language_, variant_, table_)) {
      kqLog("loc", "\"%s\" holds no readable table; no localised texts", path.c_str());
      return false;
    }
    return true;
  }

  void EnsureLoaded() override {
    if (!loaded_) Load();
  }

  void SetLanguage(std::string_view language, std::string_view variant) override {
    if (strEqualNoCaseAscii(language, language_) && variant == variant_) return;
    language_ = std::string(language);
    variant_ = std::string(variant);
    // Before the first load the new values are only stored; the first lookup then loads with them.
    if (loaded_) Load();
  }

  // With nothing loaded there is nothing to renew, which counts as success; cFileManager::OpenPack
  // passes this result on.
  bool Reload() override { return loaded_ ? Load() : true; }

  // The pointer leads into table_ and holds until the next load. Null means the key has no row; a
  // row without text in this language gives an empty string, so GetText returns that and not its
  // default.
  const std::u16string* FindText(std::string_view key) override {
    EnsureLoaded();
    auto it = table_.find(strLowerAscii(key));
    return it == table_.end() ? nullptr : &it->second;
  }

  std::u16string GetText(std::string_view key, std::u16string_view def) override {
    const std::u16string* text = FindText(key);
    return text ? *text : std::u16string(def);
  }

  std::string GetTextUtf8(std::string_view key, std::string_view def) override {
    const std::u16string* text = FindText(key);
    return text ? utf8FromWide(*text) : std::string(def);
  }

  std::string GetLanguage() override { return language_; }

 private:
  std::string language_;
  std::string variant_;
  std::unordered_map<std::string, std::u16string> table_;
  bool loaded_ = false;
};

}  // namespace

template <>
cLocalisation* cSingleton<cLocalisation>::Create() {
  return new cLocalisationImpl;
}

bool locParseContent(std::string_view xml, std::string_view language, std::string_view variant,
                     std::unordered_map<std::string, std::u16string>& table) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size())) return false;
  const pugi::xml_node sheet = doc.child("office:document-content")
                                   .child("office:body")
                                   .child("office:spreadsheet")
                                   .child("table:table");
  if (!sheet) return false;
  std::vector<pugi::xml_node> rows;
  CollectRows(sheet, rows);
  if (rows.empty()) return true;
  const int64_t languageColumn = LanguageColumn(rows.front(), language);

  for (pugi::xml_node row : rows) {
    std::string key;
    std::string tag;
    std::string value;
    int64_t column = 0;
    // A cell covers the columns from column to column + span - 1. One at column 2 with span 3
    // covers 2 to 4, so for languageColumn 4 the distance 2 is below 3 and its text is the value.
    for (pugi::xml_node cell : row.children("table:table-cell")) {
      const int32_t span = CellSpan(cell);
      if (column == 0) {
        key = strLowerAscii(CellText(cell));
      } else if (column == 1) {
        tag = CellText(cell);
      } else if (column >= 2 && languageColumn >= column && languageColumn - column < span) {
        value = CellText(cell);
        break;
      }
      column += span;
      // Past the language column nothing more is needed, but the tag in column 1 must be seen even
      // when languageColumn is 0.
      if (column > languageColumn && column > 1) break;
    }
    // A row without a tag fits every variant. As the first fitting row wins, a tagged row must
    // stand above the untagged one of the same key: with "m" above "", variant "m" takes the first
    // and variant "" the second.
    if (key.empty() || (!tag.empty() && !strEqualNoCaseAscii(tag, variant))) continue;
    table.try_emplace(std::move(key), wideFromUtf8(value));  // the first row of a key counts
  }
  return true;
}

void locSetLanguage(std::string_view code) {
  // Set before SetLanguage, which may load at once: the search for the spreadsheet asks
  // locGetCurrentLanguage for its language folders and would otherwise look in the old ones.
  g_currentLanguage = std::string(code);
  cLocalisation::Instance()->SetLanguage(code, "");
}

std::string locGetCurrentLanguage() {
  return g_currentLanguage.empty() ? fileSettings().systemLanguage() : g_currentLanguage;
}

// Loads nothing: the table keeps its language, while file searches follow the system language from
// the next one on.
void locResetLanguage() { g_currentLanguage.clear(); }

std::u16string locGetLegacyText(std::string_view key, std::u16string_view def) {
  cLocalisation::Instance();  // reads the switch when it is made
  if (!g_legacy) return std::u16string(def);
  return fileSettings().iniWideString(kLegacyFile, "", key, def);
}

std::u16string locGetTextOrLegacy(std::string_view key, std::u16string_view def) {
  // An empty text in the table still counts as found, so the legacy file is asked only for keys
  // without a row.
  if (const std::u16string* text = cLocalisation::Instance()->FindText(key)) return *text;
  return locGetLegacyText(key, def);
}
