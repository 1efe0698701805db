/*
 * Checks the INI reader and writer, mostly through the functions that take a path, section and
 * key. These work on objects cached by path: the first use reads the file, setters change the
 * object in memory, and the disk is touched only on a save. The tests therefore compare the file's
 * bytes with what the getters give, and call iniCloseAll where a fresh read from disk is wanted.
 */
#include "engine/app/ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/log.h"
#include "runtime/text.h"
#include "tests/engine/app/engine_env.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::ReadFile;

// Puts the FF FE mark first and then each unit with its low byte before its high byte: U+041F
// becomes 1F 04.
std::string Utf16Le(std::u16string_view text) {
  std::string out = "\xFF\xFE";
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

class IniFiles : public ::testing::Test {
 protected:
  // The verbosity is global to the process, so each test starts from the unread state and raises
  // it where it looks for messages.
  void SetUp() override { dbgSetVerbosity(kVerbosityUnread); }
  EngineEnv env;
};

TEST_F(IniFiles, EveryEncodingReadsTheSameKeys) {
  // "[Main]", "Title=Привет", "count = 7" in each of the forms the engine reads.
  const std::u16string text = u"[Main]\r\nTitle=\u041f\u0440\u0438\u0432\u0435\u0442\r\ncount = 7\r\n";
  const std::string utf8 = utf8FromWide(text);
  // One byte for each Cyrillic letter. These bytes are not valid UTF-8, which lets a reader tell
  // the two unmarked forms apart.
  const std::string cp1251 = "[Main]\r\nTitle=\xCF\xF0\xE8\xE2\xE5\xF2\r\ncount = 7\r\n";
  struct Case {
    const char* file;
    std::string bytes;
    bool warned;
  };
  // The warning is expected exactly for the two files without a signature; the text must come out
  // the same for all four.
  const Case cases[] = {
      {"utf16.ini", Utf16Le(text), false},
      {"utf8bom.ini", "\xEF\xBB\xBF" + utf8, false},
      {"utf8.ini", utf8, true},
      {"cp1251.ini", cp1251, true},
  };
  // SetUp left the verbosity unread, so it is set here for the warning to be seen.
  dbgSetVerbosity(1);
  for (const Case& c : cases) {
    // A new capture for each case keeps one file's warning from counting for the next.
    LogCapture log;
    const std::string path = env.WriteProgramFile(c.file, c.bytes);
    EXPECT_EQ(iniGetString(path, "main", "TITLE", "-"), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")
        << c.file;
    EXPECT_EQ(iniGetWideString(path, "MAIN", "title", u"-"), u"\u041f\u0440\u0438\u0432\u0435\u0442") << c.file;
    EXPECT_EQ(iniGetInt(path, "Main", "count", -1), 7) << c.file;
    // Lookups ignore case, but the section is listed in the spelling of the file.
    EXPECT_EQ(iniGetSectionNames(path), std::vector<std::string>{"Main"}) << c.file;
    EXPECT_EQ(log.Contains("Performance warning: please use utf-8 or utf-16 files with signatures"), c.warned)
        << c.file;
  }
}

TEST_F(IniFiles, SavingWritesTheMarkCrLfAndTheFirstSpellings) {
  // Read with CR-only line ends; written back as UTF-8 with the mark and CR LF.
  const std::string path = env.WriteProgramFile("prefs.ini", "\xEF\xBB\xBF[Main]\rName=Value\r\r[Other]\rA=1\r");
  // With false as the last argument the change stays in the cached object, which the later calls
  // on the same path share.
  iniSetString(path, "MAIN", "extra", "x y", false);
  iniSetString(path, "other", "a", "2", false);  // replaces the key's spelling and value
  iniSetString(path, "", "loose", "1", false);    // the default section
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF[Main]\rName=Value\r\r[Other]\rA=1\r") << "not saved yet";
  // iniOpen gives back the cached object with the three changes; a new read would have nothing to
  // save.
  EXPECT_GT(iniSave(iniOpen(path)), 0u);
  // The new key goes to the end of its section, the blank line is dropped, and the default
  // section, created last, is written last under its real name.
  EXPECT_EQ(ReadFile(path),
            "\xEF\xBB\xBF[Main]\r\nName=Value\r\nextra=x y\r\n[Other]\r\na=2\r\n"
            "[kqengine_default_section]\r\nloose=1\r\n");
  EXPECT_FALSE(iniOpen(path)->IsDirty());

  // What was saved reads back the same, and a UTF-16 file is saved as UTF-8 too.
  iniCloseAll();
  EXPECT_EQ(iniGetString(path, "main", "EXTRA", ""), "x y");
  EXPECT_EQ(iniGetString(path, "", "loose", ""), "1");
  const std::string wide = env.WriteProgramFile("wide.ini", Utf16Le(u"[S]\r\nk=\u00e9\r\n"));
  // One saved change rewrites the whole file, so the untouched key is converted too: U+00E9
  // becomes the bytes C3 A9.
  iniSetInt(wide, "S", "n", -3, true);
  EXPECT_EQ(ReadFile(wide), "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\nn=-3\r\n");
}

TEST_F(IniFiles, AnInvalidHeaderIsSkippedWithALogLineAndTheKeysAfterItAreKept) {
  struct Case {
    const char* header;
    bool valid;
  };
  // Text after the closing bracket is accepted. A missing bracket, an empty name and blanks around
  // the name make the header invalid.
  const Case cases[] = {{"[main]", true}, {"[main", false}, {"[]", false},
                        {"[ main ]", false}, {"[main]junk", true}, {"[ ]", false}};
  int n = 0;
  for (const Case& c : cases) {
    LogCapture log;
    // Each case needs its own file name, because a reused path would be answered from the cache
    // with the earlier case's keys.
    const std::string file = "h" + std::to_string(n++) + ".ini";
    const std::string path =
        env.WriteProgramFile(file, std::string("before=1\n") + c.header + "\nafter=2\n[next]\nlast=3\n");
    EXPECT_EQ(iniGetInt(path, "", "before", 0), 1) << c.header;
    // A skipped header does not change the current section. With "[main" the key "after" lands in
    // the default section beside "before"; with "[main]" it lands in main.
    EXPECT_EQ(iniGetInt(path, "main", "after", 0), c.valid ? 2 : 0) << c.header;
    EXPECT_EQ(iniGetInt(path, "", "after", 0), c.valid ? 0 : 2) << c.header << ": kept in the section before it";
    EXPECT_EQ(iniGetInt(path, "next", "last", 0), 3) << c.header << ": the reading goes on";
    EXPECT_EQ(log.Contains(path + ": invalid section header \"["), !c.valid) << c.header;
    EXPECT_FALSE(log.Contains("message box")) << c.header << ": a damaged file is no reason to stop the player";
  }
}

TEST_F(IniFiles, ADamagedFileIsKeptAsABakBeforeItIsFirstSavedOver) {
  // The empty header "[]" is the damage. It is skipped, so y stays in main after x, and the new w
  // follows y.
  const std::string damaged = "\xEF\xBB\xBF[main]\r\nx=10\r\n[]\r\ny=20\r\n[engine]\r\nz=1\r\n";
  const std::string path = env.WriteProgramFile("user.ini", damaged);
  iniSetInt(path, "main", "w", 5, true);
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF[main]\r\nx=10\r\ny=20\r\nw=5\r\n[engine]\r\nz=1\r\n")
      << "every key is saved back";
  EXPECT_EQ(ReadFile(path + ".bak"), damaged) << "the file as it was";

  // Once saved whole, the file is no longer damaged: the copy is not made again.
  env.WriteProgramFile("user.ini.bak", "an older copy");
  // The planted text would be replaced if this second save made a copy again.
  iniSetInt(path, "main", "w", 6, true);
  EXPECT_EQ(ReadFile(path + ".bak"), "an older copy");

  // A clean file gets no copy; one whose copy cannot be written is not saved over.
  const std::string clean = env.WriteProgramFile("clean.ini", "[a]\nb=1\n");
  iniSetInt(clean, "a", "b", 2, true);
  EXPECT_FALSE(std::filesystem::exists(clean + ".bak"));
  const std::string stuck = env.WriteProgramFile("stuck.ini", "[a\nb=1\n");
  // A folder that is not empty now has the name of the copy, so the copy cannot be written.
  std::filesystem::create_directories(stuck + ".bak/in the way");
  LogCapture log;
  iniSetInt(stuck, "a", "b", 2, true);
  EXPECT_EQ(ReadFile(stuck), "[a\nb=1\n") << "without its copy the damaged file stays as it is";
  // The refused save loses nothing in memory: the object still counts as changed.
  EXPECT_TRUE(iniOpen(stuck)->IsDirty());
  EXPECT_TRUE(log.Contains("not saved"));
}

TEST_F(IniFiles, LinesSplitIntoKeyAndValueAsTheDialectSays) {
  gINI ini("memory.ini");
  // A name ends at the first blank or "=". The run of blanks and "=" after it is skipped, and the
  // rest, without blanks at its end, is the value. So "my key = 5" gives "my" with "key = 5", and
  // "eq==a=b" gives "eq" with "a=b". A line without a name is dropped.
  ini.ParseKQBuffer(
      "top=in the default section\n"
      "   ; a comment\n"
      "[S]\n"
      "x=\n"
      "bare\n"
      "my key = 5\n"
      "q = \"hello\"\n"
      "  spaced   =   value with  blanks   \n"
      "eq==a=b\n"
      "=no key\n"
      "TWICE=1\n"
      "twice=2\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // nullptr: missing
  };
  const Case cases[] = {
      {"", "top", "in the default section"}, {"kqengine_default_section", "TOP", "in the default section"},
      {"s", "x", ""},      {"s", "bare", ""},       {"s", "my", "key = 5"}, {"s", "my key", nullptr},
      {"s", "q", "\"hello\""}, {"s", "spaced", "value with  blanks"}, {"s", "eq", "a=b"},
      {"s", "", nullptr},  {"s", "twice", "2"},     {"s", "missing", nullptr}, {"nosuch", "x", nullptr},
  };
  for (const Case& c : cases) {
    gIniSection* s = ini.FindSection(c.section);
    // A missing section counts as a missing key, so the "nosuch" case needs no check of its own.
    gIniKey* k = s ? s->FindKey(c.key) : nullptr;
    if (!c.value) {
      EXPECT_EQ(k, nullptr) << c.section << "/" << c.key;
    } else {
      ASSERT_NE(k, nullptr) << c.section << "/" << c.key;
      EXPECT_EQ(k->GetValue(), c.value) << c.section << "/" << c.key;
    }
  }
  EXPECT_EQ(ini.FindSection("s")->FindKey("twice")->GetName(), "twice");  // the later spelling
}

TEST_F(IniFiles, GettersTreatEmptyValuesQuotesAndMissingKeys) {
  const std::string path =
      env.WriteProgramFile("g.ini", "[m]\nx=\nq = \"hello\"\nf=-.5\nn= -12abc\nqf=\"0.5\nqi=\"12\"\n");
  // A key that is present but empty does not fall back on the default: the text is "" and the
  // number 0. Only a missing key or section gives the default.
  EXPECT_EQ(iniGetString(path, "m", "x", "default"), "");
  EXPECT_EQ(iniGetInt(path, "m", "x", 99), 0);
  EXPECT_EQ(iniGetInt(path, "m", "nope", 99), 99);
  EXPECT_EQ(iniGetString(path, "nope", "x", "default"), "default");
  EXPECT_EQ(iniGetString(path, "m", "q", ""), "hello\"");  // only the leading quote goes
  EXPECT_EQ(iniGetWideString(path, "m", "q", u""), u"hello\"");
  EXPECT_EQ(iniGetWideString(path, "m", "", u"dflt"), u"dflt");
  EXPECT_FLOAT_EQ(iniGetFloat(path, "m", "f", 9.0f), -0.5f);
  // The leading blank is skipped and the number ends at the first character that is not a digit,
  // so " -12abc" is -12.
  EXPECT_EQ(iniGetInt(path, "m", "n", 0), -12);
  // Numbers are read from the text iniGetString gives, so a value saved with its leading quote
  // reads back as the number.
  EXPECT_FLOAT_EQ(iniGetFloat(path, "m", "qf", 9.0f), 0.5f);
  // The text is 12 followed by a quote once the leading quote is gone, and reading stops at that
  // quote.
  EXPECT_EQ(iniGetInt(path, "m", "qi", 0), 12);

  // Results are owned: many calls in a row leave the first one intact.
  const std::string first = iniGetString(path, "m", "q", "");
  for (int i = 0; i < 8; ++i) iniGetString(path, "m", "f", "");
  EXPECT_EQ(first, "hello\"");
}

TEST_F(IniFiles, AMissingFileGivesDefaultsAndASetterWithSaveCreatesIt) {
  // Level 0 is enough for the message about the missing file.
  dbgSetVerbosity(0);
  LogCapture log;
  const std::string path = env.program() + "/new.ini";
  EXPECT_EQ(iniGetInt(path, "a", "b", 5), 5);
  EXPECT_TRUE(log.Contains("Cannot load ini from file (" + path + ")"));
  // The failed load above left an empty object in use, so the setter can fill it and the save
  // makes the file.
  iniSetInt(path, "a", "b", 6, true);
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF[a]\r\nb=6\r\n");
}

TEST_F(IniFiles, TheCacheKeepsOneObjectPerPathTextUntilClosed) {
  const std::string path = env.WriteProgramFile("c.ini", "[a]\nb=1\n");
  gINI* ini = iniOpen(path);
  EXPECT_EQ(iniOpen(path), ini);
  std::string upper = path;
  // Only ASCII letters are changed. The capitals spell a path that a case-sensitive file system
  // does not have, so the same pointer can only come from the comparison of the texts.
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  EXPECT_EQ(iniOpen(upper), ini) << "path texts compare ASCII-case-insensitively";
  iniSetInt(path, "a", "b", 2, false);
  // The unsaved 2 is seen by the getter because both calls use the same object.
  EXPECT_EQ(iniGetInt(path, "a", "b", 0), 2);
  iniCloseAll();  // forgets without saving
  EXPECT_EQ(iniGetInt(path, "a", "b", 0), 1);
}

}  // namespace
