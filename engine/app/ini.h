#pragma once
// INI files: the engine's settings dialect ("game.ini", "profgame.ini", "KQEngine.ini", sound
// scripts, the legacy translation file).
//
// A file is read whole through the file manager (a relative path is a data name: the language
// folder first, then the program folder, resource packs included) and kept in memory. It may be
// UTF-16 little-endian with the FF FE mark, UTF-8 with the EF BB BF mark, or unmarked: then UTF-8
// when it is valid UTF-8, else Windows code page 1251. Lines end with CR, LF or both; blank lines and lines starting with ';' are skipped.
// A line is "key value", the key running to the first blank or '=', the value starting after the
// blanks and '=' that follow (so "my key = 5" is key "my", value "key = 5"). "[name]" opens a
// section; keys before the first header belong to the section "kqengine_default_section", as does
// every lookup with an empty section name. Section and key names compare ASCII-case-insensitively.
// An invalid header ("[main", "[]", "[ main ]") is skipped with a log line and the reading goes on,
// the keys after it staying in the section before it. Such a damaged file is copied as it was to
// "<path>.bak" before it is first saved over; when that copy cannot be made, it is not saved.
//
// Files are always saved as UTF-8 with the mark and CR LF line ends, sections and keys in the order
// they were first added and in their first spellings. A save replaces the file atomically, so a
// failed write leaves the old file as it was.
//
// The flat functions keep one object per path text (ASCII-case-insensitive) from its first use to
// iniCloseAll; the same file reached by two different path texts is loaded twice. Getters return
// owned texts, so a result stays valid however many calls follow. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/text.h"

inline constexpr std::string_view kIniDefaultSection = "kqengine_default_section";

class gIniKey {
 public:
  gIniKey(std::string name, std::string value) : name_(std::move(name)), value_(std::move(value)) {}
  gIniKey(std::string name, std::u16string wideValue)
      : name_(std::move(name)), wide_(std::move(wideValue)) {}

  const std::string& GetName() const { return name_; }
  // The 8-bit (UTF-8) value; made from the wide value and kept when it is empty.
  const std::string& GetValue();
  // The wide value; made from the 8-bit value and kept when it is empty.
  const std::u16string& GetWideValue();
  // Appends "name=value\r\n".
  void Write(std::string& out);

 private:
  friend class gIniSection;
  std::string name_;
  std::string value_;
  std::u16string wide_;
};

class gIniSection {
 public:
  explicit gIniSection(std::string name) : name_(std::move(name)) {}

  const std::string& GetName() const { return name_; }
  gIniKey* FindKey(std::string_view name);
  // Adds the key, or replaces the spelling and both values of a key of that name.
  void SetKey(std::string_view name, std::string value);
  void SetKeyWide(std::string_view name, std::u16string value);
  // Appends "[name]\r\n" and every key.
  void Write(std::string& out);
  size_t KeyCount() const { return keys_.size(); }

 private:
  gIniKey& Slot(std::string_view name);

  std::string name_;
  std::deque<gIniKey> keys_;  // in the order they were added
  std::unordered_map<std::string, size_t, NoCaseAsciiHash, NoCaseAsciiEqual> index_;
};

class gINI {
 public:
  explicit gINI(std::string path) : path_(std::move(path)) {}
  gINI(const gINI&) = delete;
  gINI& operator=(const gINI&) = delete;

  // Reads the file through the file manager and parses it by its encoding. A missing or empty
  // file leaves the object empty (and says so at debug level 0).
  void Load();
  // Parses a whole file's bytes by their encoding (the mark, else UTF-8 or code page 1251).
  void LoadFromBytes(std::string_view data);
  // Parses 8-bit (UTF-8) text, or 16-bit text whose values stay 16-bit. An invalid header is
  // skipped and marks the file damaged.
  void ParseKQBuffer(std::string_view text);
  void ParseKQBufferWide(std::u16string_view text);
  // Writes the file when it is dirty or `force` is set; returns the bytes written, 0 when nothing
  // was written (the dirty flag then stays). A damaged file is first copied to "<path>.bak".
  size_t Save(bool force);
  // The file as Save writes it.
  std::string Serialize();
  std::vector<std::string> GetSectionNames() const;

  const std::string& GetPath() const { return path_; }
  bool IsDirty() const { return dirty_; }
  // The section of that name (the default section for an empty name); nullptr when missing.
  gIniSection* FindSection(std::string_view name);
  gIniSection& AddSection(std::string_view name);
  // Adds or replaces a key and marks the file dirty.
  void SetString(std::string_view section, std::string_view key, std::string value);

 private:
  template <class Ch>
  void Parse(std::basic_string_view<Ch> text);
  // Writes the damaged file's bytes as read to "<path>.bak" (once); false when that fails.
  bool KeepDamagedCopy();

  std::string path_;
  std::deque<gIniSection> sections_;  // in the order they were added
  std::unordered_map<std::string, size_t, NoCaseAsciiHash, NoCaseAsciiEqual> index_;
  bool dirty_ = false;
  bool damaged_ = false;  // a line was skipped: the file did not parse whole
  std::string original_;  // the damaged file's bytes as read, until they are copied aside
};

// The cached object of a path, loaded on its first use.
gINI* iniOpen(std::string_view path);

// The key's value; a value that begins with '"' loses that one character (a closing quote stays).
// `def` when the section or the key is missing; an existing key with an empty value gives "".
std::string iniGetString(std::string_view file, std::string_view section, std::string_view key,
                         std::string_view def);
// The same for the wide value; `def` also for an empty key name.
std::u16string iniGetWideString(std::string_view file, std::string_view section, std::string_view key,
                                 std::u16string_view def);
// strParseInt / strParseFloat of the text iniGetString gives (a leading quote dropped); `def` when
// the key is missing ("x=" gives 0).
int32_t iniGetInt(std::string_view file, std::string_view section, std::string_view key, int32_t def);
float iniGetFloat(std::string_view file, std::string_view section, std::string_view key, float def);
// A text that may be localised: the value itself (UTF-8 to 16-bit), or for a value beginning with
// '#' the localisation's text of that whole value as key, then the legacy translation file's, then
// `def`. An empty value, "#UNK" and a missing key give `def`.
std::u16string iniGetLocalizedText(std::string_view file, std::string_view section, std::string_view key,
                                   std::u16string_view def);
// Every section name, in list order.
std::vector<std::string> iniGetSectionNames(std::string_view file);

// Finds or adds the section, adds or replaces the key, and with `save` writes the file at once.
void iniSetString(std::string_view file, std::string_view section, std::string_view key,
                  std::string_view value, bool save);
void iniSetInt(std::string_view file, std::string_view section, std::string_view key, int32_t value,
               bool save);
// Writes the file even when it is not dirty; returns the bytes written (0 on failure).
size_t iniSave(gINI* ini);
// Forgets every cached file without saving.
void iniCloseAll();
