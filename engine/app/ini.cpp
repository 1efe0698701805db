/*
 * Turns the bytes of an INI file into ordered sections and keys, answers lookups in them and
 * writes them back. LoadFromBytes picks the decoding and hands the text to Parse, which cuts it up
 * with NextLine and stores it through AddSection and SetKey or SetKeyWide. The flat functions
 * reach these objects through the cache behind iniOpen, so a value set without saving is still
 * seen by later getters using the same path text. Save writes the whole object, after putting a
 * damaged file's own bytes aside.
 */
#include "engine/app/ini.h"

#include <memory>

#include "engine/app/log.h"
#include "engine/files/file_manager.h"
#include "runtime/log.h"

namespace {

// Spelled out so that one test serves both 8-bit and 16-bit text and does not depend on the
// locale.
template <class Ch>
bool IsSpace(Ch c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class Ch>
std::basic_string_view<Ch> Trim(std::basic_string_view<Ch> s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The pair lets Parse convert names without knowing the character width; 8-bit text is already
// UTF-8 by then.
std::string ToUtf8(std::string_view s) { return std::string(s); }
std::string ToUtf8(std::u16string_view s) { return utf8FromWide(s); }

template <class Ch>
struct IniLine {
  std::basic_string_view<Ch> key;
  std::basic_string_view<Ch> value;
};

// Takes the line at `pos` (advanced past it and every CR and LF that follow) and splits it into
// key and value. A blank line or a comment yields an empty key. False at the end of the text.
template <class Ch>
bool NextLine(std::basic_string_view<Ch> text, size_t& pos, IniLine<Ch>& line) {
  if (pos >= text.size()) return false;
  size_t end = pos;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  const std::basic_string_view<Ch> raw = text.substr(pos, end - pos);
  // The whole run of line ends is skipped, so "a=1\r\n\r\nb=2" yields two lines and no blank one
  // between them.
  pos = end;
  while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) ++pos;

  line = {};
  size_t i = 0;
  while (i < raw.size() && IsSpace(raw[i])) ++i;
  // True with an empty key means "nothing here, go on"; returning false would end Parse's loop at
  // the first comment.
  if (i == raw.size() || raw[i] == ';') return true;
  size_t k = i;
  while (k < raw.size() && !IsSpace(raw[k]) && raw[k] != '=') ++k;
  // Blanks and '=' are skipped in any mixture: "x = = 5" gives the value "5", and a value can
  // never begin with '='. For "x=" this stops at the end of the line, where substr still gives an
  // empty view.
  size_t v = k;
  while (v < raw.size() && (IsSpace(raw[v]) || raw[v] == '=')) ++v;
  line.key = raw.substr(i, k - i);
  line.value = Trim(raw.substr(v));
  return true;
}

// A failed load still returns an object, an empty one. iniOpen caches it too, so a missing file is
// not looked for again until iniCloseAll.
std::unique_ptr<gINI> LoadedIni(std::string_view path) {
  auto ini = std::make_unique<gINI>(std::string(path));
  ini->Load();
  return ini;
}

using IniCache = std::unordered_map<std::string, std::unique_ptr<gINI>, NoCaseAsciiHash, NoCaseAsciiEqual>;

// The objects are held by pointer, so what iniOpen returned stays valid while the table grows.
IniCache& Cache() {
  static IniCache cache;
  return cache;
}

gIniKey* FindKey(std::string_view file, std::string_view section, std::string_view key) {
  gIniSection* s = iniOpen(file)->FindSection(section);
  return s ? s->FindKey(key) : nullptr;
}

template <class Str>
Str WithoutLeadingQuote(const Str& value) {
  return (!value.empty() && value[0] == '"') ? value.substr(1) : value;
}

}  // namespace

// ---- gIniKey ----

const std::string& gIniKey::GetValue() {
  // Empty means "not made yet" here: the UTF-8 form is converted on the first request and then
  // kept, which is why the getters are not const.
  if (value_.empty() && !wide_.empty()) value_ = utf8FromWide(wide_);
  return value_;
}

const std::u16string& gIniKey::GetWideValue() {
  if (wide_.empty() && !value_.empty()) wide_ = wideFromUtf8(value_);
  return wide_;
}

void gIniKey::Write(std::string& out) {
  out.append(name_).append("=").append(GetValue()).append("\r\n");
}

// ---- gIniSection ----

gIniKey* gIniSection::FindKey(std::string_view name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &keys_[it->second];
}

// Finds the key or adds an empty one at the end. A key that exists keeps its place in keys_, so
// changing a value does not reorder the saved file.
gIniKey& gIniSection::Slot(std::string_view name) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    gIniKey& key = keys_[it->second];
    key.name_ = std::string(name);
    return key;
  }
  // The size before the addition is the index of the new key. Keys are appended and not removed,
  // so stored indexes stay right, and a deque keeps pointers from FindKey valid as it grows at the
  // end.
  index_.emplace(std::string(name), keys_.size());
  return keys_.emplace_back(std::string(name), std::string());
}

