// Walk-grid files: any bytes as a ".map" file, new or older layout. A file is read into a whole grid
// or refused with GameError, never a crash, and nothing is allocated for what its header claims
// beyond one source row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/files/file_stream.h"
#include "fuzz/quiet_log.h"
#include "presentation/map_grid.h"
#include "runtime/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzQuietLog();
  if (size > (1u << 24)) return 0;
  SecondRef<MapGrid> grid = MakeResource<MapGrid>();
  FileStream stream(data, static_cast<int32_t>(size));
  try {
    grid->ReadFrom(stream, "fuzz.map");
  } catch (const GameError&) {
    return 0;
  }
  if (grid->CellCount() != kGridCellCount) std::abort();
  for (int32_t row = 0; row < kGridRows; ++row) {
    for (int32_t column = 0; column < kGridColumns; ++column) {
      if (grid->CellAt(column, row).kind >= kCellKindCount) std::abort();
    }
  }
  // A search over whatever came out: it ends, and a found route lies inside the world.
  Array<PathWaypoint> route;
  if (grid->FindPath({0, 0}, {1023, 767}, {}, &route, -1)) {
    grid->SmoothPath({}, route);
    for (const PathWaypoint& w : route) {
      if (w.x < 0 || w.x > 1023 || w.y < 0 || w.y > 767) std::abort();
    }
  }
  return 0;
}
