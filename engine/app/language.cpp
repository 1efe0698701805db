/*
 * Turns a locale text into one of the engine's language codes in two steps: text to primary
 * language number, then number to code. The detour through the number folds related languages
 * together: "hr_HR" gives 26, and 26 gives "bs". Zero means unknown; no table row has it, so it
 * ends as "en". One entry point reads the environment afresh, another keeps its first answer.
 */
#include "engine/app/language.h"

#include <mutex>

#include "engine/platform/sys_env.h"
#include "runtime/text.h"

namespace {

struct Language {
  int number;
  const char* code;
};

// Primary language numbers and the engine's codes for them.
constexpr Language kLanguages[] = {
    {1, "ar"},   {2, "bg"},   {3, "ca"},   {4, "zh"},   {5, "cs"},   {6, "da"},   {7, "de"},
    {8, "el"},   {9, "en"},   {10, "es"},  {11, "fi"},  {12, "fr"},  {13, "he"},  {14, "hu"},
    {15, "is"},  {16, "it"},  {17, "ja"},  {18, "ko"},  {19, "nl"},  {20, "no"},  {21, "pl"},
    {22, "pt"},  {23, "rm"},  {24, "ro"},  {25, "ru"},  {26, "bs"},  {27, "sk"},  {28, "sq"},
    {29, "sv"},  {30, "th"},  {31, "tr"},  {32, "ur"},  {33, "id"},  {34, "uk"},  {35, "be"},
    {36, "sl"},  {37, "et"},  {38, "lv"},  {39, "lt"},  {40, "tg"},  {41, "fa"},  {42, "vi"},
    {43, "hy"},  {44, "az"},  {45, "eu"},  {47, "mk"},  {50, "tn"},  {52, "xh"},  {53, "zu"},
    {54, "af"},  {55, "ka"},  {56, "fo"},  {57, "hi"},  {58, "mt"},  {60, "ga"},  {62, "ms"},
    {63, "kk"},  {64, "ky"},  {65, "sw"},  {66, "tk"},  {67, "uz"},  {68, "tt"},  {69, "bn"},
    {70, "pa"},  {71, "gu"},  {72, "or"},  {73, "ta"},  {74, "te"},  {75, "kn"},  {76, "ml"},
    {77, "as"},  {78, "mr"},  {79, "sa"},  {80, "mn"},  {81, "bo"},  {82, "cy"},  {83, "kh"},
    {84, "lo"},  {86, "gl"},  {89, "sd"},  {91, "si"},  {94, "am"},  {96, "ks"},  {97, "ne"},
    {99, "ps"},  {100, "tl"}, {101, "dv"}, {104, "ha"}, {106, "yo"}, {107, "qu"}, {108, "st"},
    {109, "ba"}, {110, "lb"}, {112, "ig"}, {115, "ti"}, {126, "br"}, {128, "ug"}, {129, "mi"},
    {130, "oc"}, {131, "co"}, {135, "rw"}, {136, "wo"},
};

// Locale language codes whose number the table lists under another code.
constexpr Language kAliases[] = {
    {26, "hr"}, {26, "sr"},  {20, "nb"},  {20, "nn"},   {83, "km"}, {100, "fil"},
    {108, "nso"}, {107, "quz"}, {13, "iw"}, {33, "in"},
};

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* appLanguageCodeFromNumber(int primaryLanguage) {
  for (const Language& l : kLanguages) {
    if (l.number == primaryLanguage) return l.code;
  }
  return "en";
}

int appLanguageNumberFromLocale(std::string_view locale) {
  size_t end = 0;
  // The language part ends at the first separator: "pt-BR" gives "pt", "sr@latin" gives "sr", and
  // a text without separators is taken whole.
  while (end < locale.size() && locale[end] != '_' && locale[end] != '-' && locale[end] != '.' &&
         locale[end] != '@') {
    ++end;
  }
  const std::string language = strLowerAscii(locale.substr(0, end));
  for (const Language& l : kLanguages) {
    if (language == l.code) return l.number;
  }
  // Reached only when the main table has no such code: "nb" finds 20 here, which becomes "no".
  for (const Language& l : kAliases) {
    if (language == l.code) return l.number;
  }
  return 0;
}

std::string appLanguageFromLocale(std::string_view locale) {
  return appLanguageCodeFromNumber(appLanguageNumberFromLocale(locale));
}

std::string appSystemLanguageFromEnvironment() {
  // The first non-empty variable decides even when its language is unknown: LC_ALL "C" with LANG
  // "de_DE" gives "en", not "de".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = sysGetEnv(name);
    if (!value.empty()) return appLanguageFromLocale(value);
  }
  return appLanguageCodeFromNumber(0);
}

std::string appGetSystemLanguage() {
  static std::once_flag once;
  static std::string language;
  // Threads that arrive during the first call wait for it to finish; later changes to the
  // environment go unnoticed.
  std::call_once(once, [] { language = appSystemLanguageFromEnvironment(); });
  return language;
}
