#pragma once
// bin2xml: shows a binary XML document (or a text one, as the game reads it) as XML text:
// lower-cased names, attribute values as text (numbers in the C locale, truth values as
// true/false). The kinds of the values are not kept.

#include <cstddef>
#include <string>

namespace bin2xml {

// The text form; GameError for a broken binary document or a text-parse error.
std::string Convert(const void* data, size_t size, const std::string& source);

}  // namespace bin2xml
