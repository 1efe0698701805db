/*
 * Checks the text lookup by key and language against small spreadsheets written to disk. The
 * fixture writes one table, a test picks a language with locSetLanguage, and Text reads the result
 * through the cLocalisation singleton. Because that singleton keeps its loaded table, a test that
 * rewrites the spreadsheet after a lookup has to call Reload or open a pack before the new text
 * can show. Other tests cover the fallback to the legacy ini file and the handling of unreadable
 * input.
 */
#include "engine/files/localisation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/ini.h"
#include "engine/files/file_manager.h"
#include "tests/engine/app/engine_env.h"
#include "tests/engine/files/zip_writer.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::EngineEnv;
using testing_support::LogCapture;
using testing_support::WriteOds;
using testing_support::WriteZip;

// OdsContent copies a cell that begins with "<table:table-cell" as it stands instead of wrapping
// it as text, so this one element stands for three empty columns.
const std::string kRepeat3 = "<table:table-cell table:number-columns-repeated=\"3\"/>";
const std::string kRepeat2 = "<table:table-cell table:number-columns-repeated=\"2\"/>";

class Localisation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(env.program() + "/data");
    // Columns count from 0, so en, de and fr are 2, 3 and 4. In "shift" the repeated cell covers 2
    // and 3, which puts "shifted" in the fr column. "OK" and "ok" differ only in letter case, to
    // make a duplicate key.
    ASSERT_TRUE(WriteOds(env.program() + "/data/localization.ods",
                         {{"key", "tag", "en", "de", "fr"},
                          {"hello", "", "Hello", "Hallo", "Bonjour"},
                          {"#TITLE", "", "The Title", "Der Titel", "Le titre"},
                          {"OK", "", "first", "erste", "premier"},
                          {"ok", "", "second", "zweite", "second"},
                          {"tagged", "demo", "Tagged", "Markiert", "Marque"},
                          {"shift", "", kRepeat2, "shifted"},
                          {"onlykey"},
                          {"span", "", "<table:table-cell><text:p>two <text:span>parts</text:span>"
                                       "<text:s text:c=\"2\"/>and</text:p><text:p>lines</text:p></table:table-cell>"}}));
  }
  std::u16string Text(std::string_view key) { return cLocalisation::Instance()->GetText(key, u"<none>"); }
  EngineEnv env;
};

TEST_F(Localisation, TheChosenLanguagesColumnGivesTheText) {
  locSetLanguage("de");
  EXPECT_EQ(Text("hello"), u"Hallo");
  EXPECT_EQ(Text("HELLO"), u"Hallo");
  EXPECT_EQ(cLocalisation::Instance()->GetTextUtf8("#title", "-"), "Der Titel");
  EXPECT_EQ(Text("ok"), u"erste") << "of two rows with one key the first counts";
  EXPECT_EQ(Text("tagged"), u"<none>") << "rows of a variant tag count only for that variant";
  EXPECT_EQ(Text("onlykey"), u"") << "a row without a text cell gives an empty text";
  EXPECT_EQ(Text("missing"), u"<none>");
  EXPECT_EQ(cLocalisation::Instance()->GetLanguage(), "de");

  locSetLanguage("it");  // no column of its own: the "en" column
  EXPECT_EQ(Text("hello"), u"Hello");
  locSetLanguage("FR");
  EXPECT_EQ(Text("hello"), u"Bonjour");
  EXPECT_EQ(Text("span"), u"") << "the fr cell of this row is empty";
  locSetLanguage("en");
  // The span adds its text inline, the text:s element with a count of 2 becomes two spaces, and
  // the second paragraph starts after a newline.
  EXPECT_EQ(Text("span"), u"two parts  and\nlines");
}

