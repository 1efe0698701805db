#pragma once
// The user's system language as a two-letter code.
//
// The locale comes from LC_ALL, LC_MESSAGES or LANG (the first that is set and not empty, as the C
// library chooses the language of messages). Its language part goes through the engine's table of
// primary language numbers (the numbers the engine's data were written against: 7 "de", 9 "en",
// 25 "ru", ...), so the languages that share a number share a code (Croatian, Serbian and Bosnian
// give "bs") and a language missing from the table, "C" or an unset locale give "en".

#include <string>
#include <string_view>

// The code of a primary language number; "en" for a number not in the table.
const char* appLanguageCodeFromNumber(int primaryLanguage);
// The primary language number of a locale text such as "de_DE.UTF-8"; 0 when unknown.
int appLanguageNumberFromLocale(std::string_view locale);
// appLanguageCodeFromNumber(appLanguageNumberFromLocale(locale)).
std::string appLanguageFromLocale(std::string_view locale);

// The language of the current environment (read each time).
std::string appSystemLanguageFromEnvironment();
// The system language, worked out on the first call and kept.
std::string appGetSystemLanguage();
