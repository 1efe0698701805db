#pragma once
// xml2bin: turns a text XML document into the binary form the game reads, with the game's own
// writer (XmlBinWriter). Every attribute is stored as text, which every typed getter of the reader
// takes; names are lower-cased. Text between elements, comments and declarations have no place in
// the binary form and are dropped (text that is not blank with a log line).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/xml_bin_writer.h"

namespace xml2bin {

// Fills `writer` with the document; GameError (with the line) for a text-parse error, an element
// left open or a document without a root element (an empty file).
void Convert(std::vector<uint8_t> text, const std::string& source, XmlBinWriter& writer);

// Reads `source`, writes `target`; false (and a log line) on failure.
bool ConvertFile(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace xml2bin