TEST_F(Localisation, RepeatedCellsCoverTheirColumns) {
  locSetLanguage("fr");
  EXPECT_EQ(Text("shift"), u"shifted") << "two empty columns, then the fr column";
  locSetLanguage("de");
  EXPECT_EQ(Text("shift"), u"") << "the de column lies in the repeated empty cell";

  // Covering the language column from the key's row start: the three columns 2 to 4.
  ASSERT_TRUE(WriteOds(env.program() + "/data/localization.ods",
                       {{"key", "tag", "en", "de", "fr"}, {"k", "", kRepeat3, "after"}}));
  // The language is still "de", column 3, which lies inside the repeated columns 2 to 4. "after"
  // sits in column 5, which has no title.
  cLocalisation::Instance()->Reload();
  EXPECT_EQ(Text("k"), u"");

  // Equal adjacent titles, as an office suite writes them: one cell standing for two columns.
  ASSERT_TRUE(WriteOds(env.program() + "/data/localization.ods",
                       {{"key", "tag",
                         "<table:table-cell table:number-columns-repeated=\"2\"><text:p>en</text:p></table:table-cell>",
                         "de"},
                        {"hello", "", "Hello", "Hello", "Hallo"}}));
  // The repeated title makes columns 2 and 3 both "en", so "de" is column 4 and gives "Hallo".
  // Counting the title once would put "de" at column 3 and give "Hello".
  cLocalisation::Instance()->Reload();
  EXPECT_EQ(Text("hello"), u"Hallo");
  locSetLanguage("en");
  EXPECT_EQ(Text("hello"), u"Hello");
}

TEST_F(Localisation, MissingKeysFallBackToTheLegacyFileUnlessSwitchedOff) {
  // The file starts with a UTF-8 byte order mark directly before "#legacy", and that key must
  // still be found. "hello" is in both sources, to show that the table wins.
  env.WriteProgramFile("data/translation.ini", "\xEF\xBB\xBF#legacy=Old text\nhello=Legacy hello\n[Comics]\nx=y\n");
  // A value starting with '#' is looked up as a key, in the table and then in the legacy file;
  // other text is returned as it is. An empty value counts as missing and gives the default.
  env.WriteProgramFile("data/comic.ini", "[page]\nplain=Just text\ntable=#title\nlegacy=#legacy\nunknown=#UNK\n"
                                         "empty=\nnowhere=#nowhere\n");
  locSetLanguage("en");
  EXPECT_EQ(locGetTextOrLegacy("hello", u"d"), u"Hello");
  EXPECT_EQ(locGetTextOrLegacy("#legacy", u"d"), u"Old text");
  EXPECT_EQ(locGetTextOrLegacy("#nowhere", u"d"), u"d");

  const std::string comic = "data\\comic.ini";
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "plain", u"d"), u"Just text");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "table", u"d"), u"The Title");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "legacy", u"d"), u"Old text");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "unknown", u"d"), u"d");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "empty", u"d"), u"d");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "nowhere", u"d"), u"d");
  EXPECT_EQ(iniGetLocalizedText(comic, "page", "missing", u"d"), u"d");

  // This second environment has a legacy file that does hold "#legacy", so only the switch in its
  // game.ini can lead to the default.
  EngineEnv off;
  off.WriteProgramFile("game.ini", "[engine]\nLegacyTranslation=0\n");
  off.WriteProgramFile("data/translation.ini", "#legacy=Old text\n");
  EXPECT_EQ(locGetTextOrLegacy("#legacy", u"d"), u"d");
  EXPECT_EQ(locGetLegacyText("#legacy", u"d"), u"d");
}

TEST_F(Localisation, OpeningAPackReloadsTheTable) {
  locSetLanguage("en");
  EXPECT_EQ(Text("hello"), u"Hello");
  ASSERT_TRUE(WriteOds(env.root() + "/table.ods", {{"key", "tag", "en"}, {"hello", "", "Hello from the pack"}}));
  // The member has the same name as the loose table, which stays on disk. The new text must
  // therefore come from the pack, with no Reload called here.
  ASSERT_TRUE(WriteZip(env.program() + "/data.zip",
                       {{"data/localization.ods", testing_support::ReadFile(env.root() + "/table.ods")}}));
  EXPECT_TRUE(cFileManager::Instance()->OpenPack("data.zip", 0, 0));
  EXPECT_EQ(Text("hello"), u"Hello from the pack");
}

TEST_F(Localisation, ABrokenTableIsEmptyAndSaysSo) {
  env.WriteProgramFile("data/localization.ods", "not a zip");
  // The capture has to exist before the language is set and the text read, or the message about
  // the broken table could be missed.
  LogCapture log;
  locSetLanguage("en");
  EXPECT_EQ(Text("hello"), u"<none>");
  EXPECT_TRUE(log.Contains("is not a readable spreadsheet"));

  std::unordered_map<std::string, std::u16string> table;
  // Both an unclosed element and a root without a table must fail and leave the output map empty.
  EXPECT_FALSE(locParseContent("<broken", "en", "", table));
  EXPECT_FALSE(locParseContent("<office:document-content/>", "en", "", table));
  EXPECT_TRUE(table.empty());
}

}  // namespace
