#pragma once
// bin2xml: shows a binary XML document (or a text one, as the game reads it) as XML text:
// names as the document has them, attribute values as text (numbers in the C locale, truth values
// as true/false). The kinds of the values are not kept.
//
// What it prints reads back, through the game's text reader and xml2bin, to the same document:
// names and values are escaped (& < > " as entities), and a name byte above 0x7F is written as the
// character U+0080..U+00FF, which the reader narrows back to that byte; every character of a value
// that XML text can hold is printed as it is, U+FEFF too (the text reader skips it only as the first
// character of a document, which is always the declaration's '<'). A document the text form
// cannot carry is refused rather than shown wrongly: an element or attribute without a name (a gap
// in the name table), a name holding a blank or control character ('/' in an element name, '='
// in an attribute name), two attributes of one element whose names differ only in letter case,
// a value holding a character XML text cannot hold, an element with content whose last value ends
// in '/', an end without a start, elements left open, and a document without an element.

#include <cstddef>
#include <string>

namespace bin2xml {

// The text form; GameError for a broken binary document, a text-parse error or a document the
// text form cannot carry (above).
std::string Convert(const void* data, size_t size, const std::string& source);

}  // namespace bin2xml