void gIniSection::SetKey(std::string_view name, std::string value) {
  gIniKey& key = Slot(name);
  key.value_ = std::move(value);
  // The other form must go, or GetWideValue would return the previous value. SetKeyWide does the
  // reverse.
  key.wide_.clear();
}

void gIniSection::SetKeyWide(std::string_view name, std::u16string value) {
  gIniKey& key = Slot(name);
  key.value_.clear();
  key.wide_ = std::move(value);
}

void gIniSection::Write(std::string& out) {
  out.append("[").append(name_).append("]\r\n");
  for (gIniKey& key : keys_) key.Write(out);
}

// ---- gINI ----

gIniSection* gINI::FindSection(std::string_view name) {
  if (name.empty()) name = kIniDefaultSection;
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &sections_[it->second];
}

gIniSection& gINI::AddSection(std::string_view name) {
  if (name.empty()) name = kIniDefaultSection;
  // A header that occurs twice in a file leads back to the first section, so the keys of both are
  // merged and a later duplicate replaces the earlier value.
  if (gIniSection* s = FindSection(name)) return *s;
  index_.emplace(std::string(name), sections_.size());
  return sections_.emplace_back(std::string(name));
}

void gINI::SetString(std::string_view section, std::string_view key, std::string value) {
  AddSection(section).SetKey(key, std::move(value));
  // Set here and not in SetKey, which Parse also calls: a file that was merely loaded stays
  // unmodified.
  dirty_ = true;
}

void gINI::Load() {
  std::vector<uint8_t> bytes;
  // An INI file is named by the engine: a path of its own (the user folder's files) or a data name.
  if ((fileIsAbsolutePath(path_) ? fileLoadPath(path_, bytes) : fileLoad(path_, bytes)) == 0) {
    dbgPrint(0, "Cannot load ini from file (%s)", path_.c_str());
    return;
  }
  LoadFromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void gINI::LoadFromBytes(std::string_view data) {
  if (data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0xFF &&
      static_cast<unsigned char>(data[1]) == 0xFE) {
    const std::string_view body = data.substr(2);
    // The division drops an odd last byte: a body of 5 bytes gives 2 characters.
    std::u16string wide(body.size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
      // Low byte first: the bytes 41 04 become 0x0441. The casts to unsigned char keep a byte of
      // 0x80 or more from being sign-extended into the other half.
      wide[i] = static_cast<char16_t>(static_cast<unsigned char>(body[2 * i]) |
                                      (static_cast<unsigned char>(body[2 * i + 1]) << 8));
    }
    ParseKQBufferWide(wide);
  } else if (data.size() >= 3 && data.substr(0, 3) == "\xEF\xBB\xBF") {
    ParseKQBuffer(data.substr(3));
  } else {
    dbgPrint(1, "Performance warning: please use utf-8 or utf-16 files with signatures (%s)\n", path_.c_str());
    // UTF-8 has to be tried first, because code page 1251 text cannot be told from it by a mark.
    // Plain ASCII passes this test and reads the same either way.
    if (strIsValidUtf8(data)) {
      ParseKQBuffer(data);
    } else {
      ParseKQBuffer(utf8FromCp1251(data));
    }
  }
  // The bytes are kept complete with their encoding mark, so the copy made by KeepDamagedCopy
  // matches the file. It must be a copy, since Load's buffer ends with Load.
  if (damaged_) original_ = data;
}

template <class Ch>
void gINI::Parse(std::basic_string_view<Ch> text) {
  constexpr bool kWide = sizeof(Ch) == 2;
  gIniSection* current = nullptr;  // "kqengine_default_section", added with its first key
  size_t pos = 0;
  IniLine<Ch> line;
  while (NextLine(text, pos, line)) {
    if (line.key.empty()) continue;
    if (line.key[0] == '[') {
      // The key stops at the first blank, so "[my section]" arrives here as "[my", has no ']' and
      // counts as invalid. In "[main]x" the text after the bracket is ignored.
      const size_t close = line.key.find(Ch(']'));
      const std::basic_string_view<Ch> name =
          close == std::basic_string_view<Ch>::npos ? std::basic_string_view<Ch>()
                                                   : Trim(line.key.substr(1, close - 1));
      if (name.empty()) {
        // Reading on keeps the keys after the line (in the section before it): stopping here would
        // lose them at the next save. The file as it was is copied aside before that save.
        kqLog("ini", "%s: invalid section header \"%s\" skipped; the file will be copied to \"%s.bak\" before it is saved",
              path_.c_str(), ToUtf8(line.key).c_str(), path_.c_str());
        damaged_ = true;
        continue;
      }
      current = &AddSection(ToUtf8(name));
      continue;
    }
    // Added on demand, so a file that starts with a header does not gain an empty default section
    // when saved.
    if (!current) current = &AddSection(kIniDefaultSection);
    const std::string key = ToUtf8(line.key);
    if (line.value.empty()) {
      if constexpr (kWide) {
        dbgPrint(4, "Warning (gIniKey): Key wihout a value (KQ)!\n");
      } else {
        dbgPrint(4, "(gIniKey): Key wihout a value (%s)!\n", key.c_str());
      }
    }
    // 16-bit values are stored unconverted; GetValue makes the UTF-8 form if it is wanted.
    if constexpr (kWide) {
      current->SetKeyWide(key, std::u16string(line.value));
    } else {
      current->SetKey(key, std::string(line.value));
    }
  }
}

void gINI::ParseKQBuffer(std::string_view text) { Parse(text); }

void gINI::ParseKQBufferWide(std::u16string_view text) { Parse(text); }

size_t gINI::Save(bool force) {
  if (!dirty_ && !force) return 0;
  // The copy comes before the write, which would destroy the lines that were skipped. If it fails,
  // the file and the dirty flag stay as they are, so a later save can try again.
  if (damaged_ && !KeepDamagedCopy()) return 0;
  const std::string out = Serialize();
  if (cFileManager::Instance()->SaveFile(path_, out.data(), out.size()) != out.size()) return 0;
  dirty_ = false;
  return out.size();
}

bool gINI::KeepDamagedCopy() {
  // Text given straight to ParseKQBuffer or ParseKQBufferWide can mark the object damaged without
  // any bytes being kept; then there is nothing to copy and the save may go on.
  if (!original_.empty()) {
    const std::string copy = path_ + ".bak";
    if (cFileManager::Instance()->SaveFile(copy, original_.data(), original_.size()) != original_.size()) {
      kqLog("ini", "%s was not saved: the file as it was cannot be copied to \"%s\" first", path_.c_str(),
            copy.c_str());
      return false;
    }
    kqLog("ini", "%s: the file as it was is kept as \"%s\"", path_.c_str(), copy.c_str());
  }
  // Later saves skip the copy, and the memory held for it is given back.
  damaged_ = false;
  original_.clear();
  original_.shrink_to_fit();
  return true;
}

std::string gINI::Serialize() {
  std::string out = "\xEF\xBB\xBF";
  for (gIniSection& section : sections_) section.Write(out);
  return out;
}

std::vector<std::string> gINI::GetSectionNames() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const gIniSection& section : sections_) names.push_back(section.GetName());
  return names;
}

