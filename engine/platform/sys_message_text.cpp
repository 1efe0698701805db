/*
 * Wraps a UTF-8 text and cuts it to a number of rows. Each paragraph between line breaks goes
 * through BreakParagraph, which appends its lines to one shared list; the list is then shortened
 * if needed and joined. Widths are counted in code points but cuts are made at byte offsets, and
 * After converts between the two.
 */
#include "engine/platform/sys_message_text.h"

#include <algorithm>
#include <vector>

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of code points of a UTF-8 text.
int Length(std::string_view s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !Continues(c); }));
}

// The byte offset after the first n code points of s (its size when it is shorter).
size_t After(std::string_view s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && Continues(s[i])) ++i;
  }
  return i;
}

// One paragraph (no line break in it) broken into lines of at most `columns` code points.
void BreakParagraph(std::string_view paragraph, int columns, std::vector<std::string>& lines) {
  std::string line;
  int lineLength = 0;
  const auto flush = [&] {
    lines.push_back(line);
    line.clear();
    lineLength = 0;
  };
  size_t at = 0;
  // Stays false for an empty or blank paragraph, which still yields one empty line.
  bool any = false;
  while (at < paragraph.size()) {
    if (paragraph[at] == ' ') {
      ++at;
      continue;
    }
    size_t end = paragraph.find(' ', at);
    if (end == std::string_view::npos) end = paragraph.size();
    std::string_view word = paragraph.substr(at, end - at);
    at = end;
    any = true;
    int length = Length(word);
    // The 1 is the joining blank: with 10 columns, a line of 4 takes a word of 5 but not of 6.
    if (lineLength > 0 && lineLength + 1 + length <= columns) {
      line += ' ';
      line += word;
      lineLength += 1 + length;
      continue;
    }
    if (lineLength > 0) flush();
    while (length > columns) {
      size_t cut = After(word, columns);
      const size_t slash = word.substr(0, cut).rfind('/');
      // With 8 columns "/home/user/x" splits into "/home/" and "user/x". A slash at offset 0 is
      // passed over, as it would leave a line holding just "/".
      if (slash != std::string_view::npos && slash > 0) cut = slash + 1;
      lines.emplace_back(word.substr(0, cut));
      word.remove_prefix(cut);
      length = Length(word);
    }
    // The rest of a split word stays open, so following words can join it.
    line = std::string(word);
    lineLength = length;
  }
  if (lineLength > 0 || !any) flush();
}

}  // namespace

std::string sysWrapMessageText(std::string_view text, int columns, int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    BreakParagraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), columns,
                   lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (static_cast<int>(lines.size()) > rows) {
    lines.resize(static_cast<size_t>(rows));
    std::string& last = lines.back();
    const int room = std::max(columns - 3, 0);
    // After never cuts inside a character.
    if (Length(last) > room) last.resize(After(last, room));
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last += "...";
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}
