#pragma once
// MapGrid: a level's walk grid, a registered resource shared by every user of one ".map" name
// through the map-grid cache (GetMapGrid, presentation/resource_caches.h).
//
// This is the grid's least form, what the cache needs: a registered object made zeroed and set up
// by Load. Its cells, the ".map" file, the cell kinds and the path search come with the level map
// of the map objects and workers, which grows this class.

#include "runtime/resource_registry.h"
#include "runtime/string.h"

class MapGrid final : public ResourceObject {
 public:
  MapGrid() = default;
  MapGrid(const MapGrid&) = delete;
  MapGrid& operator=(const MapGrid&) = delete;

  // The construction step: reads the named grid file; a missing file gives a grid of default cells.
  void Load(const String& name);
};
