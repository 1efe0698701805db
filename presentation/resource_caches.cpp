#include "presentation/resource_caches.h"

constinit Global<MapGridCache> gMapGridCache;

KQ_EXIT_STEP(resource_caches) { gMapGridCache.Reset(); }

SecondRef<MapGrid> GetMapGrid(const String& name) {
  return gMapGridCache->GetOrLoad(name, [](const String& n) {
    SecondRef<MapGrid> grid = MakeResource<MapGrid>();
    grid->Load(n);
    return grid;
  });
}
