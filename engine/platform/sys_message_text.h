#pragma once
// The text of a message box as the box shows it. A system box shows each line of its text whole,
// as wide as it is, so a long message runs past the screen on both sides; the box gets its text
// broken into lines instead, and as many lines as the screen holds.
//
// - Lines of at most `columns` characters (UTF-8 code points), broken at blanks; a word longer than
//   a line (a folder's path) is broken after its last '/' that fits, else where the line fills.
// - The text's own line breaks stay; blanks at the breaks go.
// - At most `rows` lines: the last one kept ends in "..." when the text goes on.
// A columns or rows value below 1 is taken as 1.

#include <string>
#include <string_view>

std::string sysWrapMessageText(std::string_view text, int columns, int rows);
