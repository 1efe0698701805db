#include "presentation/map_grid.h"

void MapGrid::Load(const String&) {
  // Every cell keeps its default until the grid file reader joins.
}
