#pragma once
// Walk grids for the benchmarks, written by the map writer (tools/mapwriter) from rows of its
// picture and read back from memory; a bad picture aborts the program.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/file_stream.h"
#include "presentation/map_grid.h"
#include "tools/mapwriter/mapwriter.h"

namespace bench_grid {

// A grid from rows of the writer's picture (digits are kinds, '#' 0, '.' 1).
inline SecondRef<MapGrid> FromRows(const std::vector<std::string>& rows) {
  std::string text = "picture\n";
  for (const std::string& row : rows) text += row + "\n";
  mapwriter::GridPicture picture;
  std::string error;
  if (!mapwriter::ParsePicture(text, &picture, &error)) std::abort();
  const std::vector<uint8_t> bytes = mapwriter::MapBytes(picture);
  SecondRef<MapGrid> grid = MakeResource<MapGrid>();
  FileStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  grid->ReadFrom(stream, "bench.map");
  return grid;
}

// Ground with one cell in `oneIn` / 2 of kind 0, one in `oneIn` of swamp and of ford, in a
// fixed pattern.
inline std::vector<std::string> ScatteredRows(uint32_t oneIn) {
  std::vector<std::string> rows(kGridRows, std::string(kGridColumns, '.'));
  uint32_t x = 12345;
  for (std::string& row : rows) {
    for (char& c : row) {
      x = x * 214013u + 2531011u;
      const uint32_t v = (x >> 16) % oneIn;
      c = v < 2 ? '#' : v == 2 ? '2' : v == 3 ? '3' : '.';
    }
  }
  return rows;
}

}  // namespace bench_grid
