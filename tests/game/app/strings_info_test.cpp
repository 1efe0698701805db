// The texts: the language column that "data//language.ini" names, the keys of the sheet
// "strings", and the lookup that shows a key whose text is missing.

#include "game/app/strings_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/game/app/settings_fixture.h"

namespace {

using settings_test::MakeSheet;
using settings_test::SettingsTest;

// Each test writes a translation workbook, and where needed a language file, into the fixture's
// program folder, calls LoadSettings and then asks stringsInfo for texts. The files have to be in
// place before the load, and a later load replaces what the earlier one stored. Where a column,
// sheet or file is not usable, the tests check the text shown instead and mostly also the one log
// line that reports it.
TEST_F(SettingsTest, TheLanguageFileNamesTheTextColumnExactly) {
  struct Case {
    std::optional<std::string> file;  // none: no language file
    const char* text;
  };
  // The first line of the file, without its line end, has to equal a column name:
  // "russian\r\nenglish" is read as "russian" and gives "Privet". A capital, a trailing space, an
  // unknown name or an empty file matches no column, so the English text is used.
  const Case cases[] = {
      {std::nullopt, "Hello"},
      {"russian", "Privet"},
      {"russian\r\nenglish", "Privet"},
      {"russian\nenglish", "Privet"},
      {"Russian", "Hello"},
      {"russian ", "Hello"},
      {"pirate", "Ahoy"},
      {"", "Hello"},
      {"klingon", "Hello"},
  };
  WriteTranslation({MakeSheet("strings", {"english", "russian", "pirate"},
                              {{"hello", {{"english", "Hello"}, {"russian", "Privet"}, {"pirate", "Ahoy"}}}})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? "\"" + *c.file + "\"" : "no file");
    // Takes away the file of the previous case, so that a case without a file finds none wherever
    // it stands in the table.
    std::filesystem::remove(env.program() + "/data/language.ini");
    if (c.file) WriteLanguage(*c.file);
    game->LoadSettings();
    EXPECT_EQ(game->stringsInfo.GetText("hello"), WString::FromString(c.text));
  }
}

TEST_F(SettingsTest, WithoutAnEnglishColumnTheTextsComeFromTheFirst) {
  WriteTranslation(
      {MakeSheet("strings", {"german", "russian"}, {{"hello", {{"german", "Hallo"}, {"russian", "Privet"}}}})});
  game->LoadSettings();
  EXPECT_EQ(game->stringsInfo.GetText("hello"), u"Hallo");
  EXPECT_EQ(LogLinesWith("no column \"english\""), 1);
}

TEST_F(SettingsTest, KeysAreTrimmedTheLastRowWinsAndLookupsAreExact) {
  // Six rows leave four keys: "key", "no workers", "wood goal" and "empty".
  WriteTranslation({MakeSheet("strings", {"english"},
                              {{"   ", {{"english", "blank key"}}},
                               {" key ", {{"english", "trimmed"}}},
                               {"no workers", {{"english", "first"}}},
                               {"no workers", {{"english", "second"}}},
                               {"wood goal", {{"english", "Gather wood"}}},
                               {"empty", {}}})});
  game->LoadSettings();
  // A reference to the game's own table, so the checks after the second load see the new contents.
  const Game::StringsInfo& texts = game->stringsInfo;
  EXPECT_EQ(texts.texts.Count(), 4) << "the blank key is skipped, the repeated key stored once";
  EXPECT_EQ(texts.GetText("key"), u"trimmed");
  EXPECT_EQ(texts.GetText("no workers"), u"second");
  EXPECT_EQ(texts.GetText("wood goal"), u"Gather wood");
  EXPECT_EQ(texts.GetText("Wood goal"), u"Wood goal") << "keys are case-sensitive";
  EXPECT_EQ(texts.GetText("missing key"), u"missing key");
  EXPECT_EQ(texts.GetText("empty"), u"") << "an empty cell is an empty text, not the key";

  // A second load keeps exactly the keys of the sheet.
  WriteTranslation({MakeSheet("strings", {"english"}, {{"key", {{"english", "again"}}}})});
  game->LoadSettings();
  EXPECT_EQ(texts.texts.Count(), 1);
  EXPECT_EQ(texts.GetText("key"), u"again");
  EXPECT_EQ(texts.GetText("no workers"), u"no workers");
}

TEST_F(SettingsTest, ALanguageFileThatCannotBeReadGivesEnglish) {
  WriteTranslation(
      {MakeSheet("strings", {"english", "russian"}, {{"hello", {{"english", "Hello"}, {"russian", "Privet"}}}})});
  // A directory at the file's path fails to read for every user, while removed permission bits
  // would not stop root.
  std::filesystem::create_directories(env.program() + "/data/language.ini");  // exists, cannot be read
  game->LoadSettings();
  EXPECT_EQ(game->stringsInfo.GetText("hello"), u"Hello");
  EXPECT_EQ(LogLinesWith("data//language.ini cannot be read"), 1);
}

TEST_F(SettingsTest, WithoutTheTranslationWorkbookEveryTextIsItsKey) {
  WriteLanguage("russian");
  game->LoadSettings();
  EXPECT_EQ(game->stringsInfo.texts.Count(), 0);
  EXPECT_EQ(game->stringsInfo.GetText("loading"), u"loading");
  EXPECT_EQ(LogLinesWith("data\\translation.ods is missing"), 1);

  // Now the workbook exists and holds a text for this key, but on another sheet; the lookup must
  // not pick up "Loading" from there.
  WriteTranslation({MakeSheet("other", {"english"}, {{"loading", {{"english", "Loading"}}}})});
  game->LoadSettings();
  EXPECT_EQ(game->stringsInfo.GetText("loading"), u"loading");
  EXPECT_EQ(LogLinesWith("has no sheet \"strings\""), 1);
}

}  // namespace
