#pragma once
// Walk grids for the tests, written by the map writer (tools/mapwriter) and read back from memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/file_stream.h"
#include "presentation/map_grid.h"
#include "tools/mapwriter/mapwriter.h"

namespace map_grid_test {

// A grid from the bytes of a ".map" file; GameError passes on.
inline SecondRef<MapGrid> GridFromBytes(const std::vector<uint8_t>& bytes) {
  SecondRef<MapGrid> grid = MakeResource<MapGrid>();
  FileStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
  grid->ReadFrom(stream, "test.map");
  return grid;
}

// The ".map" bytes of a picture text (the map writer's statements and rows).
inline std::vector<uint8_t> MapFileOf(const std::string& text) {
  mapwriter::GridPicture picture;
  std::string error;
  EXPECT_TRUE(mapwriter::ParsePicture(text, &picture, &error)) << error;
  return mapwriter::MapBytes(picture);
}

// A 102 x 76 grid whose top-left corner is `rows` (the writer's default legend: digits are kinds,
// '#' kind 0, '.' kind 1) and whose other cells are `fill`.
inline SecondRef<MapGrid> GridFromRows(const std::vector<std::string>& rows, char fill = '.') {
  std::string text = "picture\n";
  for (int32_t r = 0; r < kGridRows; ++r) {
    std::string row = r < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(r)] : "";
    row.resize(kGridColumns, fill);
    text += row + "\n";
  }
  return GridFromBytes(MapFileOf(text));
}

// The world point at the centre of a cell, as the search turns cells into waypoints.
inline MapGrid::Point Centre(int32_t column, int32_t row) {
  return {static_cast<int32_t>((static_cast<float>(column) + 0.5f) * kGridCellWidth),
          static_cast<int32_t>((static_cast<float>(row) + 0.5f) * kGridCellHeight)};
}

}  // namespace map_grid_test
