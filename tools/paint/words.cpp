/*
 * Splits recipe text into lines and words and turns words into checked numbers. ForEachStatement
 * drives it: each line goes through SplitWords, and the words go to the caller's statement
 * function, which may use the number parsers. The first message that is not empty ends the run.
 */
#include "tools/paint/words.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace paint {

bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* error) {
  words->clear();
  std::string word;
  bool inWord = false, quoted = false;
  for (const char ch : line) {
    if (ch == '"') {
      // Quotes are dropped and may open in mid-word, so text="Good morning" is one word. Marking
      // the word as begun lets "" stand as an empty word.
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && ch == '#') {
      break;
    } else if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r')) {
      if (inWord) words->push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (quoted) {
    *error = "a quote is left open";
    return false;
  }
  if (inWord) words->push_back(word);
  return true;
}

bool ForEachStatement(std::string_view recipe,
                      const std::function<std::string(const std::vector<std::string>& words, int line)>& statement,
                      std::string* error) {
  std::istringstream in{std::string(recipe)};
  int number = 0;
  std::vector<std::string> words;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string why;
    // Blank and comment lines give no words and leave `why` empty, so they are passed over but
    // still counted.
    if (SplitWords(line, &words, &why) && !words.empty()) why = statement(words, number);
    if (!why.empty()) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& word, double low, double high, double* out) {
  // Keeps out forms strtod would take: exponents, hexadecimal, "inf", "nan" and leading blanks.
  if (word.empty() || word.find_first_not_of("0123456789+-.") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(word.c_str(), &end);
  // The end test refuses words with the right characters in the wrong order, such as "1-2",
  // "1.2.3" or a lone "-".
  if (*end != '\0' || errno != 0 || !std::isfinite(v) || v < low || v > high) return false;
  *out = v;
  return true;
}

bool ParseInteger(const std::string& word, int low, int high, int* out) {
  double v = 0;
  // Judged by value, not spelling: "3.0" passes as 3, "3.5" does not.
  if (!ParseNumber(word, low, high, &v) || v != std::floor(v)) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ParseBox(const std::string& text, Box* out) {
  double v[4];
  std::stringstream in(text);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    if (n == 4 || !ParseNumber(part, -1e6, 1e6, &v[n])) return false;
    ++n;
  }
  // getline yields no empty part after a final comma, so "1,2,3,4," also counts four and needs its
  // own test. The count comes first, so `back()` is not called on an empty text.
  if (n != 4 || v[2] <= 0 || v[3] <= 0 || text.back() == ',') return false;
  *out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace paint
