#pragma once
// Reader of Windows cursor (".cur") and icon (".ico") files: the picture the window's cursor and
// icons are made from.
//
// A file holds a directory of pictures; each is a device-independent bitmap of 1, 4, 8, 24 or 32
// bits per pixel followed by its 1-bit transparency mask. The largest picture is taken (the one
// with the most bits per pixel among equals). Pictures stored as PNG, animated cursors and
// compressed bitmaps are refused. Every size and offset is checked against the file; a refused
// file gives false and a log line.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct SysCursorImage {
  int width = 0;
  int height = 0;
  int hotX = 0;  // the hot spot: from the file for a cursor, the centre for an icon
  int hotY = 0;
  std::vector<uint8_t> rgba;  // width x height pixels, rows top first, straight alpha
};

// `name` only labels the log line.
bool sysDecodeCursorFile(const uint8_t* data, size_t size, std::string_view name, SysCursorImage& out);
