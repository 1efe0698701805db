/*
 * Checks how a locale text becomes one of the engine's language codes, and which environment
 * variable supplies that text. The environment belongs to the whole process, so it is changed only
 * through scoped objects.
 */
#include "engine/app/language.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using testing_support::ScopedEnv;

TEST(SystemLanguage, LocalesMapThroughThePrimaryLanguageTable) {
  // Region, encoding and modifier do not matter, nor does the case of the letters. Several
  // languages may share a code, as Croatian and Serbian do with "bs", and a locale without an
  // entry gives "en".
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"ru_RU", "ru"},          {"en_GB.UTF-8", "en"}, {"pt_BR.UTF-8@x", "pt"},
      {"zh_TW.UTF-8", "zh"}, {"hr_HR.UTF-8", "bs"},    {"sr_RS@latin", "bs"}, {"nb_NO.UTF-8", "no"},
      {"km_KH", "kh"},       {"fil_PH", "tl"},         {"nso_ZA", "st"},      {"he_IL", "he"},
      {"FR_fr", "fr"},       {"C", "en"},              {"POSIX", "en"},       {"C.UTF-8", "en"},
      {"", "en"},            {"kok_IN", "en"},         {"xx_YY", "en"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(appLanguageFromLocale(locale), code) << locale;
  EXPECT_STREQ(appLanguageCodeFromNumber(25), "ru");
  EXPECT_STREQ(appLanguageCodeFromNumber(87), "en");
  EXPECT_STREQ(appLanguageCodeFromNumber(136), "wo");
}

TEST(SystemLanguage, ComesFromLcAllThenLcMessagesThenLang) {
  // An empty LC_ALL counts as not set, so LC_MESSAGES decides.
  ScopedEnv all("LC_ALL", "");
  ScopedEnv messages("LC_MESSAGES", "it_IT.UTF-8");
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(appSystemLanguageFromEnvironment(), "it");
  {
    // This value lasts for the inner block only; afterwards LC_ALL is empty again.
    ScopedEnv set("LC_ALL", "fr_FR");
    EXPECT_EQ(appSystemLanguageFromEnvironment(), "fr");
  }
  // Null removes the variable, which passes the choice on to LANG.
  ScopedEnv noMessages("LC_MESSAGES", nullptr);
  EXPECT_EQ(appSystemLanguageFromEnvironment(), "de");
  ScopedEnv noLang("LANG", nullptr);
  EXPECT_EQ(appSystemLanguageFromEnvironment(), "en");
}

}  // namespace