// ---- flat functions ----

gINI* iniOpen(std::string_view path) {
  IniCache& cache = Cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second.get();
  std::unique_ptr<gINI> ini = LoadedIni(path);  // loaded before it is cached: loading may read others
  return cache.insert_or_assign(std::string(path), std::move(ini)).first->second.get();
}

std::string iniGetString(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view def) {
  gIniKey* k = FindKey(file, section, key);
  return k ? WithoutLeadingQuote(k->GetValue()) : std::string(def);
}

std::u16string iniGetWideString(std::string_view file, std::string_view section, std::string_view key,
                                 std::u16string_view def) {
  // An empty key name goes straight to `def`, without opening the file.
  gIniKey* k = key.empty() ? nullptr : FindKey(file, section, key);
  return k ? WithoutLeadingQuote(k->GetWideValue()) : std::u16string(def);
}

// Numbers are read from the text iniGetString gives (without its leading quote), so that a value
// stored quoted reads back as its number.
int32_t iniGetInt(std::string_view file, std::string_view section, std::string_view key, int32_t def) {
  gIniKey* k = FindKey(file, section, key);
  return k ? strParseInt(WithoutLeadingQuote(k->GetValue())) : def;
}

float iniGetFloat(std::string_view file, std::string_view section, std::string_view key, float def) {
  gIniKey* k = FindKey(file, section, key);
  return k ? strParseFloat(WithoutLeadingQuote(k->GetValue())) : def;
}

std::vector<std::string> iniGetSectionNames(std::string_view file) { return iniOpen(file)->GetSectionNames(); }

// The change is made in the cached object. With `save` false it lasts until iniCloseAll unless
// something saves the object first.
void iniSetString(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value, bool save) {
  gINI* ini = iniOpen(file);
  ini->SetString(section, key, std::string(value));
  if (save) iniSave(ini);
}

void iniSetInt(std::string_view file, std::string_view section, std::string_view key, int32_t value,
               bool save) {
  iniSetString(file, section, key, strFromInt(value), save);
}

size_t iniSave(gINI* ini) { return ini ? ini->Save(true) : 0; }

// Destroys the objects, so pointers obtained from iniOpen, and the sections and keys reached
// through them, must not be used afterwards.
void iniCloseAll() { Cache().clear(); }
