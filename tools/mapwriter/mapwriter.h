#pragma once
// The walk-grid writer: a ".map" file (presentation/map_grid.h) from a text picture, one character
// per source cell, for the sample data and the tests.
//
// A picture file is a few statements, one a line ('#' at the start of a line is a comment, except
// in the picture), then the picture:
//   size W H          the source width and height, 1..4096 each (default 102 76, the grid's own)
//   encoding N        the file's encoding number (default 0: bytes are kind numbers; 1: grey levels)
//   layout older      the older file without "MAP": 24-byte records, whose first byte has bit 0 set
//                     for a character whose byte is 0 (kind 0) and clear for any other (kind 1)
//   legend C B        the character C stores the byte B (0..255)
//   picture           the H rows follow, W characters each; blank lines after them are ignored
// The default legend: '0'..'5' store 0..5, '#' stores 0 (not walkable) and '.' stores 1 (ground).
// A character without a legend entry, a row of another length or a missing row is an error that
// names its line. The same picture gives the same bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mapwriter {

inline constexpr int32_t kMaxSide = 4096;

struct GridPicture {
  int32_t encoding = 0;
  bool olderLayout = false;
  int32_t width = 102;
  int32_t height = 76;
  std::vector<uint8_t> cells;  // width x height stored bytes, row by row
};

// The file's bytes: "MAP", the encoding, W, H and the cells; or the older layout. The picture must
// hold width x height cells.
std::vector<uint8_t> MapBytes(const GridPicture& picture);

// Reads a picture file's text; false with `error` ("line N: ...") on a bad one.
bool ParsePicture(std::string_view text, GridPicture* out, std::string* error);

// The sample-data converter and the program: picture file -> ".map" file, replaced only whole.
bool ConvertPicture(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace mapwriter
