#pragma once
// The words of the recipes' lines, and the numbers in them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/paint/canvas.h"

namespace paint {

// The words of a line, separated by blanks; a double-quoted stretch keeps its blanks
// (text="Good morning"); '#' outside quotes starts a comment. False with a message for a quote
// left open.
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* error);
// Runs `statement` on the words of each line of a recipe that has any, with the line's number;
// a statement answers "" or what is wrong. False at the first wrong line, `error` being
// "line N: what".
bool ForEachStatement(std::string_view recipe,
                      const std::function<std::string(const std::vector<std::string>& words, int line)>& statement,
                      std::string* error);
// A number in [low, high] written as digits with an optional sign and point.
bool ParseNumber(const std::string& word, double low, double high, double* out);
bool ParseInteger(const std::string& word, int low, int high, int* out);
// "X,Y,W,H" with W and H above 0.
bool ParseBox(const std::string& text, Box* out);

}  // namespace paint
