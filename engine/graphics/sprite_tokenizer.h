#pragma once
// The engine's small reader of tag-structured text, which the sprites' frame-description files are
// read with.
//
// It keeps the tokens of each element in order (a token is a name and an optional value after
// '='), and the elements nested in it. Tag and attribute names mean nothing to it: readers take
// tokens by position. Text between tags becomes tokens of the enclosing element; a closing tag
// ends its element and the rest of its line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextTokenizer {
 public:
  struct Token {
    uint32_t name = 0;   // offset of the token in the text
    uint32_t value = 0;  // offset of its value; 0 for none
  };

  // Loads and parses a data file through the file manager; false for an empty name, a file that
  // cannot be loaded, an empty one or one over 4 MB.
  bool Open(std::string_view path);
  // Parses a text held in memory; false when it is empty or over 4 MB.
  bool Parse(std::vector<uint8_t> text);
  void Destroy();

  // The text from an offset up to the next blank, double quote, '/', '=', '>' or line end, at most
  // 255 characters; "" for offset 0.
  std::string ReadToken(uint32_t offset) const;
  // The value of token i of an element as text ("" when the token or its value is missing).
  std::string Value(const TextTokenizer& element, size_t i) const;
  // The value of token i read as an integer: blanks, a sign and decimal digits (0 when missing).
  int32_t IntValue(const TextTokenizer& element, size_t i) const;

  std::vector<Token> tokens;
  std::vector<TextTokenizer> children;

 private:
  // Parses the element whose opening tag starts at `pos`; returns where it stopped.
  size_t ParseElement(TextTokenizer& element, size_t pos, int depth);

  std::vector<uint8_t> text_;  // the whole file (root only), with a terminating zero
};
