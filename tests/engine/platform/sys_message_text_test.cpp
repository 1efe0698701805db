/*
 * Runs a table of messages through the wrapping function and compares the whole result, line
 * breaks included. The cases cover breaks at blanks, after slashes and inside long words, and the
 * cut when the rows run out.
 */
#include "engine/platform/sys_message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageText, ALongMessageIsBrokenIntoLinesThatFitTheBox) {
  struct Case {
    const char* what;
    std::string text;
    // Columns count characters and rows count lines. The dots of a cut text must fit within the
    // columns as well: with 5 columns and 3 rows the last line "three" becomes "th...", two
    // letters and three dots.
    int columns, rows;
    std::string shown;
  };
  const Case cases[] = {
      {"short: as it is", "Level 3 cannot be played.", 30, 5, "Level 3 cannot be played."},
      {"broken at blanks, blanks at the breaks dropped", "Your progress  cannot be saved now.", 14, 5,
       "Your progress\ncannot be\nsaved now."},
      {"a word exactly a line long", "abcdefgh ij", 8, 5, "abcdefgh\nij"},
      {"a path broken after its last slash that fits", "the folder ~/.local/share/KQ/players.xml.bak here", 16, 6,
       "the folder\n~/.local/share/\nKQ/\nplayers.xml.bak\nhere"},
      {"a word without a slash broken where the line fills", "abcdefghijkl", 5, 5, "abcde\nfghij\nkl"},
      {"the text's own breaks kept", "First line.\n\nThird one", 40, 5, "First line.\n\nThird one"},
      {"too many lines: cut with an ellipsis", "one two three four five six", 5, 3, "one\ntwo\nth..."},
      {"the ellipsis makes room on a full last line", "aaaa bbbb cccc", 4, 2, "aaaa\nb..."},
      {"characters, not bytes", "\xc3\xa9t\xc3\xa9 \xc3\xa0 la mer", 5, 5, "\xc3\xa9t\xc3\xa9 \xc3\xa0\nla\nmer"},
      {"empty", "", 10, 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sysWrapMessageText(c.text, c.columns, c.rows), c.shown) << c.what;
  }
}

}  // namespace
